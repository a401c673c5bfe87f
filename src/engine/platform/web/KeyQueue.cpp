// The page's stand-in for SDL's hand-driven queue: pushed keys and wheel notches wait here until the next
// Pump (the keyboard bot). There are no virtual controllers: a browser's gamepads are its own.

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/SdlEventQueue.h"

namespace engine {
namespace {

struct Pending {
  std::vector<std::pair<Key, bool>> keys;
  std::vector<std::string> dropped;
  glm::vec2 wheel{0.0f};
};

Pending& Queue() {
  static Pending pending;
  return pending;
}

}  // namespace

bool SdlEventQueue::Open() { return true; }
void SdlEventQueue::Close() { Queue() = {}; }
void SdlEventQueue::PushKey(Key key, bool down) { Queue().keys.emplace_back(key, down); }
void SdlEventQueue::PushWheel(glm::vec2 notches) { Queue().wheel += notches; }
bool SdlEventQueue::PushDrop(const std::string& path) {
  Queue().dropped.push_back(path);
  return true;
}

void SdlEventQueue::Pump(Input& input, glm::ivec2) {
  Pending pending = std::exchange(Queue(), {});
  for (const auto& [key, down] : pending.keys) down ? input.KeyDown(key) : input.KeyUp(key);
  if (pending.wheel != glm::vec2(0.0f)) input.AddWheel(pending.wheel);
  for (std::string& path : pending.dropped) input.AddDroppedFile(std::move(path));
}

void SdlEventQueue::SetWindowPumps(bool) {}
int SdlEventQueue::AttachController() { return -1; }
void SdlEventQueue::DetachController(int) {}
void SdlEventQueue::SetStickX(int, float) {}
void SdlEventQueue::SetButton(int, PadButton, bool) {}
int SdlEventQueue::RumbleRequests() { return 0; }
void SdlEventQueue::Rumble(int) {}

}  // namespace engine
