#pragma once
// The chart maker behind My songs: the game asks through its own importer interface (game/mysongs), the app
// answers with the chart library's ImportSong, run on each import's own thread.

namespace pawbeat::app {

void InstallSongImporter();

}  // namespace pawbeat::app
