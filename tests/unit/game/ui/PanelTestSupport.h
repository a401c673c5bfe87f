#pragma once
// A clean game on the panel fixtures (tests/fixtures/panels): the three UI layers as canvases at the reference
// screen size, and a probe screen whose logic and view count what the framework does to them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameReset.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/PanelClasses.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat::testing {

struct ProbeCounts {
  int logicsMade = 0;
  std::vector<PanelBtnType> handled;  // what the logics' OnHandleCallBack received
};
inline ProbeCounts probe;

class ProbePanel : public BasePanel {
 public:
  int awakened = 0, opened = 0, closed = 0;
  PanelBtnType okValue = PanelBtnType::None;  // what the OK button sends

  void OnAwaken() override {
    ++awakened;
    if (auto* ok = panelContainer->Get<engine::Button>("OkBtn"))
      ok->AddListener([this] { SendBtnClickMessage(okValue); });
  }
  void OnOpenPanel() override {
    BasePanel::OnOpenPanel();
    ++opened;
  }
  void ClosePanel() override {
    ++closed;
    BasePanel::ClosePanel();
  }
};

// A logic registering `Group`; its view's OK button sends the group's first button.
template <PanelBtnType Group>
class ProbeLogic : public BaseLogic {
 public:
  ProbeLogic() { ++probe.logicsMade; }
  void SetLogicBtnType() override { btnType = Group; }
  void OnHandleCallBack(PanelBtnType panelBtnType) override { probe.handled.push_back(panelBtnType); }
  void RegisterPanel() override {
    if (auto* view = dynamic_cast<ProbePanel*>(uiPanel.get())) {
      view->okValue = static_cast<PanelBtnType>(static_cast<int>(Group) + 1);
    }
  }
};

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override { StartOn(PAWBEAT_TEST_FIXTURES "/panels"); }
  void TearDown() override {
    GameReset::ResetAll();
    engine::Resources::SetRoot(previousRoot_);
    engine::Log::SetEcho(true);
  }

  // A clean game on the resources at `root`, with the probe classes registered for the fixture rows.
  void StartOn(const std::string& root) {
    GameReset::ResetAll();
    RegisterComponentTypes();
    engine::Log::SetEcho(false);
    engine::Screen::Reset();
    if (previousRoot_.empty()) previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(root);
    probe = ProbeCounts{};
    engine::Transform* ui = engine::GameObject::Create("UIRoot")->GetTransform();
    GameCommons::FirstLayer = MakeLayer(ui, "FirstLayer", 0);
    GameCommons::SecondLayer = MakeLayer(ui, "SecondLayer", 1);
    GameCommons::ThirdLayer = MakeLayer(ui, "ThirdLayer", 2);
    manager = UIPanelManager::Instance();
    PanelClasses::RegisterLogic<ProbeLogic<PanelBtnType::SettingPanel>>("SettingLogic");
    PanelClasses::RegisterLogic<ProbeLogic<PanelBtnType::DailyPanel>>("DailyLogic");
    PanelClasses::RegisterLogic<ProbeLogic<PanelBtnType::GradePanel>>("GradeLogic");
    PanelClasses::RegisterLogic<ProbeLogic<PanelBtnType::StorePanel>>("StoreLogic");
    PanelClasses::RegisterLogic<ProbeLogic<PanelBtnType::TipPanel>>("TipLogic");
    PanelClasses::RegisterLogic<ProbeLogic<PanelBtnType::LackGoldPanel>>("LackGoldLogic");
    for (const char* view : {"SettingPanel", "DailyPanel", "GradePanel", "SignPanel", "TipPanel", "LackGoldPanel"}) {
      PanelClasses::RegisterView<ProbePanel>(view);
    }
  }

  static engine::Transform* MakeLayer(engine::Transform* parent, const char* name, int order) {
    auto* canvas = engine::GameObject::Create(name, parent)->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(order);
    canvas->UpdateLayout(engine::Screen::Size());
    return canvas->GetTransform();
  }

  ProbePanel* View(PanelType type) const { return manager->GetView<ProbePanel>(type); }
  static int ObjectsUnderLayers() {
    return GameCommons::FirstLayer->ChildCount() + GameCommons::SecondLayer->ChildCount() +
           GameCommons::ThirdLayer->ChildCount();
  }
  // A tap at the centre of the reference screen, after the layers laid out their trees.
  static void TapCentre() {
    engine::UiSystem::Layout();
    engine::EventSystem::Main().Process(true, true, false, {360.0f, 780.0f});
    engine::EventSystem::Main().Process(false, false, true, {360.0f, 780.0f});
  }

  UIPanelManager* manager = nullptr;
  engine::LogCapture log;

 private:
  std::string previousRoot_;
};

}  // namespace pawbeat::testing
