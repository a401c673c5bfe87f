#pragma once
// The shared materials the track, item, effect and scenery templates name. Registered once, before the first
// pooled object is made; tiles of a kind all draw with one of them, so a palette step recolours them together.

namespace pawbeat {

// Draw order of the road under the track: the base, then the lit glow over it, both before the tiles (2000).
inline constexpr int kRoadBaseQueue = 1900;
inline constexpr int kRoadGlowQueue = 1950;

// Registers every material that is not registered yet.
void RegisterTrackMaterials();

}  // namespace pawbeat
