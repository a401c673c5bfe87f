// Compiled by the typed-message tests, one case at a time (-DCASE=N): the right payload compiles, a wrong one
// must not.
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/ui/ScreenTables.h"

namespace {

void OnStreak(int) {}
void OnShare(float) {}

// Member versions of the handlers above, because a MessageSlot is built from a pointer to member.
struct Screen {
  void OnStreak(int) {}
  void OnShare(float) {}
};

}  // namespace

void Use() {
  using pawbeat::MessageManager;
  namespace names = pawbeat::MessageNames;
#if CASE == 0
  // Fixes the payload of OnHandleHit as int for listener, slot and broadcast; cases 1, 2 and 4
  // each break one of these with a float.
  MessageManager::AddListener(names::OnHandleHit, MessageManager::CallBack<int>::Bind<&OnStreak>());
  [[maybe_unused]] constexpr pawbeat::MessageSlot<Screen> heard{names::OnHandleHit, pawbeat::Call<&Screen::OnStreak>};
  MessageManager::BroadMessage(names::OnHandleHit, 3);
  MessageManager::BroadMessageIfHeard(names::OnHandleTip, "AD not ready!");
#elif CASE == 1
  // An ordinary int parameter would take 0.5f and silently cut it to 0, so this checks that the
  // payload type must match without conversion.
  MessageManager::BroadMessage(names::OnHandleHit, 0.5f);
#elif CASE == 2
  MessageManager::AddListener(names::OnHandleHit, MessageManager::CallBack<float>::Bind<&OnShare>());
#elif CASE == 3
  MessageManager::BroadMessageIfHeard(names::OnHandleScore, 1);
#elif CASE == 4
  [[maybe_unused]] constexpr pawbeat::MessageSlot<Screen> heard{names::OnHandleHit, pawbeat::Call<&Screen::OnShare>};
#endif
}
