#pragma once
// Keys, scales and chord symbols. Chords are written as Roman numerals relative to the tonic, measured on the
// major scale whatever the mode ("i", "bVI", "bVII" in minor), with an optional suffix: "7", "maj7", "sus2",
// "sus4", "dim", "add9". Upper case is a major triad, lower case a minor one.

#include <optional>
#include <string>
#include <vector>

namespace songcomposer {

struct Chord {
  int root = 0;                         // pitch class offset from the tonic, 0..11
  std::vector<int> intervals;           // semitones above the root, starting with 0
  bool Contains(int pitchClass) const;  // pitchClass relative to the tonic
};

// Pitch class of a key name ("C", "F#", "Bb"); nothing when unknown.
std::optional<int> ParseKeyName(const std::string& name);
// Semitone steps of a scale above its tonic ("major", "minor", "dorian", "mixolydian", "harmonicMinor",
// "lydian", "phrygian"); empty when unknown.
std::vector<int> ScaleSteps(const std::string& scale);
std::optional<Chord> ParseChordSymbol(const std::string& symbol);

// True when the MIDI key belongs to the scale of `tonic`.
bool InScale(int midiKey, int tonic, const std::vector<int>& steps);

}  // namespace songcomposer
