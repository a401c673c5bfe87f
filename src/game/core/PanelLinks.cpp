/*
 * Forwards open and close requests to whichever handler fills the matching slot, and ties the
 * clearing of that shared state to the game reset.
 */
#include "game/core/PanelLinks.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/GameReset.h"

namespace pawbeat {
namespace {

// Initialising this constant is what registers Reset; the comma expression then yields true.
const bool kRegistered = (GameReset::RegisterRelease([] { PanelLinks::Reset(); }), true);

}  // namespace

void PanelLinks::CallOpenPanel(PanelType type) {
  (void)kRegistered;
  // Invoking an empty std::function throws std::bad_function_call, so the slot is tested first.
  if (OpenPanel) {
    OpenPanel(type);
  } else {
    engine::Log::Info("PanelLinks: open " + std::string(PanelTypeName(type)) + " (no screens)");
  }
}

void PanelLinks::CallClosePanel(PanelType type) {
  (void)kRegistered;
  if (ClosePanel) {
    ClosePanel(type);
  } else {
    engine::Log::Info("PanelLinks: close " + std::string(PanelTypeName(type)) + " (no screens)");
  }
}

void PanelLinks::Reset() {
  OpenPanel = nullptr;
  ClosePanel = nullptr;
  DailyState = false;
}

}  // namespace pawbeat
