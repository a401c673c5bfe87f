/*
 * Collects release functions from across the game and runs them ahead of the engine's own resets.
 * Nothing takes a release off the list, so each one has to work again on every later ResetAll.
 */
#include "game/core/GameReset.h"

#include <vector>

#include "engine/base/Strings.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DurableWriter.h"
#include "engine/storage/Saving.h"
#include "engine/storage/WriteFaults.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/AtlasManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "game/core/AppConstant.h"
#include "game/core/Common.h"

namespace pawbeat {
namespace {

// Built on the first call, so other files can register from their static initialisers in whatever
// order those run.
std::vector<std::function<void()>>& Releases() {
  static std::vector<std::function<void()>> releases;
  return releases;
}

}  // namespace

void GameReset::RegisterRelease(std::function<void()> release) { Releases().push_back(std::move(release)); }

void GameReset::ResetAll() {
  auto& releases = Releases();
  // A release must not register another one: growing the vector could invalidate these iterators.
  for (auto it = releases.rbegin(); it != releases.rend(); ++it) (*it)();
  Common::Reset();
  AppConstant::Reset();
  // Tween lambdas may hold scene transforms, as GameCommons' do, so tweens go before the scene.
  engine::TweenManager::Main().Reset();
  engine::Scene::ResetActive();
  engine::EventSystem::Main().Reset();
  engine::AtlasManager::Main().Dispose();
  engine::FontLibrary::Reset();
  engine::Strings::Reset();
  engine::Time::Reset();
  // Everything the game saved reaches the disk before the next game (or the exit); kept failures are let go.
  engine::DurableWriter::Reset();
  engine::Saving::Reset();
  engine::WriteFaults::Reset();
}

}  // namespace pawbeat
