#pragma once
// Random orders for the tables' random picks (a random song to unlock, the song of the day). One draw function
// feeds them; tests replace it to make the picks predictable.

#include <cstdint>
#include <functional>
#include <vector>

namespace pawbeat {

class RandomOrder {
 public:
  // A uniform integer in 0 .. bound - 1 (bound >= 1).
  static int Draw(int bound);
  // start .. start + length - 1 shuffled: for i from 0, swap the element at length - 1 - i with the one at a
  // position drawn from 0 .. length - 1 - i.
  static std::vector<int> GetRandomArr(int start, int length);

  // Replaces the draw function (tests); an empty function restores the default generator.
  static void SetDraw(std::function<int(int bound)> draw);
  // Reseeds the default generator.
  static void Seed(std::uint32_t seed);
};

}  // namespace pawbeat
