/*
 * Turns a template's list of names and paths into a lookup of scene objects, in three steps that
 * depend on their order. ReadFields stores names and paths, Awake resolves the paths from this
 * object's transform, and PackDic indexes the results for Get. Packed before Awake, entries read
 * from a template would still be null.
 */
#include "game/ui/PanelContainer.h"

#include <nlohmann/json.hpp>

namespace pawbeat {

bool PanelContainer::ReadFields(const nlohmann::json& fields, std::string& error) {
  auto it = fields.find("configArr");
  if (it == fields.end()) return true;
  if (!it->is_array()) {
    error = "\"configArr\" must be an array of { \"itemName\", \"itemObj\" }";
    return false;
  }
  // Both lists are emptied and refilled together, because Awake pairs them by index.
  configArr.clear();
  itemPaths_.clear();
  for (const nlohmann::json& entry : *it) {
    auto name = entry.is_object() ? entry.find("itemName") : entry.end();
    auto path = entry.is_object() ? entry.find("itemObj") : entry.end();
    if (name == entry.end() || path == entry.end() || !name->is_string() || !path->is_string()) {
      error = "every \"configArr\" entry needs the texts \"itemName\" and \"itemObj\"";
      return false;
    }
    configArr.push_back(ContainerConfig{name->get<std::string>(), nullptr});
    itemPaths_.push_back(path->get<std::string>());
  }
  return true;
}

void PanelContainer::Awake() {
  engine::Transform* root = GetTransform();
  // Entries added to configArr directly may have no path; the second bound leaves their itemObj as
  // it is.
  for (std::size_t i = 0; i < configArr.size() && i < itemPaths_.size(); ++i) {
    const std::string& path = itemPaths_[i];
    engine::Transform* found = path.empty() ? root : root->Find(path);
    configArr[i].itemObj = found ? found->GetGameObject() : nullptr;
    if (!found) {
      engine::Log::Error("ui: PanelContainer on " + GetGameObject()->Name() + ": no object at \"" + path + "\" for " +
                         configArr[i].itemName);
    }
  }
}

void PanelContainer::PackDic() {
  objDic.clear();
  for (const ContainerConfig& config : configArr) {
    if (objDic.count(config.itemName) != 0) {
      engine::Log::Error("the itemName is already Exist->" + config.itemName);
      continue;
    }
    // A null object is indexed too, so it holds its name against a later duplicate, and Get
    // reports it as missing.
    objDic.emplace(config.itemName, config.itemObj);
  }
}

}  // namespace pawbeat
