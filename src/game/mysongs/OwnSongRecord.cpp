/*
 * Turns the record of an imported song into JSON text and back, and reads a whole folder of such
 * records. The writer and the parser share one format number and one set of field names, so a
 * field added on one side must be added on the other. ReadOwnSongRecords passes each file's text
 * through the parser and keeps only what it accepts, while StatOwnSongFile takes from the disk the
 * same size and time that a record stores.
 */
#include "game/mysongs/OwnSongRecord.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "game/mysongs/OwnSongIds.h"

namespace pawbeat {
namespace {

// The parser accepts this exact number only, so raising it makes each record already on disk
// unreadable.
constexpr int kRecordFormat = 1;

}  // namespace

std::string WriteOwnSongRecord(const OwnSongRecord& record) {
  nlohmann::ordered_json out;
  out["format"] = kRecordFormat;
  out["file"] = record.file;
  out["size"] = record.size;
  out["modified"] = record.modified;
  out["md5"] = record.md5;
  out["id"] = record.baseId;
  out["title"] = record.title;
  out["artist"] = record.artist;
  out["bpm"] = record.bpm;
  out["duration"] = record.durationSeconds;
  out["maps"] = record.maps;
  // Titles come from tags and may hold anything; invalid UTF-8 is replaced rather than refused.
  return out.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<OwnSongRecord> ParseOwnSongRecord(const std::string& text, std::string& why) {
  // With exceptions off, broken text gives a discarded value, which is not an object and so fails
  // the next test.
  nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
  if (!in.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  try {
    if (in.at("format").get<int>() != kRecordFormat) {
      why = "an unknown format";
      return std::nullopt;
    }
    OwnSongRecord record;
    record.file = in.at("file").get<std::string>();
    record.size = in.at("size").get<std::int64_t>();
    record.modified = in.at("modified").get<std::int64_t>();
    record.md5 = in.at("md5").get<std::string>();
    record.baseId = in.at("id").get<int>();
    record.title = in.at("title").get<std::string>();
    record.artist = in.at("artist").get<std::string>();
    record.bpm = in.at("bpm").get<double>();
    record.durationSeconds = in.at("duration").get<double>();
    record.maps = in.at("maps").get<std::array<std::string, 3>>();
    // Only a song's first id is accepted: 1000003 passes, 1000004 is level 1 and fails. The range
    // test is needed too, since 999997 also leaves remainder 0.
    if (!IsOwnSong(record.baseId) || OwnSongLevel(record.baseId) != 0) {
      why = "an id outside the own songs' range";
      return std::nullopt;
    }
    if (record.file.empty() || record.file.find('/') != std::string::npos) {
      why = "no usable file name";
      return std::nullopt;
    }
    return record;
  } catch (const nlohmann::json::exception& e) {
    why = std::string("a missing or mistyped field (") + e.what() + ")";
    return std::nullopt;
  }
}

std::vector<OwnSongRecord> ReadOwnSongRecords(const std::string& folder) {
  std::vector<OwnSongRecord> records;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // A folder that cannot be opened sets ec and gives no entries, so the result is an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // a stable order, whatever the folder's
  for (const auto& path : files) {
    auto text = engine::AtomicFile::Read(path.string());
    // This reason stands only when the read itself fails; the parser sets its own.
    std::string why = "cannot be read";
    std::optional<OwnSongRecord> record = text ? ParseOwnSongRecord(*text, why) : std::nullopt;
    if (!record) {
      engine::Log::Error("my songs: the chart record " + path.string() + " is skipped: " + why);
      continue;
    }
    records.push_back(std::move(*record));
  }
  return records;
}

bool StatOwnSongFile(const std::string& path, std::int64_t& size, std::int64_t& modified) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<std::int64_t>(info.st_size);
  // Seconds are widened to 64 bits before scaling: 5 s and 20 ns give 5000000020.
  modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}

}  // namespace pawbeat
