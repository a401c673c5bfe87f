#pragma once
// Small scores for the composer's tests: short enough to render in a moment, varied enough to produce every
// kind of tile.

#include <string>

namespace songtest {

// 12 bars at 132 bpm: a quiet start, a busy middle with runs, a louder return.
inline std::string ShortScore(const std::string& difficulty = "normal", int seed = 7) {
  return R"({
  "id": 9001, "title": "Test Tune", "tempo": 132, "key": "D", "scale": "major", "seed": )" +
         std::to_string(seed) + R"(, "difficulty": ")" + difficulty + R"(",
  "drums": "pop",
  "progressions": {"a": ["I", "vi", "IV", "V"], "b": ["ii", "V", "I", "vi"]},
  "sections": [
    {"name": "intro", "bars": 2, "progression": "a", "energy": 0, "melody": "sparse"},
    {"name": "verse", "bars": 4, "progression": "a", "energy": 1, "melody": "normal"},
    {"name": "chorus", "bars": 4, "progression": "b", "energy": 2, "melody": "busy", "runChance": 1.0},
    {"name": "outro", "bars": 2, "progression": "a", "energy": 3, "melody": "normal"}
  ],
  "instruments": {
    "lead": {"program": 0},
    "chords": {"program": 4, "volume": 80, "style": "eighths"},
    "bass": {"program": 33, "style": "pop"}
  }
})";
}

// A longer busy score (32 bars) for density comparisons, its own sixteenth-note cells so there is something for
// the harder charts to add; composition only, never rendered in tests.
inline std::string BusyScore(const std::string& difficulty) {
  return R"({
  "id": 9002, "title": "Busy", "tempo": 126, "key": "A", "scale": "minor", "seed": 99,
  "difficulty": ")" +
         difficulty + R"(", "drums": "four",
  "cells": ["x-x-", "x--x", "xxx-", "x-xx", "x---", "--x-", "----"],
  "progressions": {"a": ["i", "bVI", "bIII", "bVII"]},
  "sections": [
    {"name": "a", "bars": 8, "progression": "a", "energy": 1, "melody": "normal", "runChance": 0.5},
    {"name": "b", "bars": 8, "progression": "a", "energy": 2, "melody": "busy", "runChance": 0.5},
    {"name": "c", "bars": 8, "progression": "a", "energy": 2, "melody": "busy", "runChance": 0.5},
    {"name": "d", "bars": 8, "progression": "a", "energy": 3, "melody": "normal", "runChance": 0.5}
  ],
  "instruments": {"lead": {"program": 80}, "chords": {"program": 89}, "bass": {"program": 38, "style": "octave"}}
})";
}

}  // namespace songtest
