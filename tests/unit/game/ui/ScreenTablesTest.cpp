// The screen tables over a tiny screen built in code: the widget table fills every member it finds and leaves a
// missing or mistyped one null after one line naming the screen; the button table wires handlers; the message
// table's listeners hear the bus while registered and are all gone after one RemoveAll.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/ui/EventCallBack.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/ScreenTables.h"
#include "unit/game/ui/PanelTestSupport.h"

namespace pawbeat::testing {
namespace {

struct TinyBase {
  engine::Button* okBtn = nullptr;
  int oks = 0;
  void OnOk() { ++oks; }
};

// A base class's members and handlers go into the tables as well as the screen's own.
struct TinyScreen : TinyBase {
  engine::GameObject* root = nullptr;
  engine::GameObject* quitObj = nullptr;  // a button given by its object
  engine::Text* title = nullptr;
  engine::RectTransform* bar = nullptr;
  engine::Transform* titlePlace = nullptr;
  engine::Button* homeBtn = nullptr;  // sends its value to the screen's logic
  engine::Image* missing = nullptr;
  engine::Image* notAnImage = nullptr;
  int quits = 0;
  std::vector<int> hits;
  int scores = 0;

  void OnQuit() { ++quits; }
  void OnHit(int count) { hits.push_back(count); }
  void OnScore() { ++scores; }
};

constexpr WidgetSlot<TinyScreen> kTinyWidgets[] = {
    {"Root", Into<&TinyScreen::root>},        {"Ok", Into<&TinyScreen::okBtn>},
    {"Quit", Into<&TinyScreen::quitObj>},     {"Title", Into<&TinyScreen::title>},
    {"Title", Into<&TinyScreen::bar>},        {"Gone", Into<&TinyScreen::missing>},
    {"Title", Into<&TinyScreen::notAnImage>}, {"Title", Into<&TinyScreen::titlePlace>},
    {"Home", Into<&TinyScreen::homeBtn>},
};
constexpr ButtonSlot<TinyScreen> kTinyButtons[] = {
    {Into<&TinyScreen::okBtn>, Call<&TinyScreen::OnOk>},
    {Into<&TinyScreen::quitObj>, Call<&TinyScreen::OnQuit>, Click::Silent},
    {Into<&TinyScreen::root>, Call<&TinyScreen::OnQuit>},  // no Button on it: nothing wired, nothing logged
    {Into<&TinyScreen::homeBtn>, PanelBtnType::CelebratePanel_HomeBtn},
};
constexpr MessageSlot<TinyScreen> kTinyMessages[] = {
    {MessageNames::OnHandleHit, Call<&TinyScreen::OnHit>},
    {MessageNames::OnHandleScore, Call<&TinyScreen::OnScore>},
};

class ScreenTablesTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::GameObject* object = engine::GameObject::Create("Tiny", GameCommons::FirstLayer);
    container = object->AddComponent<PanelContainer>();
    engine::GameObject* ok = engine::GameObject::Create("Ok", object->GetTransform());
    ok->AddComponent<engine::Button>();
    engine::GameObject* quit = engine::GameObject::Create("Quit", object->GetTransform());
    quit->AddComponent<engine::Button>();
    engine::GameObject* title = engine::GameObject::Create("Title", object->GetTransform());
    title->AddComponent<engine::RectTransform>();
    title->AddComponent<engine::Text>();
    engine::GameObject* home = engine::GameObject::Create("Home", object->GetTransform());
    home->AddComponent<engine::Button>();
    container->objDic = {{"Root", object}, {"Ok", ok}, {"Quit", quit}, {"Title", title}, {"Home", home}};
    log.Clear();
  }

  PanelContainer* container = nullptr;
  TinyScreen screen;
};

TEST_F(ScreenTablesTest, EveryWidgetFoundIsBoundAndEachMissingOneIsNullAfterOneLine) {
  BindWidgets(screen, container, "TinyPanel", kTinyWidgets);
  EXPECT_EQ(screen.root, container->objDic["Root"]);
  EXPECT_EQ(screen.okBtn, container->objDic["Ok"]->GetComponent<engine::Button>());
  EXPECT_EQ(screen.quitObj, container->objDic["Quit"]);
  EXPECT_EQ(screen.title, container->objDic["Title"]->GetComponent<engine::Text>());
  EXPECT_EQ(screen.bar, container->objDic["Title"]->GetComponent<engine::RectTransform>());
  EXPECT_EQ(screen.titlePlace, container->objDic["Title"]->GetTransform());
  EXPECT_EQ(screen.missing, nullptr);
  EXPECT_EQ(screen.notAnImage, nullptr);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"the obj is not in dic ->Gone (TinyPanel)",
                                                    "the objName :Title is not the type-> :Image (TinyPanel)"}));

  // A template without a container: every member null, one line for the whole screen.
  TinyScreen bare;
  bare.title = screen.title;
  log.Clear();
  BindWidgets(bare, nullptr, "TinyPanel", kTinyWidgets);
  EXPECT_EQ(bare.title, nullptr);
  EXPECT_EQ(bare.okBtn, nullptr);
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"TinyPanel: no PanelContainer on its template, so it has no widgets"});
}

TEST_F(ScreenTablesTest, EachButtonRunsItsHandlerOncePerPress) {
  BindWidgets(screen, container, "TinyPanel", kTinyWidgets);
  WireButtons(screen, kTinyButtons);
  ASSERT_TRUE(screen.okBtn->Press());
  ASSERT_TRUE(screen.quitObj->GetComponent<engine::Button>()->Press());
  ASSERT_TRUE(screen.quitObj->GetComponent<engine::Button>()->Press());
  EXPECT_EQ(screen.oks, 1);
  EXPECT_EQ(screen.quits, 2);

  // A value button reaches the logic registered for its group, with the value itself.
  std::vector<PanelBtnType> sent;
  EventCallBack::Instance()->RegisterEventCallBack(PanelBtnType::CelebratePanel,
                                                   [&sent](PanelBtnType value) { sent.push_back(value); });
  ASSERT_TRUE(screen.homeBtn->Press());
  EXPECT_EQ(sent, std::vector<PanelBtnType>{PanelBtnType::CelebratePanel_HomeBtn});
  EXPECT_EQ(screen.oks + screen.quits, 3);

  // Buttons the template lacks are skipped.
  TinyScreen bare;
  WireButtons(bare, kTinyButtons);
  EXPECT_EQ(bare.oks + bare.quits, 0);
}

TEST_F(ScreenTablesTest, MessagesReachTheScreenWhileListenedAndNoneAfterRemoval) {
  MessageSubscriptions subscriptions;
  ListenAll(screen, subscriptions, kTinyMessages);
  MessageManager::BroadMessage(MessageNames::OnHandleHit, 3);
  MessageManager::BroadMessage(MessageNames::OnHandleScore);
  EXPECT_EQ(screen.hits, std::vector<int>{3});
  EXPECT_EQ(screen.scores, 1);

  subscriptions.RemoveAll();
  EXPECT_EQ(MessageManager::ListenerCount(MessageNames::OnHandleHit), 0u);
  EXPECT_EQ(MessageManager::ListenerCount(MessageNames::OnHandleScore), 0u);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleHit, 4);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleScore);
  EXPECT_EQ(screen.hits, std::vector<int>{3});
  EXPECT_EQ(screen.scores, 1);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pawbeat::testing
