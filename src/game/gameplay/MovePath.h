#pragma once
// Where a side-to-side tile stands now so that it reaches its beat-map x exactly on its beat, sweeping between
// -limit and +limit at a constant speed and arriving from the side its direction sign names.

namespace pawbeat {

struct MovePathPlace {
  float x;
  int sign;  // +1 moving right, -1 moving left
};

// `p` the tile's beat-map x, `distance` the path still to travel before the beat (seconds left x speed),
// `directionSign` -1: it arrives moving right (from the left); any other value: moving left.
MovePathPlace PlaceOnMovePath(float p, float distance, int directionSign, float limit);

}  // namespace pawbeat
