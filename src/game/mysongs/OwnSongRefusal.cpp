/*
 * Keeps refusals as JSON files, one per MP3 name, and reads them back. A record's path is derived
 * from the file name inside it, and ReadOwnSongRefusals computes that path again to confirm that
 * each record sits where it belongs. The reason is stored as a word from kRefusalNames, which the
 * writer and the parser both search, so the two directions cannot drift apart.
 */
#include "game/mysongs/OwnSongRefusal.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/net/Md5.h"
#include "engine/storage/AtomicFile.h"

namespace pawbeat {
namespace {

constexpr int kRefusalFormat = 1;

struct RefusalName {
  ImportRefusal refusal;
  const char* name;
};
// These words are what is on disk: changing one makes records that hold the old word unreadable,
// while reordering the enum does no harm. A new refusal needs an entry here, or it is written as
// "not_audio". None has no entry because it is not a refusal.
constexpr RefusalName kRefusalNames[] = {
    {ImportRefusal::NotAudio, "not_audio"},  {ImportRefusal::TooShort, "too_short"},
    {ImportRefusal::TooLong, "too_long"},    {ImportRefusal::NoSteadyBeat, "no_steady_beat"},
    {ImportRefusal::Duplicate, "duplicate"}, {ImportRefusal::NotKept, "not_kept"}};

}  // namespace

// Hashing the name also gives a fixed-length file name of plain hex digits, whatever characters
// the MP3's name holds.
std::string OwnSongRefusalPath(const std::string& folder, const std::string& file) {
  // Named by the file's name, not its content: two refused copies of the same bytes each keep their record.
  return folder + "/" + engine::Md5Hex(file) + ".json";
}

std::string WriteOwnSongRefusal(const OwnSongRefusal& refusal) {
  nlohmann::ordered_json out;
  out["format"] = kRefusalFormat;
  out["file"] = refusal.file;
  out["size"] = refusal.size;
  out["modified"] = refusal.modified;
  out["md5"] = refusal.md5;
  // Stays in place only if the loop below finds no entry for the refusal, so the field is always a
  // word the parser knows.
  out["refusal"] = "not_audio";
  for (const RefusalName& r : kRefusalNames) {
    if (r.refusal == refusal.refusal) out["refusal"] = r.name;
  }
  return out.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<OwnSongRefusal> ParseOwnSongRefusal(const std::string& text, std::string& why) {
  nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
  if (!in.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  try {
    if (in.at("format").get<int>() != kRefusalFormat) {
      why = "an unknown format";
      return std::nullopt;
    }
    OwnSongRefusal refusal;
    refusal.file = in.at("file").get<std::string>();
    refusal.size = in.at("size").get<std::int64_t>();
    refusal.modified = in.at("modified").get<std::int64_t>();
    refusal.md5 = in.at("md5").get<std::string>();
    const std::string reason = in.at("refusal").get<std::string>();
    // An unlisted word rejects the whole record instead of falling back to some default refusal.
    const auto known = std::find_if(std::begin(kRefusalNames), std::end(kRefusalNames),
                                    [&](const RefusalName& r) { return reason == r.name; });
    if (known == std::end(kRefusalNames)) {
      why = "an unknown refusal \"" + reason + "\"";
      return std::nullopt;
    }
    refusal.refusal = known->refusal;
    // The name must be that of an entry directly in the songs folder, so an empty one or one with
    // a slash is turned down.
    if (refusal.file.empty() || refusal.file.find('/') != std::string::npos) {
      why = "no usable file name";
      return std::nullopt;
    }
    return refusal;
  } catch (const nlohmann::json::exception& e) {
    why = std::string("a missing or mistyped field (") + e.what() + ")";
    return std::nullopt;
  }
}

std::vector<OwnSongRefusal> ReadOwnSongRefusals(const std::string& folder) {
  std::vector<OwnSongRefusal> refusals;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the result and the log lines come out the same
  // each time.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    auto text = engine::AtomicFile::Read(path.string());
    std::string why = "cannot be read";
    std::optional<OwnSongRefusal> refusal = text ? ParseOwnSongRefusal(*text, why) : std::nullopt;
    // A record filed under another name is not this folder's (copied in, or hand-made): it could shadow a file.
    if (refusal && std::filesystem::path(OwnSongRefusalPath(folder, refusal->file)).filename() != path.filename()) {
      // Clearing the record sends this case through the same log-and-skip branch as a parse
      // failure.
      why = "filed under another file's name";
      refusal.reset();
    }
    if (!refusal) {
      engine::Log::Error("my songs: the refusal record " + path.string() + " is skipped: " + why);
      continue;
    }
    refusals.push_back(std::move(*refusal));
  }
  return refusals;
}

}  // namespace pawbeat
