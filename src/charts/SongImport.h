#pragma once
// A player's own MP3 made into a song: its title and artist from the ID3 tag, its tempo, and a beat map for each
// difficulty written from what the audio plays (beats, note onsets, the melody's contour, sections) by the same
// writer and rules as the shipped songs' maps. The decoded audio is streamed, never held whole.

#include <array>
#include <atomic>
#include <functional>
#include <string>

namespace pawbeat::charts {

// Songs shorter or longer than these are refused.
constexpr double kImportMinSeconds = 30.0;
constexpr double kImportMaxSeconds = 600.0;

enum class ImportRefusal { None, NotAudio, TooShort, TooLong, NoSteadyBeat };

struct ImportedSong {
  ImportRefusal refusal = ImportRefusal::None;
  std::string title;   // ID3 title, else the file name's stem
  std::string artist;  // ID3 artist, may be empty
  double durationSeconds = 0;
  double bpm = 0;
  // Normal, hard, expert: the beat map's text exactly as a shipped "Config/SongConfig/<id>.csv" (the CSV the
  // track builder reads, "id,time,pos_x,type,other"). All three empty when refused or cancelled.
  std::array<std::string, 3> beatMaps;
};

// Runs on any thread; progress(0..1) is called from that thread; returns early (refusal None, empty maps) when
// cancel becomes true. A refusal is logged in one line.
ImportedSong ImportSong(const std::string& mp3Path, const std::function<void(float)>& progress,
                        const std::atomic<bool>& cancel);

// "not audio", "too short", "too long", "no steady beat" ("" for None), for log lines and the tool.
const char* RefusalText(ImportRefusal refusal);

}  // namespace pawbeat::charts
