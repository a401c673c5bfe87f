#pragma once
// One named entry of a screen's view template: the name a screen asks for, and the object inside the template
// that answers to it. The panel framework indexes a template's entries by itemName.

#include <string>

namespace engine {
class GameObject;
}

namespace pawbeat {

struct ContainerConfig {
  std::string itemName;
  engine::GameObject* itemObj = nullptr;
};

}  // namespace pawbeat
