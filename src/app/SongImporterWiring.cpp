/*
 * Connects the game's importer interface to the chart library: the installed callback runs
 * ImportSong on the caller's thread and moves its result into the game's own ImportedChart, so
 * neither side needs the other's types.
 */
#include "app/SongImporterWiring.h"

#include "charts/SongImport.h"
#include "game/mysongs/MySongs.h"

namespace pawbeat::app {
namespace {

ImportRefusal FromCharts(charts::ImportRefusal refusal) {
  switch (refusal) {
    case charts::ImportRefusal::None:
      return ImportRefusal::None;
    case charts::ImportRefusal::NotAudio:
      return ImportRefusal::NotAudio;
    case charts::ImportRefusal::TooShort:
      return ImportRefusal::TooShort;
    case charts::ImportRefusal::TooLong:
      return ImportRefusal::TooLong;
    case charts::ImportRefusal::NoSteadyBeat:
      return ImportRefusal::NoSteadyBeat;
  }
  // Reached only by a value that is none of the cases above; it comes out as a refusal, so it
  // cannot pass for a good import.
  return ImportRefusal::NotAudio;
}

}  // namespace

void InstallSongImporter() {
  MySongs::InstallImporter(
      [](const std::string& path, const std::function<void(float)>& progress, const std::atomic<bool>& cancel) {
        charts::ImportedSong song = charts::ImportSong(path, progress, cancel);
        ImportedChart chart;
        chart.refusal = FromCharts(song.refusal);
        chart.title = std::move(song.title);
        chart.artist = std::move(song.artist);
        chart.durationSeconds = song.durationSeconds;
        chart.bpm = song.bpm;
        chart.beatMaps = std::move(song.beatMaps);
        return chart;
      });
}

}  // namespace pawbeat::app
