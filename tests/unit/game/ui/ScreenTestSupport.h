#pragma once
// The run's screens on the game's scene: the run tests' set-up (virtual audio, packaged tables and templates, the
// small ball), the advert and analytics stand-ins on a manual clock, and the run's screen requests routed to the
// real result and revive screens; the other requests are only recorded.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsSink.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/sdk/SdkStandIns.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"
#include "unit/game/gameplay/RunTestSupport.h"

namespace pawbeat::testing {

class ScreenTest : public RunTest {
 protected:
  void SetUp() override {
    engine::ResetSdkStandIns();
    engine::Settings::Reset();
    RunTest::SetUp();
    // The packaged atlases and sound effects, which the source assets lack.
    for (const char* folder : {"Atlas", "Audio"}) {
      std::filesystem::create_directory_symlink(std::filesystem::path(SONG_COMPOSER_ASSETS_DIR) / folder,
                                                std::filesystem::path(engine::Resources::Root()) / folder);
    }
    engine::Settings::Set("ads.appId", "0123456789ABCDEF0123456789ABCDEF");
    engine::Settings::Set("ads.rewardId", "REWARD");
    engine::Settings::Set("ads.bannerId", "BANNER");
    engine::Settings::Set("ads.interstitialId", "INTER");
    engine::Settings::Set("ads.fill", "always");
    engine::SdkRuntime::UseManualClock();
    engine::AnalyticsSink::SetTimeSource([] { return std::string("T"); });
    PanelLinks::OpenPanel = [this](PanelType type) {
      opened.push_back(type);
      if (type == PanelType::DiedPanel || type == PanelType::CelebratePanel) Screens()->OpenPanel(type);
      if (type == PanelType::GamePanel && autoStart) startNextFrame = true;
    };
    PanelLinks::ClosePanel = [this](PanelType type) {
      if (type == PanelType::DiedPanel || type == PanelType::CelebratePanel) Screens()->ClosePanel(type);
    };
  }
  void TearDown() override {
    RunTest::TearDown();
    engine::ResetSdkStandIns();
    engine::Settings::Reset();
  }

  static UIPanelManager* Screens() { return UIPanelManager::Instance(); }
  template <typename View>
  static View* ViewOf(PanelType type) {
    return Screens()->GetView<View>(type);
  }
  static PanelContainer* Widgets(PanelType type) {
    BaseLogic* logic = Screens()->GetLogic(type);
    return logic && logic->uiPanel ? logic->uiPanel->panelContainer : nullptr;
  }
  static bool Press(PanelType type, const std::string& button) {
    PanelContainer* widgets = Widgets(type);
    auto* found = widgets ? widgets->Get<engine::Button>(button) : nullptr;
    return found && found->Press();
  }
  static std::string TextOf(PanelType type, const std::string& name) {
    PanelContainer* widgets = Widgets(type);
    auto* found = widgets ? widgets->Get<engine::Text>(name) : nullptr;
    return found ? found->GetText() : "<none>";
  }
  static bool Active(PanelType type, const std::string& name) {
    PanelContainer* widgets = Widgets(type);
    auto* found = widgets ? widgets->Get<engine::GameObject>(name) : nullptr;
    return found && found->ActiveInHierarchy();
  }

  // One frame with the advert stand-ins' clock moving first, as the app does.
  void Step(float dt = kFrame) {
    engine::SdkRuntime::Advance(dt);
    Frame(dt);
  }
  void Steps(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) Step();
  }
  // Every advert unit loaded (banner at once, interstitial after 3 s, rewarded after 6 s).
  void StartAds(std::shared_ptr<engine::AdOverlay> overlay = nullptr) {
    engine::AdMediation::Instance().SetOverlay(std::move(overlay));
    AdManager::Instance()->InitAds();
    Steps(7.5f);
  }

  // Analytics events of the event-tracking stand-in, by name, with their properties.
  std::vector<nlohmann::ordered_json> Tracked(const std::string& event) const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(engine::PersistentFolder::Path() + "/events.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto json = nlohmann::ordered_json::parse(line);
      if (json["sdk"] == "event_tracking" && json["event"] == event) out.push_back(json["properties"]);
    }
    return out;
  }
};

}  // namespace pawbeat::testing
