// `pawbeat-map pack DIR --out INDEX`: makes the index of a song pack from a folder that holds
//   songs.csv   the pack's rows in the song table's columns (header line first; the isDownload cell is ignored:
//               pack songs are always downloaded)
//   ID.csv      each song's beat map
//   ID.mp3      each song's audio, which the index records by size and MD5
// Every map is checked against the building rules and every entry as the game will check it; any problem is
// printed as "FILE: problem" and no index is written.

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "CommandLine.h"
#include "MapCommands.h"
#include "engine/net/Md5.h"
#include "game/config/BeatMapCheck.h"
#include "game/config/CsvDataTools.h"
#include "game/config/SongPack.h"

namespace pawbeatmap {
namespace {

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int RunPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App command = CommandApp("pack", "Checks a folder of songs and writes the index of a song pack");
  std::string folder, index;
  command.add_option("folder", folder, "Folder with songs.csv, ID.csv maps and ID.mp3 audio")->required();
  command.add_option("--out", index, "Index file to write")->required();
  if (std::optional<int> exit = ParseCommandLine(command, args, out, err)) return *exit;
  const std::filesystem::path dir(folder);
  const std::filesystem::path table = dir / "songs.csv";
  auto tableText = ReadWhole(table);
  if (!tableText) {
    out << table.string() << ": cannot read the file\n";
    return kExitProblems;
  }
  auto rows = pawbeat::CsvDataTools::ParseCsvData<pawbeat::SongList>(*tableText, table.string());
  std::vector<pawbeat::PackSong> songs;
  bool clean = !rows.empty();
  if (rows.empty()) out << table.string() << ": no songs\n";
  for (const pawbeat::SongList& row : rows.Values()) {
    pawbeat::PackSong song;
    song.row = row;
    song.row.isDownload = 1;
    const std::filesystem::path map = dir / (std::to_string(row.id) + ".csv");
    const std::filesystem::path mp3 = dir / (std::to_string(row.id) + ".mp3");
    auto mapText = ReadWhole(map);
    auto audio = ReadWhole(mp3);
    if (!mapText || !audio) {
      out << (mapText ? mp3 : map).string() << ": cannot read the file\n";
      clean = false;
      continue;
    }
    for (const pawbeat::MapProblem& p : pawbeat::CheckBeatMap(*mapText, map.string())) {
      out << map.string() << ":" << p.line << ": " << p.text << "\n";
      clean = false;
    }
    song.mapText = *mapText;
    song.mp3Size = static_cast<std::int64_t>(audio->size());
    song.mp3Md5 = engine::Md5Hex(*audio);
    songs.push_back(std::move(song));
  }
  // The game's own reading of the result: an entry it would refuse (id range, label, speed, …) fails here too.
  const std::string text = pawbeat::WriteSongPack(songs);
  pawbeat::SongPackRules rules;
  rules.isScenery = [](int id) { return id >= 1; };
  const std::size_t accepted = pawbeat::ParseSongPack(text, rules, index).size();
  if (accepted != songs.size()) {
    out << table.string() << ": " << songs.size() - accepted << " entries would be refused (see the lines above)\n";
    clean = false;
  }
  if (!clean) return kExitProblems;
  std::ofstream file(index, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file.flush()) {
    out << index << ": cannot write the file\n";
    return kExitProblems;
  }
  out << index << ": " << songs.size() << " songs\n";
  return kExitClean;
}

}  // namespace pawbeatmap
