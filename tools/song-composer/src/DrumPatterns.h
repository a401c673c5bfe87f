#pragma once
// Drum grooves as sixteen-step lines per percussion key, layered by section energy, with a fill in the last beat
// of a section and a crash where the next one starts. Styles in 4/4: "pop", "rock", "four" (four on the floor),
// "swing", "latin", "chip", "march", "onedrop" (reggae), "train" (country), "bossa", "funk", "disco",
// "breakbeat", "halftime"; in 3/4 "waltz"; in 6/8 "sixeight"; and "none".

#include <string>
#include <vector>

#include "Composition.h"

namespace songcomposer {

bool IsKnownDrumStyle(const std::string& style);
// Sixteenths in one bar of the style (16 or 12); 0 for "none", which fits any bar.
int DrumStyleSteps(const std::string& style);
// The General MIDI percussion kit (bank 128 program) that suits the style.
int DefaultDrumKit(const std::string& style);

// Drum hits of one bar of `barBeats` quarters starting at `barBeat`. `fill` replaces the last beat with a fill.
void AddDrumBar(const std::string& style, int energy, double barBeat, double barBeats, bool fill, int fillVariant,
                std::vector<NoteEvent>& out);
// A crash cymbal (with a kick when the groove has none there): a louder section starts, or the closing chord.
void AddCrash(double beat, bool withKick, std::vector<NoteEvent>& out);

}  // namespace songcomposer
