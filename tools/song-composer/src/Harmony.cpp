/*
 * Lays out the chord spans of the whole song and finds them by beat. Sections are visited in time
 * order, so spans_ is sorted by start, which the binary search in At depends on.
 */
#include "Harmony.h"

#include <algorithm>

namespace songcomposer {

HarmonyPlan::HarmonyPlan(const SongScore& score, const std::vector<SectionSpan>& sections) {
  for (size_t s = 0; s < sections.size(); ++s) {
    const auto& symbols = score.progressions.at(score.sections[s].progression);
    int index = 0;
    for (double beat = sections[s].startBeat; beat < sections[s].endBeat - 1e-9; beat += score.chordBeats) {
      ChordSpan span;
      span.start = beat;
      span.end = std::min(beat + score.chordBeats, sections[s].endBeat);
      span.chord = *ParseChordSymbol(symbols[static_cast<size_t>(index) % symbols.size()]);
      span.section = static_cast<int>(s);
      spans_.push_back(span);
      ++index;
    }
  }
}

// A beat on a boundary belongs to the later span: with starts 0 and 4, beat 4 gives the second.
// Beats before the first span give the first, and beats past the end give the last.
const ChordSpan& HarmonyPlan::At(double beat) const {
  auto it = std::upper_bound(spans_.begin(), spans_.end(), beat,
                             [](double b, const ChordSpan& span) { return b < span.start; });
  if (it == spans_.begin()) return spans_.front();
  return *(it - 1);
}

Chord TonicChord(const SongScore& score) {
  Chord chord;
  chord.root = 0;
  bool minor = ScaleSteps(score.scale)[2] == 3;
  chord.intervals = minor ? std::vector<int>{0, 3, 7} : std::vector<int>{0, 4, 7};
  return chord;
}

}  // namespace songcomposer
