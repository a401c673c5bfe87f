#pragma once
// The named widgets of a screen, on its view template's root. The template lists entries as
//   { "type": "PanelContainer", "configArr": [ { "itemName": "StartBtn", "itemObj": "Bottom/StartBtn" } ] }
// where itemObj is the path of the object below the root ("" for the root itself). Paths are resolved when the
// copy wakes up; one that leads nowhere is logged and leaves its entry empty. PackDic indexes the entries by
// name, and views fetch their widgets with Get<T>.

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/config/ContainerConfig.h"
#include "game/core/SceneSingleton.h"

namespace pawbeat {

class PanelContainer : public engine::Component {
 public:
  std::vector<ContainerConfig> configArr;
  std::map<std::string, engine::GameObject*> objDic;

  // Rebuilds objDic from configArr in order; a name already present keeps its first object and logs
  // "the itemName is already Exist->" + name.
  void PackDic();

  // The named object (T = engine::GameObject) or its component T. nullptr after logging
  // "the obj is not in dic ->" + name, or "the objName :NAME is not the type-> :T" when it has no T.
  template <typename T>
  T* Get(const std::string& name) const {
    auto it = objDic.find(name);
    if (it == objDic.end() || it->second == nullptr) {
      engine::Log::Error("the obj is not in dic ->" + name);
      return nullptr;
    }
    T* found = nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      found = it->second;
    } else {
      static_assert(std::is_base_of_v<engine::Component, T>, "a widget is an object or a component");
      found = it->second->GetComponent<T>();
    }
    if (found == nullptr) {
      engine::Log::Error("the objName :" + name + " is not the type-> :" + SceneSingletonTypeName<T>());
    }
    return found;
  }

  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 protected:
  void Awake() override;

 private:
  std::vector<std::string> itemPaths_;  // itemObj paths from the template, parallel to configArr
};

}  // namespace pawbeat
