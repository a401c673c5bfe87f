// Screens are made once from their configuration row and then only shown and hidden; higher layers cover lower
// ones; a button reaches the logic of its group; every failure is one log line and changes nothing.

#include <glm/vec3.hpp>

#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Common.h"
#include "game/core/GameLoop.h"
#include "game/core/PanelLinks.h"
#include "game/ui/EventCallBack.h"
#include "game/ui/UIPanelManager.h"
#include "unit/game/ui/PanelTestSupport.h"

namespace pawbeat {
namespace {

using testing::PanelTest;
using testing::probe;

// Four opens, one close and a second screen are traced through the probe's counters: logicsMade
// counts logic objects, awakened and opened count handler runs on one view. Awake must stay at 1
// while opened grows with each open.
TEST_F(PanelTest, OpenMakesTheScreenOnceThenOnlyShowsAndHidesIt) {
  manager->OpenPanel(PanelType::SettingPanel);
  ASSERT_NE(View(PanelType::SettingPanel), nullptr);
  testing::ProbePanel* view = View(PanelType::SettingPanel);
  engine::GameObject* object = view->panelObj;
  EXPECT_EQ(object->Name(), "Probe");
  EXPECT_EQ(object->GetTransform()->Parent(), GameCommons::FirstLayer);
  // Anchors from 0 to 1 on both axes tie the screen's edges to its layer, so it is stretched over
  // the whole parent whatever the template says.
  EXPECT_EQ(view->panelTrans->AnchorMin(), glm::vec2(0.0f));
  EXPECT_EQ(view->panelTrans->AnchorMax(), glm::vec2(1.0f));
  EXPECT_EQ(manager->GetLogic(PanelType::SettingPanel)->btnType, PanelBtnType::SettingPanel);
  EXPECT_EQ(view->awakened, 1);
  EXPECT_EQ(view->opened, 1);  // made screens open exactly once

  manager->OpenPanel(PanelType::SettingPanel);  // already shown: only the open handler again
  EXPECT_EQ(probe.logicsMade, 1);
  EXPECT_EQ(view->awakened, 1);
  EXPECT_EQ(view->opened, 2);
  // Still one child: the second open reused the object and did not instantiate the template again.
  EXPECT_EQ(GameCommons::FirstLayer->ChildCount(), 1);

  manager->ClosePanel(PanelType::SettingPanel);
  EXPECT_FALSE(object->ActiveSelf());
  // Closing both deactivates the object and moves it to HidePos, so a reopen has to undo both; the
  // origin check further down covers the second half.
  EXPECT_EQ(object->GetTransform()->LocalPosition(), Common::HidePos);
  EXPECT_FALSE(manager->IsPanelShown(PanelType::SettingPanel));

  // Another screen of the same layer opens above it; reopening brings the first back on top, at the origin.
  manager->OpenPanel(PanelType::DailyPanel);
  // Index 1, not 0: the closed SettingPanel keeps its place in the layer as child 0, since closing
  // hides the object without removing it.
  EXPECT_EQ(View(PanelType::DailyPanel)->panelObj->GetTransform()->GetSiblingIndex(), 1);
  manager->OpenPanel(PanelType::SettingPanel);
  EXPECT_TRUE(object->ActiveSelf());
  EXPECT_EQ(object->GetTransform()->LocalPosition(), glm::vec3(0.0f));
  // With two children, index 1 is the last sibling. SettingPanel went from 0 to 1, which pushed
  // DailyPanel down to 0.
  EXPECT_EQ(object->GetTransform()->GetSiblingIndex(), 1);
  EXPECT_EQ(probe.logicsMade, 2);
  // front() is evaluated only when the check fails, that is when the list has an entry, so it is
  // not called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(PanelTest, TheTopmostLayerTakesTheTapAndItsButtonReachesItsOwnLogic) {
  manager->OpenPanel(PanelType::SettingPanel);  // first layer
  manager->OpenPanel(PanelType::GradePanel);    // second layer, both buttons at the centre
  TapCentre();
  EXPECT_EQ(probe.handled, std::vector<PanelBtnType>{PanelBtnType::GradePanel_CloseBtn});

  // The backdrop of the covering screen swallows taps even beside its button.
  engine::UiSystem::Layout();
  // A tap takes two calls at the same point, first the press and then the release. The point
  // shares its x with the middle of a 720 wide canvas but lies far from the centre in y, which
  // puts it off both buttons.
  engine::EventSystem::Main().Process(true, true, false, {360.0f, 100.0f});
  engine::EventSystem::Main().Process(false, false, true, {360.0f, 100.0f});
  // The 1 is the GradePanel tap from before; a second entry would mean this tap got through to a
  // button.
  EXPECT_EQ(probe.handled.size(), 1u);

  manager->ClosePanel(PanelType::GradePanel);
  TapCentre();
  EXPECT_EQ(probe.handled.back(), PanelBtnType::SettingPanel_CloseBtn);
}

// The callbacks store a label (300 or 2500) with the button they were given, so each entry shows
// both which group was chosen and that the exact button, not its group, was passed on.
TEST_F(PanelTest, ButtonsAreRoutedByTheirGroup) {
  EventCallBack* registry = EventCallBack::Instance();
  std::vector<std::pair<int, PanelBtnType>> calls;
  ASSERT_TRUE(registry->RegisterEventCallBack(PanelBtnType::CelebratePanel,
                                              [&](PanelBtnType t) { calls.emplace_back(300, t); }));
  ASSERT_TRUE(registry->RegisterEventCallBack(PanelBtnType::DailyAccountPanel,
                                              [&](PanelBtnType t) { calls.emplace_back(2500, t); }));
  registry->OnHandleBtnClick(PanelBtnType::CelebratePanel_NextBtn);
  // Routing works on the number and needs no named enumerator: 2550 lands in the group of
  // DailyAccountPanel and arrives as 2550.
  registry->OnHandleBtnClick(static_cast<PanelBtnType>(2550));
  EXPECT_EQ(calls, (std::vector<std::pair<int, PanelBtnType>>{{300, PanelBtnType::CelebratePanel_NextBtn},
                                                              {2500, static_cast<PanelBtnType>(2550)}}));
  EXPECT_EQ(registry->GetPanelBtnType(PanelBtnType::CelebratePanel_HomeBtn), PanelBtnType::CelebratePanel);
  // The prefixes differ (DiePanel and DiedPanel), yet the two belong together: the value decides
  // the group, not the spelling.
  EXPECT_TRUE(EventCallBack::IsSameType(PanelBtnType::DiePanel_VIPBtn, PanelBtnType::DiedPanel));
  EXPECT_FALSE(EventCallBack::IsSameType(PanelBtnType::DiedPanel, PanelBtnType::GradePanel));

  struct Case {
    std::function<void()> act;
    const char* line;
  };
  // The expected lines are compared whole. The button or panel name follows the message without a
  // space, and the None case has no name after it.
  for (const Case& c : {
           Case{[&] { registry->OnHandleBtnClick(PanelBtnType::LackPanel_Claim); },
                "the panelBtnType is noneLackPanel_Claim"},
           Case{[&] { registry->RegisterEventCallBack(PanelBtnType::None, [](PanelBtnType) {}); },
                "the panelBtnType is none"},
           Case{[&] { registry->RegisterEventCallBack(PanelBtnType::CelebratePanel, [](PanelBtnType) {}); },
                "the panel type is already existCelebratePanel"},
       }) {
    // Clearing before each act leaves just this case's output, so the comparison also fails on a
    // second error line.
    log.Clear();
    c.act();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
  }
  registry->OnHandleBtnClick(PanelBtnType::CelebratePanel_ReturnBtn);  // the first registration was kept
  EXPECT_EQ(calls.back(), (std::pair<int, PanelBtnType>{300, PanelBtnType::CelebratePanel_ReturnBtn}));

  registry->RemoveEventCallBack(PanelBtnType::CelebratePanel);
  log.Clear();
  registry->OnHandleBtnClick(PanelBtnType::CelebratePanel_ReturnBtn);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"the panelBtnType is noneCelebratePanel_ReturnBtn"});
  // Registering works again because the removal freed the group. A null callback is accepted as an
  // entry, which differs from having no entry: a click then logs nothing instead of an error.
  ASSERT_TRUE(registry->RegisterEventCallBack(PanelBtnType::CelebratePanel, nullptr));
  log.Clear();
  registry->OnHandleBtnClick(PanelBtnType::CelebratePanel_ReturnBtn);  // an entry without a callback is ignored
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PanelTest, AScreenWhoseGroupWasTakenLeavesTheOwnerRegisteredWhenDestroyed) {
  manager->OpenPanel(PanelType::SettingPanel);
  log.Clear();
  manager->OpenPanel(PanelType::SignPanel);  // the same logic class: its group is refused
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"the panel type is already existSettingPanel"});
  // SignPanel's logic carries the SettingPanel group without owning it. Its teardown must not
  // remove that registration, or the click below would find no callback and SettingPanel's button
  // would go dead.
  manager->DestroyPanel(PanelType::SignPanel);
  EventCallBack::Instance()->OnHandleBtnClick(PanelBtnType::SettingPanel_CloseBtn);
  EXPECT_EQ(probe.handled, std::vector<PanelBtnType>{PanelBtnType::SettingPanel_CloseBtn});
}

