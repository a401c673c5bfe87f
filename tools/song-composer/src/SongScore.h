#pragma once
// The song score: the few musical decisions an author writes by hand (assets/songs/<id>.json). Everything else
// (melody, voicings, drum hits, the beat map) is composed from it deterministically.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "charts/ChartNotes.h"

namespace songcomposer {

using pawbeat::charts::Difficulty;

// A General MIDI instrument and how it is mixed and played.
struct InstrumentSpec {
  bool enabled = false;
  int program = 0;    // General MIDI program 0..127
  int volume = 100;   // channel volume (CC 7)
  int pan = 64;       // CC 10
  int reverb = 40;    // reverb send (CC 91)
  int chorus = 0;     // chorus send (CC 93)
  int octave = 0;     // shift in octaves from the role's usual register
  std::string style;  // playing pattern, per role (see Accompaniment.h)
};

// The bar: 4/4 and 3/4 count quarters (four sixteenths a beat), 6/8 two dotted quarters (six sixteenths each).
struct Meter {
  int stepsPerBar = 16;                                     // sixteenths
  int stepsPerBeat = 4;                                     // of the felt beat
  double BeatsPerBar() const { return stepsPerBar / 4.0; }  // in quarter notes, the grid's unit
};

struct SectionSpec {
  std::string name;
  int bars = 4;
  std::string progression;        // key into SongScore::progressions
  int energy = 1;                 // 0 quiet .. 3 full: which layers play and how busy the drums are
  std::string melody = "normal";  // "sparse", "normal" or "busy"
  double runChance = 0.0;         // chance per phrase of a fast scale run (slide tiles)
  bool hook = false;              // its phrases open with the song's hook (default: sections named "chorus...")
  int transpose = 0;              // semitones: a key change or a lifted last chorus
  std::vector<std::string> mute;  // roles that drop out here: "drums", "bass", "chords", "pad", "counter"
};

struct SongScore {
  int id = 0;
  std::string title;
  double tempo = 120.0;            // quarter notes per minute (in 6/8: eighths per minute / 2)
  std::string meter = "4/4";       // "4/4", "3/4" or "6/8"
  std::string style;               // what the song is, for people: "reggae", "bluegrass", ...
  std::vector<std::string> cells;  // the melody's one-beat rhythm cells; empty: drawn from the seed
  int key = 0;                     // tonic pitch class, 0 = C
  std::string scale = "major";
  double swing = 0.0;  // 0 straight .. 1 full triplet feel of the off-beat eighths
  uint64_t seed = 1;
  Difficulty difficulty = Difficulty::Normal;
  std::string drums = "pop";                                     // drum style (see DrumPatterns.h)
  int drumKit = -1;                                              // GM percussion kit; -1 picks the style's kit
  int drumVolume = 110;                                          // the kit's channel volume (CC 7)
  std::map<std::string, std::vector<std::string>> progressions;  // chord symbols, one per chordBeats
  int chordBeats = 4;
  std::vector<SectionSpec> sections;
  InstrumentSpec lead, chords, bass, pad, counter;
};

Meter MeterOf(const SongScore& score);

// Reads and checks a score. On failure returns nothing and sets `error` to one line naming the problem.
std::optional<SongScore> ParseSongScore(const std::string& jsonText, std::string& error);

const char* DifficultyName(Difficulty d);

}  // namespace songcomposer
