#pragma once
// The entry component on the scene's root object. When it is made it fixes number formatting, switches the log
// and fills the scene registry; when it starts it brings up analytics, opens the loading screen (which then
// starts the last song or offers the start button) and posts what earlier sessions left unsent. Its destruction
// disposes of the screens.

#include "engine/scene/Component.h"

namespace pawbeat {

class MainScript : public engine::Component {
 public:
  bool ShowLog = true;

  static void Register();

  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // A run that cannot save tells the player once, in a tip over the loading screen.
  static void ShowSavingNotice();
};

}  // namespace pawbeat
