#pragma once
// The shared materials the track, item, effect and scenery templates name. Registered once, before the first
// pooled object is made; tiles of a kind all draw with one of them, so a palette step recolours them together.

namespace pawbeat {

// Registers every material that is not registered yet.
void RegisterTrackMaterials();

}  // namespace pawbeat
