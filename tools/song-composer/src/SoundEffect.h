#pragma once
// Sound effects from a few hand-placed notes (assets/sounds/<name>.json):
//   {"name": "coin", "tail": 0.3, "notes": [{"at": 0.0, "length": 0.08, "program": 80, "key": 83, "velocity": 100},
//    ...]}  times in seconds; "drum": true plays the note on the percussion channel instead of a program.
// They go through the same renderer and encoder as the songs, levelled by their peak.

#include <optional>
#include <string>

#include "Composition.h"

namespace songcomposer {

// On failure returns nothing and sets `error` to one line.
std::optional<Composition> ParseSoundEffect(const std::string& jsonText, std::string& error);

}  // namespace songcomposer
