/*
 * Supplies random integers and shuffled ranges from one shared state. GetRandomArr takes its picks
 * through Draw, so a function given to SetDraw, or a new seed, affects both.
 */
#include "game/config/RandomOrder.h"

#include <random>
#include <utility>

#include "game/core/GameReset.h"

namespace pawbeat {
namespace {

struct RandomState {
  std::mt19937 engine{std::random_device{}()};
  std::function<int(int)> draw;
};

RandomState& State() {
  static RandomState state;
  // A reset removes only the replacement function; the engine continues its sequence and is not
  // reseeded.
  static bool registered = (GameReset::RegisterRelease([] { state.draw = nullptr; }), true);
  (void)registered;
  return state;
}

}  // namespace

int RandomOrder::Draw(int bound) {
  if (bound <= 1) return 0;
  RandomState& s = State();
  if (s.draw) {
    int value = s.draw(bound);
    // Keeps a replacement's answer in range, because GetRandomArr uses it as an index: with bound
    // 5, 7 becomes 4 and -2 becomes 0.
    return value < 0 ? 0 : (value >= bound ? bound - 1 : value);
  }
  return std::uniform_int_distribution<int>(0, bound - 1)(s.engine);
}

std::vector<int> RandomOrder::GetRandomArr(int start, int length) {
  std::vector<int> order;
  if (length <= 0) return order;
  order.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) order.push_back(start + i);
  for (int i = 0; i < length; ++i) {
    // For start 0 and length 3, last runs 2, 1, 0; if every draw is 0, the order 0 1 2 becomes 2 1
    // 0 and then 1 2 0.
    int last = length - 1 - i;
    std::swap(order[static_cast<size_t>(last)], order[static_cast<size_t>(Draw(last + 1))]);
  }
  return order;
}

void RandomOrder::SetDraw(std::function<int(int)> draw) { State().draw = std::move(draw); }
void RandomOrder::Seed(std::uint32_t seed) { State().engine.seed(seed); }

}  // namespace pawbeat