TEST_F(PanelTest, FailuresLogTheirLineAndLeaveNothingBehind) {
  struct Case {
    PanelType type;
    std::vector<std::string> errors;
    bool logicCached;  // a logic whose view failed stays cached, without a view
  };
  const std::string noLogic = "the logicType is null or is not the subClass of baselogic";
  PanelClasses::RegisterView("StorePanel", nullptr);  // the store's logic without its view class
  // The cases run in the order in which an open can fail: no configuration row, no usable logic
  // class, no view class, no template, no layer root. From the view class on, the logic has
  // already been cached, hence the true flags. The value 42 has no name, so its text is the number
  // itself.
  for (const Case& c : {
           Case{PanelType::NovicePanel, {"the config is not in dic", "the panel type is not existNovicePanel"}, false},
           Case{PanelType::ADPanel, {"the config is not in dic", "the panel type is not existADPanel"}, false},
           Case{static_cast<PanelType>(42), {"the config is not in dic", "the panel type is not exist42"}, false},
           Case{PanelType::RewardPanel, {noLogic}, false},        // logic class not built
           Case{PanelType::DailyAccountPanel, {noLogic}, false},  // names a view class, not a logic
           Case{PanelType::StorePanel,
                {"the panelType is null or the panelType is subClass of BasePanelStorePanel"},
                true},
           Case{PanelType::TipPanel,
                {"scene: template Panel/NoSuchTemplate: file not found (" PAWBEAT_TEST_FIXTURES
                 "/panels/Panel/NoSuchTemplate.json)",
                 "the path obj is null, check the pathPanel/NoSuchTemplate", "the panel is nullTipPanel"},
                true},
           Case{PanelType::LackGoldPanel, {"the panel is nullLackGoldPanel"}, true},  // layer 7 has no root
       }) {
    const std::string name = PanelTypeText(c.type);
    // The second attempt shows what the first left behind. RewardPanel logs its line both times
    // because nothing was cached; StorePanel logs on attempt 0 and expects an empty list on
    // attempt 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
      log.Clear();
      manager->OpenPanel(c.type);
      // Uncached failures log again each time; a cached logic without a view is reopened silently.
      EXPECT_EQ(log.Errors(), attempt == 1 && c.logicCached ? std::vector<std::string>{} : c.errors) << name;
    }
    EXPECT_EQ(manager->GetLogic(c.type) != nullptr, c.logicCached) << name;
    EXPECT_FALSE(manager->IsPanelShown(c.type)) << name;
    // Closing a screen that failed to open has to be harmless with and without a cached logic; the
    // log is not checked here.
    manager->ClosePanel(c.type);
  }
  EXPECT_EQ(ObjectsUnderLayers(), 0);

  log.Clear();
  // Closing or destroying a screen that was not opened counts as normal: one info line per call
  // and no error.
  manager->ClosePanel(PanelType::LoadingPanel);
  manager->DestroyPanel(PanelType::LoadingPanel);
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(log.Infos(), (std::vector<std::string>{"the Panel type is not in dicLoadingPanel",
                                                   "the Panel type is not in dicLoadingPanel"}));
}

