// pawbeat-song-composer: composes one song from its score into an MP3 and a beat map (run by the build).
#include "SongBuild.h"

int main(int argc, char** argv) { return songcomposer::RunComposerCommand(argc, argv); }
