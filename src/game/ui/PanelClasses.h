#pragma once
// Logic and view classes by name, so that the panel manager can make a screen from the names in
// "Config/PanelConfig": the row's LogicType names the logic class, and the view class is the one named like the
// screen's PanelType. A screen is one line in RegisterPanelClasses:
//
//   PanelClasses::Register<GameLogic, GamePanel>();
//
// which files both classes under their own names. Names that are not registered (or registered as the other
// kind) are what the manager reports as "not a subclass". The game reset empties the table; the panel manager
// registers the game's screens when it is made, so tests add their own classes after UIPanelManager::Instance().

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/core/SceneSingleton.h"

namespace pawbeat {

class BaseLogic;
class BasePanel;

class PanelClasses {
 public:
  using LogicFactory = std::function<std::unique_ptr<BaseLogic>()>;
  using ViewFactory = std::function<std::unique_ptr<BasePanel>()>;

  // Registers (or replaces) a class under a name.
  static void RegisterLogic(std::string name, LogicFactory factory);
  static void RegisterView(std::string name, ViewFactory factory);

  template <typename Logic>
  static void RegisterLogic(std::string name) {
    static_assert(std::is_base_of_v<BaseLogic, Logic>, "a screen's logic derives from BaseLogic");
    RegisterLogic(std::move(name), [] { return std::unique_ptr<BaseLogic>(std::make_unique<Logic>()); });
  }
  template <typename View>
  static void RegisterView(std::string name) {
    static_assert(std::is_base_of_v<BasePanel, View>, "a screen's view derives from BasePanel");
    RegisterView(std::move(name), [] { return std::unique_ptr<BasePanel>(std::make_unique<View>()); });
  }
  // Both halves of a screen under their class names.
  template <typename Logic, typename View>
  static void Register() {
    RegisterLogic<Logic>(SceneSingletonTypeName<Logic>());
    RegisterView<View>(SceneSingletonTypeName<View>());
  }

  // A new logic, already constructed (button group registered, OnAwaken run), or nullptr for an unknown name.
  static std::unique_ptr<BaseLogic> CreateLogic(std::string_view name);
  // A new view, or nullptr for an unknown name.
  static std::unique_ptr<BasePanel> CreateView(std::string_view name);

  static bool HasLogic(std::string_view name);
  static bool HasView(std::string_view name);
  static void Clear();
};

// The game's screens, one registration each.
void RegisterPanelClasses();

}  // namespace pawbeat