TEST_F(PanelTest, DestroyedScreensGoDarkAtOnceAndAreMadeAgainOnTheNextOpen) {
  manager->OpenPanel(PanelType::SettingPanel);
  manager->OpenPanel(PanelType::GradePanel);
  // The raw pointer is kept to look at the object during the delay after DestroyPanel. It must not
  // be used once the steps below have passed 0.3 s.
  engine::GameObject* first = View(PanelType::SettingPanel)->panelObj;
  manager->DestroyPanel(PanelType::SettingPanel);
  EXPECT_FALSE(first->ActiveSelf());  // no taps reach it during its last 0.3 s
  // The group is unregistered at once, while the object still waits for its removal, so even a
  // direct click finds no logic.
  EventCallBack::Instance()->OnHandleBtnClick(PanelBtnType::SettingPanel_CloseBtn);
  EXPECT_TRUE(probe.handled.empty());
  GameLoop::Step(0.2);
  // At 0.2 s the object is still a child, at 0.4 s it is gone. GradePanel sits in the second layer
  // and does not count here.
  EXPECT_EQ(GameCommons::FirstLayer->ChildCount(), 1);
  GameLoop::Step(0.2);
  EXPECT_EQ(GameCommons::FirstLayer->ChildCount(), 0);
  manager->OpenPanel(PanelType::SettingPanel);
  // Three logics: SettingPanel, GradePanel, and SettingPanel again, since destroying dropped the
  // first one instead of caching it.
  EXPECT_EQ(probe.logicsMade, 3);
  EXPECT_TRUE(manager->IsPanelShown(PanelType::SettingPanel));

  manager->Dispose();
  EXPECT_TRUE(manager->panelDic.empty());
  EXPECT_TRUE(EventCallBack::Instance()->btnCallBackDic.empty());
  manager->OpenPanel(PanelType::GradePanel);  // the definitions come back after a dispose
  EXPECT_TRUE(manager->IsPanelShown(PanelType::GradePanel));
}

