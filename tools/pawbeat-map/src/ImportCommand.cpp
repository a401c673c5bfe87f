// `pawbeat-map import SONG.mp3 --difficulty normal|hard|expert [--out DIR]`: charts an MP3 the way the game's
// own-music import does and writes DIR/<stem>.csv, checked by the same rules as `validate`.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "CommandLine.h"
#include "MapCommands.h"
#include "charts/SongImport.h"
#include "game/config/BeatMapCheck.h"

namespace pawbeatmap {

// Every check that can refuse the song or the map runs before the first disk write, so a failed
// one returns exit 1 without touching DIR or an older map there.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App command = CommandApp("import", "Charts an MP3 from its audio and writes DIR/<stem>.csv");
  std::string song, difficulty, folder = ".";
  command.add_option("song", song, "MP3 file to chart")->required();
  command.add_option("--difficulty", difficulty, "Map to write")
      ->required()
      ->check(CLI::IsMember({"normal", "hard", "expert"}));
  command.add_option("--out", folder, "Folder to write the map into")->capture_default_str();
  if (std::optional<int> exit = ParseCommandLine(command, args, out, err)) return *exit;
  // The position in this list is the index into beatMaps, so "expert" picks entry 2; the order
  // must match the one ImportSong fills. IsMember has already rejected other words, so the find
  // below cannot run off the end.
  const std::vector<std::string> names = {"normal", "hard", "expert"};
  const size_t level = static_cast<size_t>(std::find(names.begin(), names.end(), difficulty) - names.begin());
  // Nothing sets this flag, so the import runs until ImportSong returns.
  std::atomic<bool> cancel{false};
  pawbeat::charts::ImportedSong imported = pawbeat::charts::ImportSong(song, {}, cancel);
  if (imported.refusal != pawbeat::charts::ImportRefusal::None) {
    err << "pawbeat-map import: " << song << ": refused, " << pawbeat::charts::RefusalText(imported.refusal) << "\n";
    return kExitProblems;
  }
  const std::string& map = imported.beatMaps[level];
  // Only the last extension is dropped: "in/My.Song.mp3" with the default folder gives
  // "./My.Song.csv".
  const std::filesystem::path path =
      std::filesystem::path(folder) / (std::filesystem::path(song).stem().string() + ".csv");
  for (const pawbeat::MapProblem& p : pawbeat::CheckBeatMap(map, path.string())) {
    err << path.string() << ":" << p.line << ": " << p.text << "\n";  // a writer fault: say it, keep nothing
    return kExitProblems;
  }
  // The error code keeps a failure from throwing; a folder that could not be made shows up as the
  // failed write below.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::ofstream file(path, std::ios::binary);
  file << map;
  // Flushing before the test brings out errors that buffered output would otherwise hold back
  // until the file closes.
  if (!file.flush()) {
    err << "pawbeat-map import: cannot write " << path.string() << "\n";
    return kExitProblems;
  }
  out << "wrote " << path.string() << ": \"" << imported.title << "\"" << (imported.artist.empty() ? "" : " by ")
      << imported.artist << ", " << imported.bpm << " bpm, " << imported.durationSeconds << " s, " << names[level]
      << "\n";
  return kExitClean;
}

}  // namespace pawbeatmap
