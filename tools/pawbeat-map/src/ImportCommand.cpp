// `pawbeat-map import SONG.mp3 --difficulty normal|hard|expert [--out DIR]`: charts an MP3 the way the game's
// own-music import does and writes DIR/<stem>.csv, checked by the same rules as `validate`.

#include <filesystem>
#include <fstream>
#include <ostream>

#include "MapCommands.h"
#include "charts/SongImport.h"
#include "game/config/BeatMapCheck.h"

namespace pawbeatmap {
namespace {

constexpr const char* kUsage = "usage: pawbeat-map import SONG.mp3 --difficulty normal|hard|expert [--out DIR]\n";

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string song, difficulty, folder = ".";
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--difficulty" && i + 1 < args.size()) {
      difficulty = args[++i];
    } else if (args[i] == "--out" && i + 1 < args.size()) {
      folder = args[++i];
    } else if (song.empty() && args[i].rfind("--", 0) != 0) {
      song = args[i];
    } else {
      err << "pawbeat-map import: unknown argument \"" << args[i] << "\"\n" << kUsage;
      return kExitUsage;
    }
  }
  const std::vector<std::string> names = {"normal", "hard", "expert"};
  size_t level = 0;
  while (level < names.size() && names[level] != difficulty) ++level;
  if (song.empty() || level == names.size()) {
    err << kUsage;
    return kExitUsage;
  }
  std::atomic<bool> cancel{false};
  pawbeat::charts::ImportedSong imported = pawbeat::charts::ImportSong(song, {}, cancel);
  if (imported.refusal != pawbeat::charts::ImportRefusal::None) {
    err << "pawbeat-map import: " << song << ": refused, " << pawbeat::charts::RefusalText(imported.refusal) << "\n";
    return kExitProblems;
  }
  const std::string& map = imported.beatMaps[level];
  const std::filesystem::path path = std::filesystem::path(folder) / (std::filesystem::path(song).stem().string() + ".csv");
  for (const pawbeat::MapProblem& p : pawbeat::CheckBeatMap(map, path.string())) {
    err << path.string() << ":" << p.line << ": " << p.text << "\n";  // a writer fault: say it, keep nothing
    return kExitProblems;
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::ofstream file(path, std::ios::binary);
  file << map;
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