TEST_F(PanelTest, AScreenOutlivesTheObjectsOfAnEmptiedScene) {
  manager->OpenPanel(PanelType::SettingPanel);
  engine::Scene::ResetActive();
  // The view survives the scene reset, and its panelObj reads as null instead of dangling. Open,
  // close and destroy must all cope with that, and destroy must still take the entry out of
  // panelDic.
  EXPECT_EQ(View(PanelType::SettingPanel)->panelObj, nullptr);
  manager->OpenPanel(PanelType::SettingPanel);
  manager->ClosePanel(PanelType::SettingPanel);
  manager->DestroyPanel(PanelType::SettingPanel);
  EXPECT_TRUE(manager->panelDic.empty());
}

TEST_F(PanelTest, TheRunReachesTheScreensOnceTheLinksAreInstalled) {
  PanelLinks::CallOpenPanel(PanelType::SettingPanel);  // not installed: only logged
  EXPECT_EQ(manager->GetLogic(PanelType::SettingPanel), nullptr);
  UIPanelManager::InstallLinks();
  PanelLinks::CallOpenPanel(PanelType::SettingPanel);
  EXPECT_TRUE(manager->IsPanelShown(PanelType::SettingPanel));
  PanelLinks::CallClosePanel(PanelType::SettingPanel);
  EXPECT_FALSE(manager->IsPanelShown(PanelType::SettingPanel));
  // A close through the link hides the screen but keeps its logic, just as a direct ClosePanel
  // does.
  EXPECT_NE(manager->GetLogic(PanelType::SettingPanel), nullptr);
}

