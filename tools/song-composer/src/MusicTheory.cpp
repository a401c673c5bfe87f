/*
 * Turns key names, scale names and Roman-numeral chords into semitone numbers. A key name gives an
 * absolute pitch class, while chord roots and scale steps are offsets from the tonic, so a caller
 * has to subtract the tonic before asking a chord about a MIDI key; InScale does that subtraction
 * itself. The functions share no mutable state, and unknown text comes back as an empty optional
 * or an empty vector.
 */
#include "MusicTheory.h"

#include <algorithm>
#include <cctype>

namespace songcomposer {

bool Chord::Contains(int pitchClass) const {
  // C++ keeps the sign in %, so 12 is added to bring the result into 0..11. For root 7 and pitch
  // class 2, -5 becomes 7, the chord's fifth. The intervals are reduced too, so the 14 of add9
  // matches 2.
  int pc = ((pitchClass - root) % 12 + 12) % 12;
  return std::any_of(intervals.begin(), intervals.end(), [pc](int i) { return i % 12 == pc; });
}

std::optional<int> ParseKeyName(const std::string& name) {
  static const int kNatural[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name.size() > 2) return std::nullopt;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int pc = kNatural[letter - 'A'];
  if (name.size() == 2) {
    if (name[1] == '#') {
      pc += 1;
    } else if (name[1] == 'b') {
      pc -= 1;
    } else {
      return std::nullopt;
    }
  }
  // "Cb" gives -1 and wraps to 11; "B#" gives 12 and wraps to 0.
  return (pc + 12) % 12;
}

std::vector<int> ScaleSteps(const std::string& scale) {
  if (scale == "major") return {0, 2, 4, 5, 7, 9, 11};
  if (scale == "minor") return {0, 2, 3, 5, 7, 8, 10};
  if (scale == "harmonicMinor") return {0, 2, 3, 5, 7, 8, 11};
  if (scale == "dorian") return {0, 2, 3, 5, 7, 9, 10};
  if (scale == "mixolydian") return {0, 2, 4, 5, 7, 9, 10};
  if (scale == "lydian") return {0, 2, 4, 6, 7, 9, 11};
  if (scale == "phrygian") return {0, 1, 3, 5, 7, 8, 10};
  return {};
}

std::optional<Chord> ParseChordSymbol(const std::string& symbol) {
  static const int kDegree[7] = {0, 2, 4, 5, 7, 9, 11};
  static const char* kNumerals[7] = {"VII", "III", "IV", "VI", "II", "V", "I"};  // longest match first
  static const int kNumeralDegree[7] = {6, 2, 3, 5, 1, 4, 0};
  size_t pos = 0;
  int shift = 0;
  if (pos < symbol.size() && (symbol[pos] == 'b' || symbol[pos] == '#')) {
    shift = symbol[pos] == 'b' ? -1 : 1;
    ++pos;
  }
  std::string rest = symbol.substr(pos);
  std::string upper = rest;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int degree = -1;
  size_t numeralLength = 0;
  for (int i = 0; i < 7; ++i) {
    std::string numeral = kNumerals[i];
    if (upper.compare(0, numeral.size(), numeral) == 0) {
      degree = kNumeralDegree[i];
      numeralLength = numeral.size();
      break;
    }
  }
  if (degree < 0) return std::nullopt;
  // The first letter's case picks the triad, and mixed case such as "Iv" is refused. rest[0]
  // exists because a numeral matched.
  bool minor = std::islower(static_cast<unsigned char>(rest[0])) != 0;
  for (size_t i = 0; i < numeralLength; ++i) {
    if ((std::islower(static_cast<unsigned char>(rest[i])) != 0) != minor) return std::nullopt;
  }
  std::string suffix = rest.substr(numeralLength);
  Chord chord;
  // "bVII" is 11 - 1 = 10, and "bI" is -1, wrapped to 11.
  chord.root = ((kDegree[degree] + shift) % 12 + 12) % 12;
  chord.intervals = minor ? std::vector<int>{0, 3, 7} : std::vector<int>{0, 4, 7};
  if (suffix.empty()) return chord;
  if (suffix == "7") {
    chord.intervals.push_back(10);
  } else if (suffix == "maj7") {
    chord.intervals.push_back(11);
  } else if (suffix == "sus2") {
    // The sus and dim suffixes replace the triad, so the numeral's case no longer matters for
    // them; 7, maj7 and add9 extend it.
    chord.intervals = {0, 2, 7};
  } else if (suffix == "sus4") {
    chord.intervals = {0, 5, 7};
  } else if (suffix == "dim" || suffix == "o") {
    chord.intervals = {0, 3, 6};
  } else if (suffix == "add9") {
    chord.intervals.push_back(14);
  } else {
    return std::nullopt;
  }
  return chord;
}

bool InScale(int midiKey, int tonic, const std::vector<int>& steps) {
  int pc = ((midiKey - tonic) % 12 + 12) % 12;
  return std::find(steps.begin(), steps.end(), pc) != steps.end();
}

}  // namespace songcomposer
