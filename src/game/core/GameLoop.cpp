/*
 * Runs one frame by calling the engine systems and the FrameUpdateManager lists in sequence.
 * Time::Advance has to come first, because the later steps read their deltas from it. Game time
 * left over from the fixed steps is carried from frame to frame, and GameReset clears it together
 * with the drop handler.
 */
#include "game/core/GameLoop.h"

#include "engine/audio/AudioSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameReset.h"

namespace pawbeat {
namespace {

double fixedAccumulator = 0.0;
GameLoop::DropHandler dropHandler;
const bool kRegistered = (GameReset::RegisterRelease([] { GameLoop::Reset(); }), true);

}  // namespace

void GameLoop::Step(double realDeltaSeconds) {
  static const engine::Input idle{};
  Step(realDeltaSeconds, idle);
}

void GameLoop::Step(double realDeltaSeconds, const engine::Input& input) {
  (void)kRegistered;
  engine::Time::Advance(realDeltaSeconds);
  engine::AudioSystem::Update(engine::Time::UnscaledDeltaTime());
  engine::HttpClient::Poll();
  engine::Browser::Poll();
  engine::Scene& scene = engine::Scene::Active();
  scene.RunStarts();
  engine::UiSystem::Update(input, engine::Time::UnscaledDeltaTime(), engine::Time::RealTime());
  // Calling an empty std::function would throw, so dropped files are ignored while no handler is
  // set.
  if (dropHandler) {
    for (const std::string& path : input.DroppedFiles()) dropHandler(path);
  }
  FrameUpdateManager::RunUpdate();
  // With 0.015 s held over, a 0.030 s frame makes 0.045: two fixed runs, and 0.005 stays for the
  // next frame. A short frame may run none.
  fixedAccumulator += engine::Time::DeltaTime();
  while (fixedAccumulator >= kFixedStep) {
    fixedAccumulator -= kFixedStep;
    FrameUpdateManager::RunFixedUpdate();
  }
  engine::TweenManager::Main().Update(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
  engine::Animator::UpdateAll(engine::Time::DeltaTime());
  engine::ParticleSystem::UpdateAll(engine::Time::DeltaTime());
  FrameUpdateManager::RunLateUpdate();
  scene.EndFrame(engine::Time::GameTime());
}

void GameLoop::Reset() {
  fixedAccumulator = 0.0;
  dropHandler = nullptr;
}

void GameLoop::SetDropHandler(DropHandler handler) { dropHandler = std::move(handler); }

}  // namespace pawbeat
