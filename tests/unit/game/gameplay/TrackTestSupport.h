#pragma once
// Shared set-up of the track tests: a clean game on the packaged templates and tables, the scene roots the pools
// park under, beat maps handed in directly, and frame stepping through the real frame loop.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/config/RandomOrder.h"
#include "game/config/SongConfigAsset.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"

namespace pawbeat::testing {

inline SongConfig Row(int id, float time, const std::string& type, float x = 0.0f, const std::string& other = "0") {
  SongConfig row;
  row.id = id;
  row.time = time;
  row.pos_x = x;
  row.type = type;
  row.other = other;
  return row;
}

class TrackTest : public ::testing::Test {
 protected:
  // Songs of the packaged song table used here: 1001 (speed 9, scene 1), 1002 (speed 10, scene 2),
  // 1003 (speed 9, scene 4), 1006 (speed 12, random scene).
  void SetUp() override {
    GameReset::ResetAll();
    RegisterComponentTypes();
    engine::Log::SetEcho(false);
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(PAWBEAT_SOURCE_ASSETS);
    GameCommons::BlockParent = engine::GameObject::Create("Blocks")->GetTransform();
    GameCommons::EffectTrans = engine::GameObject::Create("Effects")->GetTransform();
    GameCommons::ScenesParents = engine::GameObject::Create("Scenes");
    RandomOrder::Seed(12345);
    SongConfigAsset::instance = std::make_unique<SongConfigAsset>();
    SongConfigAsset::instance->songConfigArr.emplace();
  }
  void TearDown() override {
    GameReset::ResetAll();
    SongConfigAsset::instance.reset();
    engine::Resources::SetRoot(previousRoot_);
    engine::Log::SetEcho(true);
  }

  void SetBeatMap(int songID, std::vector<SongConfig> rows) {
    SongConfigAsset::instance->songConfigArr->emplace_back(songID, std::move(rows));
    SongConfigAsset::instance->InitSongConfigDic();
  }

  // Runs whole frames of `dt` seconds until `seconds` have passed.
  static void Run(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt) GameLoop::Step(dt);
  }

  engine::LogCapture log;

 private:
  std::string previousRoot_;
};

}  // namespace pawbeat::testing