TEST_F(PanelTest, AContainerKeepsTheFirstOfTwoNamesAndChecksTypes) {
  engine::GameObject* root = engine::Templates::Instantiate("Panel/Twice");
  ASSERT_NE(root, nullptr);
  // Instantiating reports the entry whose path leads nowhere. The doubled name is reported later,
  // by PackDic.
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"ui: PanelContainer on Twice(Clone): no object at \"Nowhere/Here\" for Lost"});
  auto* container = root->GetComponent<PanelContainer>();
  log.Clear();
  container->PackDic();
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"the itemName is already Exist->Btn"});
  // One name serves several types: Btn gives its GameObject or a component on it, here the Button.
  EXPECT_EQ(container->Get<engine::GameObject>("Btn")->Name(), "First");
  EXPECT_NE(container->Get<engine::Button>("Btn"), nullptr);

  struct Case {
    std::function<bool()> get;
    const char* line;
  };
  // Each failed lookup returns null and logs one line. Lost reads the same as an unknown name,
  // because an entry without an object is not in the dictionary.
  for (const Case& c : {
           Case{[&] { return container->Get<engine::RectTransform>("Nope") == nullptr; },
                "the obj is not in dic ->Nope"},
           Case{[&] { return container->Get<engine::GameObject>("Lost") == nullptr; }, "the obj is not in dic ->Lost"},
           Case{[&] { return container->Get<engine::Canvas>("Btn") == nullptr; },
                "the objName :Btn is not the type-> :Canvas"},
       }) {
    log.Clear();
    EXPECT_TRUE(c.get()) << c.line;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
  }
}

TEST_F(PanelTest, ThePackagedDefinitionsReportScreensNotBuiltAndTheFourWithoutClasses) {
  StartOn(PAWBEAT_SOURCE_ASSETS);
  // The game's own scene: its three layers are canvases drawn (and hit) in layer order.
  ASSERT_NE(engine::Templates::Instantiate("Scene/Game"), nullptr);
  // Instantiate adds "(Clone)" to the name. The rename comes before GameCommons::Init, which sets
  // the layer pointers checked below.
  engine::GameObject::Find("Game(Clone)")->SetName("Game");
  GameCommons::Init();
  // Starting at -1 lets the first layer have order 0; after that each must be strictly greater, so
  // two layers with equal order fail.
  int order = -1;
  for (engine::Transform* layer : {GameCommons::FirstLayer, GameCommons::SecondLayer, GameCommons::ThirdLayer}) {
    ASSERT_NE(layer, nullptr);
    auto* canvas = layer->GetGameObject()->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->SortingOrder(), order);
    order = canvas->SortingOrder();
  }
  const PanelConfigAsset* config = PanelConfigAsset::Instance();
  for (const auto& [type, name] : kPanelTypeNames) {
    if (type == PanelType::None) continue;
    // A missing dictionary and a missing row both give null, so the loop treats them alike.
    const PanelConfig* row = config->panelDic && config->panelDic->count(type) ? &config->panelDic->at(type) : nullptr;
    if (row && PanelClasses::HasLogic(row->LogicType)) continue;  // built: its own tests cover it
    log.Clear();
    manager->OpenPanel(type);
    const bool classless = type == PanelType::NovicePanel || type == PanelType::LackPanel ||
                           type == PanelType::LanguagePanel || type == PanelType::ADPanel;
    // This holds in both directions: a row added for one of the four fails here, and so does a row
    // lost for another screen.
    EXPECT_EQ(row == nullptr, classless) << name;
    // Only the last error is compared, as a type without a row logs two lines and the second one
    // names the type.
    EXPECT_EQ(log.Errors().back(), classless ? "the panel type is not exist" + std::string(name)
                                             : "the logicType is null or is not the subClass of baselogic")
        << name;
    EXPECT_EQ(manager->GetLogic(type), nullptr) << name;
  }
  EXPECT_EQ(ObjectsUnderLayers(), 0);
}

}  // namespace
}  // namespace pawbeat
