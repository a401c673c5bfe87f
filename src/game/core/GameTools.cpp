/*
 * Creates objects from templates, cleans up copy names, draws random orders and clears a parent's
 * children, keeping no state between calls. The ResourceLoad with a parent builds on the one
 * without, which logs a failure, and passes its null on without a second log line.
 */
#include "game/core/GameTools.h"

#include <algorithm>
#include <numeric>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/config/RandomOrder.h"

namespace pawbeat {
namespace {

constexpr std::size_t kCloneSuffixLength = 7;  // "(Clone)"
constexpr float kClearStepSeconds = 0.3f;

}  // namespace

engine::GameObject* GameTools::ResourceLoad(std::string_view path) {
  const engine::Template* found = engine::Templates::Load(path);
  engine::GameObject* object = found ? found->Instantiate(nullptr) : nullptr;
  if (!object) engine::Log::Error("the path obj is null, check the path" + std::string(path));
  return object;
}

engine::GameObject* GameTools::ResourceLoad(std::string_view path, engine::Transform* parent) {
  engine::GameObject* object = ResourceLoad(path);
  if (!object) return nullptr;
  object->SetName(RemoveName(object->Name()));
  engine::Transform* trans = object->GetTransform();
  // The parent is set before the local values, which then overwrite whatever placement the
  // template had.
  trans->SetParent(parent, false);
  trans->SetLocalScale(glm::vec3(1.0f));
  trans->SetLocalPosition(glm::vec3(0.0f));
  // glm::quat takes w first, so this is the identity rotation.
  trans->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return object;
}

// Searching from the end keeps earlier brackets: "Cat (1)(Clone)" becomes "Cat (1)". Text after
// the seven characters is kept, so "Box(Clone)x" becomes "Boxx", while "Box(1)" has a shorter tail
// and becomes "Box".
std::string GameTools::RemoveName(std::string_view name) {
  std::size_t open = name.rfind('(');
  if (open == std::string_view::npos) return std::string(name);
  std::string result(name.substr(0, open));
  if (open + kCloneSuffixLength < name.size()) result.append(name.substr(open + kCloneSuffixLength));
  return result;
}

std::vector<int> GameTools::GetRandomArr(int start, int length) { return RandomOrder::GetRandomArr(start, length); }

std::vector<int> GameTools::GetRandomArr(int start, int end, int length) {
  // An end at or below start counts as an empty range and yields an empty result.
  int available = std::max(0, end - start);
  if (length > available) {
    engine::Log::Error("GetRandomArr: " + std::to_string(length) + " values asked from a range of " +
                       std::to_string(available));
    length = available;
  }
  std::vector<int> pool(static_cast<std::size_t>(available));
  std::iota(pool.begin(), pool.end(), start);
  std::vector<int> drawn;
  // A negative length would turn into a huge size in the cast, hence the floor of 0; the loop
  // below then draws nothing.
  drawn.reserve(static_cast<std::size_t>(std::max(0, length)));
  int last = available - 1;
  for (int i = 0; i < length; ++i, --last) {
    int r = RandomOrder::Draw(last + 1);
    drawn.push_back(pool[static_cast<std::size_t>(r)]);
    // Moves the drawn value behind the shrinking range so it cannot come up again. For 5 to 7,
    // drawing index 0 takes 5 and leaves 7, 6, 5; the next draw picks among 7 and 6.
    std::swap(pool[static_cast<std::size_t>(r)], pool[static_cast<std::size_t>(last)]);
  }
  return drawn;
}

void GameTools::SetTransformLayer(engine::Transform* trans, int layer) {
  if (trans) trans->GetGameObject()->SetLayerRecursively(layer);
}

void GameTools::ClearAllChild(engine::Transform* parentTrans) {
  if (!parentTrans) return;
  int count = parentTrans->ChildCount();
  // The step starts at 1, so the first destroy waits too: of three children, index 2 goes after
  // 0.3 s, 1 after 0.6 s and 0 after 0.9 s. Because the destroys are delayed, the count and
  // indices stay valid during the loop.
  for (int i = count - 1, step = 1; i >= 0; --i, ++step) {
    engine::GameObject::Destroy(parentTrans->GetChild(i)->GetGameObject(),
                                kClearStepSeconds * static_cast<float>(step));
  }
}

}  // namespace pawbeat
