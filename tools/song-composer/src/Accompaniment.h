#pragma once
// The band under the melody: chord instrument, bass, pad and an optional counter line, each in a playing style.
//   chords/counter: "block", "pulse", "eighths", "arp", "arp16", "offbeat", "charleston", "montuno", "power",
//                   "strum", "sustain", "bell", "timpani", "waltz", "chick", "stab", "bossa"
//   bass:           "root", "pop", "rock8", "octave", "walking", "tumbao", "halfnotes", "waltz", "twobeat",
//                   "sixeight", "funk", "bossa"
// Voicings move to the nearest inversion so the harmony glides instead of jumping.

#include <string>
#include <vector>

#include "Composition.h"
#include "Harmony.h"

namespace songcomposer {

bool IsKnownChordStyle(const std::string& style);
bool IsKnownBassStyle(const std::string& style);

// Channels: 1 chords, 2 bass, 3 pad, 4 counter.
void AddAccompaniment(const SongScore& score, const HarmonyPlan& harmony, const std::vector<SectionSpan>& sections,
                      std::vector<NoteEvent>& out);
// The closing chord of the whole band at `beat`, ringing `length` beats.
void AddClosingChord(const SongScore& score, double beat, double length, std::vector<NoteEvent>& out);

}  // namespace songcomposer
