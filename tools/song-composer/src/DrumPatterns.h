#pragma once
// Drum grooves as sixteen-step lines per percussion key, layered by section energy, with a fill in the last beat
// of a section and a crash where the next one starts. Styles: "pop", "rock", "four" (four on the floor), "swing",
// "latin", "chip", "march", "none".

#include <string>
#include <vector>

#include "Composition.h"

namespace songcomposer {

bool IsKnownDrumStyle(const std::string& style);
// The General MIDI percussion kit (bank 128 program) that suits the style.
int DefaultDrumKit(const std::string& style);

// Drum hits of one bar starting at `barBeat`. `fill` replaces the last beat with a fill.
void AddDrumBar(const std::string& style, int energy, double barBeat, bool fill, int fillVariant,
                std::vector<NoteEvent>& out);
// A crash cymbal (with a kick when the groove has none there): a louder section starts, or the closing chord.
void AddCrash(double beat, bool withKick, std::vector<NoteEvent>& out);

}  // namespace songcomposer
