// pawbeat-song-composer: composes one song from its score into an MP3 and a beat map (run by the build).
#include <cstdio>
#include <string>

#include "PawbeatVersion.h"
#include "SongBuild.h"

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::printf(
        "usage: pawbeat-song-composer SCORE --mp3 FILE --map FILE [--wav FILE] [--soundfont FILE]\n"
        "       pawbeat-song-composer --effect NOTES --mp3 FILE\n");
    return 0;
  }
  if (first == "--version") {
    std::printf("pawbeat-song-composer %s\n", PAWBEAT_VERSION);
    return 0;
  }
  return songcomposer::RunComposerCommand(argc, argv);
}
