#pragma once
// Component types by name, so that templates can name them ("BoxCollider", "AudioSource"). Registration is
// explicit: each module registers its types from a function called at start-up (and by tests), because a static
// library drops object files that nothing references, self-registering globals included.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // Registers (or replaces) the factory of a type name.
  static void Register(std::string name, Factory factory);
  template <typename T>
  static void Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    Register(std::move(name), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
  }
  static bool Has(std::string_view name);
  // A new, unattached component of that type, or nullptr when the name is unknown.
  static std::unique_ptr<Component> Create(std::string_view name);
  static void Unregister(std::string_view name);
  // Changes whenever a type is registered, replaced or removed, so what was made from the factories can tell.
  static std::uint64_t Generation();
};

}  // namespace engine
