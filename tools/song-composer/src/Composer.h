#pragma once
// Turns a score into a composition: sections laid end to end, harmony, melody, band, drums and a closing chord.
// Pure and deterministic: the same score gives the same composition.

#include "Composition.h"
#include "SongScore.h"

namespace songcomposer {

Composition Compose(const SongScore& score);

// Style names that the score may use; ParseSongScore checks them through this.
bool ScoreStylesKnown(const SongScore& score, std::string& error);

}  // namespace songcomposer
