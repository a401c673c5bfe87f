#include "game/core/JsonDataTool.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DurableWriter.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Saving.h"

namespace pawbeat {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kCannotSaveNotice = "Your progress cannot be read: this game will not be saved";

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
  if (!text || !engine::Saving::Allowed()) return;
  std::error_code ec;
  fs::create_directories(josnDir(), ec);
  std::string bytes;
  bytes.reserve(kByteOrderMark.size() + text->size());
  bytes.append(kByteOrderMark).append(*text);
  // Off the frame: the writer skips a text the file already holds, and a failure logs its own line.
  engine::DurableWriter::Submit(path, std::move(bytes));
  engine::Preferences::SetString(CopyKey(path), *text);
}

std::string JsonDataTool::CopyKey(const std::string& path) {
  const std::string folder = engine::PersistentFolder::Where() + "/";
  return path.size() > folder.size() && path.starts_with(folder) ? path.substr(folder.size()) : path;
}

void JsonDataTool::MoveOldCopy(const std::string& path) {
  const std::string key = CopyKey(path);
  if (key == path) return;
  // The store lives in the data folder itself, so a key ending in "/json/userData.json" was this record's copy,
  // before the folder moved. The exact full path goes first: it is the newest if the folder moved since.
  std::vector<std::string> old;
  if (engine::Preferences::HasKey(path)) old.push_back(path);
  for (const std::string& name : engine::Preferences::Keys()) {
    if (name != path && name.ends_with("/" + key)) old.push_back(name);
  }
  for (const std::string& name : old) {
    if (!engine::Preferences::HasKey(key)) engine::Preferences::SetString(key, engine::Preferences::GetString(name));
    engine::Preferences::DeleteKey(name);
  }
}

void JsonDataTool::StopSavingOver(const std::string& path, const std::string& error) {
  engine::Log::Error("JsonDataTool: " + error + "; " + path + " is left as it is and this run will not save");
  engine::Saving::Stop(kCannotSaveNotice);
}

JsonDataTool::FileText JsonDataTool::ReadText(const std::string& path) {
  FileText result;
  // A save still on its way to the disk is the record, whatever the file holds.
  if (engine::DurableWriter::Pending(path)) {
    int error = 0;
    if (std::optional<std::string> text = engine::DurableWriter::Read(path, error)) {
      result.text = WithoutByteOrderMark(*text);
      result.state = FileState::Read;
      return result;
    }
  }
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  const bool known = !ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
  if (!known) {  // the folder itself is out of reach
    result.state = FileState::OutOfReach;
    result.error = "cannot read " + path + ": " + ec.message();
    return result;
  }
  if (!fs::exists(status)) {
    result.state = FileState::Missing;
    return result;
  }
  if (fs::is_directory(status)) {
    result.state = FileState::NotAFile;
    result.error = "cannot read " + path + ": " + std::strerror(EISDIR);
    return result;
  }
  int error = 0;
  std::optional<std::string> text = engine::AtomicFile::Read(path, error);  // never half of a save in progress
  if (!text) {
    result.state = error == ENOENT ? FileState::Missing : FileState::OutOfReach;
    result.error = "cannot read " + path + ": " + std::strerror(error);
    return result;
  }
  result.text = WithoutByteOrderMark(*text);
  result.state = FileState::Read;
  return result;
}

std::string JsonDataTool::ReportAndTakeFallback(const std::string& path, const std::string& error,
                                                const std::string& textRead) {
  engine::Log::Error(error + " 错误的字符串解析 :\n" + engine::QuoteForLog(textRead));
  std::string fallback = engine::Preferences::GetString(CopyKey(path));
  engine::Log::Error(error + fallback);
  return fallback;
}

bool JsonDataTool::MoveAside(const std::string& path) {
  if (!engine::Saving::Allowed()) {  // another instance may own the folder: touch nothing
    engine::Log::Error("JsonDataTool: " + path + " and its preferences copy are unusable; starting a new record " +
                       "that this run will not save, the file is left as it is");
    return false;
  }
  std::string aside = path + ".corrupt-" + UtcStamp();
  std::error_code ec;
  // Two failures within one second must not overwrite the first copy.
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    engine::Log::Error("JsonDataTool: " + path +
                       " and its preferences copy are unusable; cannot move the file aside (" + ec.message() +
                       "), starting a new record without replacing it");
    return false;
  }
  engine::Log::Error("JsonDataTool: " + path +
                     " and its preferences copy are unusable; starting a new record, the file is kept as " + aside);
  return true;
}

}  // namespace pawbeat
