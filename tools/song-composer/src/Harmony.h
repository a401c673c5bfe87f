#pragma once
// The chord under every beat: each section walks its progression, one chord per `chordBeats`, starting over when
// the progression runs out.

#include <vector>

#include "Composition.h"
#include "MusicTheory.h"
#include "SongScore.h"

namespace songcomposer {

struct ChordSpan {
  double start = 0;
  double end = 0;
  Chord chord;
  int section = 0;
};

class HarmonyPlan {
 public:
  HarmonyPlan(const SongScore& score, const std::vector<SectionSpan>& sections);
  const ChordSpan& At(double beat) const;
  const std::vector<ChordSpan>& Spans() const { return spans_; }

 private:
  std::vector<ChordSpan> spans_;
};

// The tonic triad of the score's scale (minor third when the scale has one).
Chord TonicChord(const SongScore& score);

}  // namespace songcomposer
