#pragma once
// The lead melody: phrases of (usually) four bars shaped A B A' cadence. A' repeats A's rhythm and its steps in
// the scale so the tune has a motif; the cadence bar ends on a long chord tone (the tonic at a section's end).
// Strong notes land on chord tones, weak ones move by step; each phrase follows a contour (arch, rise, fall,
// wave). A section whose name came before repeats that section's melody, like a chorus coming back.
// With the section's runChance a phrase's second bar is a run of sixteenths up or down the scale. Every rhythm
// comes from the song's own cells (RhythmCells.h); phrases of hook sections open with the song's hook.

#include <vector>

#include "Composition.h"
#include "Harmony.h"
#include "Rng.h"

namespace songcomposer {

std::vector<MelodyNote> WriteMelody(const SongScore& score, const HarmonyPlan& harmony,
                                    const std::vector<SectionSpan>& sections, Rng& rng);

}  // namespace songcomposer
