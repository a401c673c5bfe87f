#include "game/core/JsonDataTool.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"

namespace pawbeat {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string WithoutByteOrderMark(std::string text) {
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return text;
}

// "20261222T231501Z": when the broken file was put aside, readable in a folder listing.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

std::string JsonDataTool::josnDir() { return engine::PersistentFolder::Path() + "/json"; }

std::optional<std::string> JsonDataTool::DumpText(const jsonrecord::Json& json, const std::string& recordName) {
  try {
    // Text that is not valid UTF-8 is replaced rather than failing the whole save.
    return json.dump(2, ' ', false, jsonrecord::Json::error_handler_t::replace);
  } catch (const std::exception& e) {
    engine::Log::Error("JsonDataTool: cannot serialise " + recordName + ": " + e.what());
    return std::nullopt;
  }
}

std::optional<jsonrecord::Json> JsonDataTool::ParseText(const std::string& text, std::string& error) {
  try {
    return jsonrecord::Json::parse(WithoutByteOrderMark(text));
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

void JsonDataTool::WriteText(const std::string& path, const std::optional<std::string>& text) {
  // A record that could not be serialised writes nothing: an empty file or an empty preferences copy would
  // destroy the last good state, which the next successful save replaces anyway.
  if (!text) return;
  std::error_code ec;
  fs::create_directories(josnDir(), ec);
  std::string bytes;
  bytes.reserve(kByteOrderMark.size() + text->size());
  bytes.append(kByteOrderMark).append(*text);
  // A save that changes nothing costs no disk flush (its copy is then unchanged too, and skipped as well).
  if (engine::AtomicFile::Read(path) != bytes) engine::AtomicFile::Replace(path, bytes);  // logs its own error line
  engine::Preferences::SetString(path, *text);
}

JsonDataTool::FileText JsonDataTool::ReadText(const std::string& path) {
  FileText result;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    result.state = FileState::Missing;
    return result;
  }
  result.state = FileState::Unreadable;
  if (fs::is_directory(status)) {
    result.error = "cannot read " + path + ": " + std::strerror(EISDIR);
    return result;
  }
  std::optional<std::string> text = engine::AtomicFile::Read(path);  // never half of a save in progress
  if (!text) {
    result.error = "cannot read " + path + ": " + std::strerror(errno);
    return result;
  }
  result.text = WithoutByteOrderMark(*text);
  result.state = FileState::Read;
  return result;
}

std::string JsonDataTool::ReportAndTakeFallback(const std::string& path, const std::string& error,
                                                const std::string& textRead) {
  engine::Log::Error(error + " 错误的字符串解析 :\n" + engine::QuoteForLog(textRead));
  std::string fallback = engine::Preferences::GetString(path);
  engine::Log::Error(error + fallback);
  return fallback;
}

bool JsonDataTool::MoveAside(const std::string& path) {
  std::string aside = path + ".corrupt-" + UtcStamp();
  std::error_code ec;
  // Two failures within one second must not overwrite the first copy.
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    engine::Log::Error("JsonDataTool: " + path + " and its preferences copy are unusable; cannot move the file aside (" +
                       ec.message() + "), starting a new record without replacing it");
    return false;
  }
  engine::Log::Error("JsonDataTool: " + path + " and its preferences copy are unusable; starting a new record, the file is kept as " +
                     aside);
  return true;
}

}  // namespace pawbeat
