/*
 * Does the lookup, logging and click work that the header's templates call but that need not be a
 * template, which keeps AudioManager, EventCallBack and PanelContainer's definition out of every
 * screen that includes the header.
 */
#include "game/ui/ScreenTables.h"

#include "engine/base/Log.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/EventCallBack.h"
#include "game/ui/PanelContainer.h"

namespace pawbeat::screen_tables {

engine::GameObject* FindObject(const PanelContainer* container, const std::string& name) {
  if (!container) return nullptr;
  auto it = container->objDic.find(name);
  return it == container->objDic.end() ? nullptr : it->second;
}

// A name mapped to a null object is reported as absent too, because FindObject returns nullptr for
// both.
void LogMissing(std::string_view screen, const std::string& name, engine::GameObject* found, const std::string& type) {
  const std::string where = " (" + std::string(screen) + ")";
  if (!found) {
    engine::Log::Error("the obj is not in dic ->" + name + where);
  } else {
    engine::Log::Error("the objName :" + name + " is not the type-> :" + type + where);
  }
}

void LogNoContainer(std::string_view screen) {
  engine::Log::Error(std::string(screen) + ": no PanelContainer on its template, so it has no widgets");
}

void PlayClick() { AudioManager::Instance()->PlayOneShot("btn"); }

// Plays no sound: WireButtons comes here only for slots without a handler.
void SendClick(PanelBtnType value) { EventCallBack::Instance()->OnHandleBtnClick(value); }

}  // namespace pawbeat::screen_tables
