#pragma once
// Small services the whole game uses: making objects from packaged templates, random orders, layers and
// clearing a parent's children.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace pawbeat {

class GameTools {
 public:
  // A new scene root made from the template at `path`, or nullptr after logging
  // "the path obj is null, check the path" followed by the path.
  static engine::GameObject* ResourceLoad(std::string_view path);
  // A copy of the template as a child of `parent` with local position 0, no rotation and scale 1, named without
  // the copy suffix; nullptr (logged as above) when the template does not load.
  static engine::GameObject* ResourceLoad(std::string_view path, engine::Transform* parent);

  // `name` without the seven characters from its last "(" (the "(Clone)" a copy gets). A name without "(" is
  // returned unchanged, and a shorter tail after "(" is cut whole.
  static std::string RemoveName(std::string_view name);

  // start .. start + length - 1 in uniformly random order.
  static std::vector<int> GetRandomArr(int start, int length);
  // `length` distinct values drawn without replacement from start .. end - 1, in the order drawn. A length beyond
  // the range is cut to the range (logged).
  static std::vector<int> GetRandomArr(int start, int end, int length);

  // The layer of the object and of all its descendants.
  static void SetTransformLayer(engine::Transform* trans, int layer);
  // Destroys every child, last child first, each 0.3 s after the one before.
  static void ClearAllChild(engine::Transform* parentTrans);
};

}  // namespace pawbeat
