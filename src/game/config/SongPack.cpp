/*
 * Turns the JSON index of a song pack into checked songs, and writes songs back as such an index.
 * ParseSongPack first refuses the whole text for its size, nesting, format or a missing list. It
 * then passes each entry to ReadEntry, which reads the fields through EntryReader and stops at the
 * first broken rule. The reason comes back in one string per entry, and a reason that is not empty
 * means the entry is logged and left out.
 */
#include "game/config/SongPack.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Log.h"
#include "game/config/BeatMapCheck.h"
#include "game/config/CsvDataTools.h"

namespace pawbeat {
namespace {

// An index nests three levels; a deeper text is hostile or broken.
constexpr int kMaxDepth = 8;
// The limit itself still passes: 67,108,864 bytes are accepted, one more is refused.
constexpr std::int64_t kMaxMp3Bytes = 64LL * 1024 * 1024;
// Counted in bytes, not characters: a title of three-byte UTF-8 characters has room for 21 of them
// (63 bytes).
constexpr std::size_t kMaxNameBytes = 64;

// Upper-case digits are refused rather than converted.
bool IsMd5(const std::string& text) {
  return text.size() == 32 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A table cell may hold no comma or line break: the song table has no quoting.
bool IsCell(const std::string& text) { return text.find_first_of(",\r\n") == std::string::npos; }

// Keeps references to the entry and the reason, so both must outlive the reader. Read and Fail
// return false on a problem, which lets callers chain reads with && or return the result directly.
class EntryReader {
 public:
  EntryReader(const nlohmann::json& entry, std::string& why) : entry_(entry), why_(why) {}

  template <typename T>
  bool Read(const char* key, T& value) {
    auto it = entry_.find(key);
    if (it == entry_.end()) return Fail(std::string("has no \"") + key + "\"");
    // The type of the target picks the check at compile time. The check has to come before get,
    // which throws when the JSON value is of another kind.
    if constexpr (std::is_same_v<T, std::string>) {
      if (!it->is_string()) return Fail(std::string("\"") + key + "\" is not a text");
      value = it->get<std::string>();
    } else if constexpr (std::is_integral_v<T>) {
      if (!it->is_number_integer()) return Fail(std::string("\"") + key + "\" is not a whole number");
      value = it->get<T>();
    } else {
      // A whole number passes too, so a speed written as 10 is accepted.
      if (!it->is_number() || !std::isfinite(it->get<double>())) {
        return Fail(std::string("\"") + key + "\" is not a number");
      }
      value = it->get<T>();
    }
    return true;
  }
  bool Fail(const std::string& why) {
    // The first reason is kept; later ones do not replace it.
    if (why_.empty()) why_ = why;
    return false;
  }

 private:
  const nlohmann::json& entry_;
  std::string& why_;
};

// Fills `song` from one entry; the reason of a refusal goes to `why`.
bool ReadEntry(const nlohmann::json& entry, const SongPackRules& rules, PackSong& song, std::string& why) {
  if (!entry.is_object()) {
    why = "is not an object";
    return false;
  }
  EntryReader read(entry, why);
  SongList& row = song.row;
  if (!(read.Read("id", row.id) && read.Read("name", row.name) && read.Read("icon", row.icon) &&
        read.Read("sceneId", row.sceneId) && read.Read("speed", row.speed) && read.Read("label", row.label) &&
        read.Read("difficult", row.difficult) && read.Read("map", song.mapText) && read.Read("mp3Size", song.mp3Size) &&
        read.Read("mp3Md5", song.mp3Md5))) {
    return false;
  }
  // Set here and not read, so an isDownload in the entry has no effect.
  row.isDownload = 1;
  if (row.id < kPackSongIdFirst || row.id > kPackSongIdLast) {
    return read.Fail("has the id " + std::to_string(row.id) + ", outside " + std::to_string(kPackSongIdFirst) + "-" +
                     std::to_string(kPackSongIdLast));
  }
  // Without an isPackagedSong rule this check is skipped.
  if (rules.isPackagedSong && rules.isPackagedSong(row.id)) return read.Fail("clashes with a packaged song");
  if (row.name.empty() || row.name.size() > kMaxNameBytes || !IsCell(row.name) || !IsCell(row.icon)) {
    return read.Fail("has a name or icon that is empty, too long or holds a comma or line break");
  }
  // -1 passes without asking the rule. Without an isScenery rule any other id is refused, the
  // opposite of the check for packaged songs.
  if (row.sceneId != -1 && !(rules.isScenery && rules.isScenery(row.sceneId))) {
    return read.Fail("names the scenery " + std::to_string(row.sceneId) + ", which does not exist");
  }
  // 0 is refused, 100 is accepted.
  if (!(row.speed > 0.0f && row.speed <= 100.0f)) return read.Fail("has a speed outside 0-100");
  if (row.label != "" && row.label != "hot" && row.label != "new") return read.Fail("has an unknown label");
  if (row.difficult != "" && row.difficult != "hard" && row.difficult != "expert") {
    return read.Fail("has an unknown difficulty");
  }
  if (song.mp3Size <= 0 || song.mp3Size > kMaxMp3Bytes || !IsMd5(song.mp3Md5)) {
    return read.Fail("has no usable MP3 size and MD5");
  }
  const std::string mapName = "pack song " + std::to_string(row.id);
  // The text is checked before it is parsed into rows, and only the first problem goes into the
  // reason.
  std::vector<MapProblem> problems = CheckBeatMap(song.mapText, mapName);
  if (!problems.empty()) {
    return read.Fail("has a beat map that breaks the building rules (line " + std::to_string(problems[0].line) + ": " +
                     problems[0].text + ")");
  }
  song.map = CsvDataTools::ParseCsvData<SongConfig>(song.mapText, mapName).Values();
  return true;
}

}  // namespace

std::vector<PackSong> ParseSongPack(std::string_view text, const SongPackRules& rules, std::string_view name) {
  const std::string pack(name);
  if (text.size() > kSongPackMaxBytes) {
    engine::Log::Error("song pack " + pack + ": " + std::to_string(text.size()) + " bytes is too large to be a pack");
    return {};
  }
  bool tooDeep = false;
  // The callback drops values once the depth passes the limit, which alone could leave a valid
  // index with parts gone; the flag is what gets the whole text refused. The final false makes a
  // syntax error give a discarded value instead of an exception.
  nlohmann::json index = nlohmann::json::parse(
      text,
      [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
      },
      false);
  if (tooDeep || index.is_discarded() || !index.is_object()) {
    engine::Log::Error("song pack " + pack + ": not a JSON index");
    return {};
  }
  auto format = index.find("format");
  // The value is compared as JSON, so the text "1" does not match the number 1.
  if (format == index.end() || *format != kSongPackFormat) {
    engine::Log::Error("song pack " + pack + ": unknown format (this game reads format " +
                       std::to_string(kSongPackFormat) + ")");
    return {};
  }
  auto entries = index.find("songs");
  if (entries == index.end() || !entries->is_array()) {
    engine::Log::Error("song pack " + pack + ": no \"songs\" list");
    return {};
  }
  std::vector<PackSong> songs;
  std::set<int> seen;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    PackSong song;
    std::string why;
    // An id enters `seen` only after its entry has passed, so a refused entry does not block a
    // later good one with the same id.
    if (ReadEntry((*entries)[i], rules, song, why) && !seen.insert(song.row.id).second) {
      why = "repeats an id of an earlier entry";
    }
    if (!why.empty()) {
      // Entries are counted from 1 in the log. The id is added only when it was read, since it is
      // 0 until then.
      engine::Log::Error("song pack " + pack + ": entry " + std::to_string(i + 1) +
                         (song.row.id != 0 ? " (song " + std::to_string(song.row.id) + ")" : "") + " refused: " + why);
      continue;
    }
    songs.push_back(std::move(song));
  }
  return songs;
}

// Only mapText is written, not the parsed `map` or isDownload, which parsing works out again; a
// change made to `map` alone is lost. The ordered JSON type keeps the keys in the order given
// here.
std::string WriteSongPack(const std::vector<PackSong>& songs) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const PackSong& song : songs) {
    const SongList& row = song.row;
    list.push_back({{"id", row.id},
                    {"name", row.name},
                    {"icon", row.icon},
                    {"sceneId", row.sceneId},
                    {"speed", row.speed},
                    {"label", row.label},
                    {"difficult", row.difficult},
                    {"map", song.mapText},
                    {"mp3Size", song.mp3Size},
                    {"mp3Md5", song.mp3Md5}});
  }
  nlohmann::ordered_json index = {{"format", kSongPackFormat}, {"songs", std::move(list)}};
  return index.dump(1) + "\n";
}

}  // namespace pawbeat
