// The home and in-game screen on a real run: the touch that starts it, the heads-up display following the run's
// messages, the gold of a pickup, the extra-life icons, the revive that waits for a touch, and buying a ball.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/sdk/SdkStandIns.h"
#include "engine/storage/DurableWriter.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "engine/ui/AtlasManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/config/PlayerInfoManager.h"
#include "game/core/GameCommons.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/run/DragHint.h"
#include "game/ui/screens/run/GamePanel.h"
#include "unit/game/gameplay/RunTestSupport.h"

namespace pawbeat {
namespace {

class GamePanelTest : public testing::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    AddGameAtlas();
    UIPanelManager::InstallLinks();
    // A returning player: every button of the screen is in play.
    UserDataCtrl* user = UserDataCtrl::Instance();
    user->UpdateNewPlayer();
    user->UpdateTotalGameNum();
    user->UpdateTotalGameNum();
    SetBeatMap(kSong, testing::PlainBeats(40, 0.5f));
    Ctrl()->GameReady(kSong, 1, {}, false);
    RunUntil([this] { return View() != nullptr && View()->IsShown(); }, 1.0f);
    ASSERT_NE(View(), nullptr);
  }

  // The packaged atlas is built from the sprite sources; an index of every source's name is enough here, and a
  // sprite the screen asks for without a source shows up as an error line.
  static void AddGameAtlas() {
    std::string index = R"({"width": 4, "height": 4, "sprites": [)";
    bool first = true;
    for (const auto& entry : std::filesystem::directory_iterator(PAWBEAT_SOURCE_ASSETS "/Sprites/Game")) {
      index += std::string(first ? "" : ",") + R"({"name": ")" + entry.path().stem().string() +
               R"(", "x": 0, "y": 0, "w": 4, "h": 4})";
      first = false;
    }
    index += "]}";
    std::string error;
    auto atlas = engine::SpriteAtlas::FromIndex("Game", engine::Texture::Solid(0xffffffffu, "Game"), index, error);
    ASSERT_NE(atlas, nullptr) << error;
    engine::AtlasManager::Main().Add(atlas);
  }

  GamePanel* View() const { return UIPanelManager::Instance()->GetView<GamePanel>(PanelType::GamePanel); }
  // A finger put down and lifted at a point of the reference screen, through the UI's event system.
  static void Touch(glm::vec2 at) {
    engine::UiSystem::Layout();
    engine::EventSystem::Main().Process(true, true, false, at);
    engine::EventSystem::Main().Process(false, false, true, at);
  }
  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) Frame();
  }
  std::vector<std::string> MissingSprites() const {
    std::vector<std::string> missing;
    for (const std::string& line : log.Errors()) {
      if (line.find("Sprite not found") != std::string::npos && line.find("atlas Game") != std::string::npos) {
        missing.push_back(line);
      }
    }
    return missing;
  }
};

TEST_F(GamePanelTest, TheStartAreaTouchFadesThePreRunGroupAndStartsTheRunOnce) {
  GamePanel* view = View();
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameReady);
  EXPECT_TRUE(view->startBtn->ActiveSelf());
  EXPECT_TRUE(view->anchorObj->ActiveSelf());
  EXPECT_FALSE(view->gameAnchor->ActiveSelf());
  EXPECT_EQ(view->songName->GetText(), Ball()->PlayingSongName);

  Touch({360.0f, 820.0f});  // the middle of the screen: the start area, clear of every button
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameRunning);
  EXPECT_FALSE(view->dragHint->Showing()) << "a returning player is not taught to drag";
  EXPECT_FALSE(view->startBtn->ActiveSelf());
  EXPECT_TRUE(view->gameAnchor->ActiveSelf());
  EXPECT_TRUE(view->movingState);

  // A second touch while the camera moves starts nothing again.
  view->OnHandleStart();
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameRunning);

  Frames(0.25f);
  EXPECT_GT(view->anchorGroup->Alpha(), 0.0f);
  EXPECT_LT(view->anchorGroup->Alpha(), 1.0f);
  Frames(0.4f);
  EXPECT_FALSE(view->anchorObj->ActiveSelf());  // faded out, its alpha put back for the next open
  EXPECT_FLOAT_EQ(view->anchorGroup->Alpha(), 1.0f);
  EXPECT_FALSE(view->movingState);
  EXPECT_EQ(MissingSprites(), std::vector<std::string>{});
}

// A new player: the first run teaches the drag.
class GamePanelFirstRunTest : public GamePanelTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    AddGameAtlas();
    UIPanelManager::InstallLinks();
    SetBeatMap(kSong, testing::PlainBeats(40, 0.5f));
    Ctrl()->GameReady(kSong, 1, {}, false);
    RunUntil([this] { return View() != nullptr && View()->IsShown(); }, 1.0f);
    ASSERT_NE(View(), nullptr);
  }
};

TEST_F(GamePanelFirstRunTest, TheDragHintShowsFromTheRunsStartUntilTheFirstSidewaysDrag) {
  GamePanel* view = View();
  ASSERT_TRUE(UserDataCtrl::Instance()->IsNewPlayer());
  engine::Transform* hint = view->gameAnchor->GetTransform()->Find("DragHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(view->dragHint->Showing());
  Touch({360.0f, 820.0f});
  EXPECT_TRUE(view->dragHint->Showing());
  EXPECT_TRUE(hint->GetGameObject()->ActiveInHierarchy());
  EXPECT_EQ(hint->Find("Label")->GetGameObject()->GetComponent<engine::Text>()->GetText(), "drag to steer");
  Frames(0.5f);
  EXPECT_TRUE(view->dragHint->Showing()) << "gone without a drag";

  // A finger put down and moved up the screen is no sideways drag; 3 % of the width to the side is.
  engine::Input finger;
  const auto move = [&](glm::vec2 at, bool down) {
    finger.BeginFrame();
    down ? finger.ContactDown(1, at) : finger.ContactMove(1, at);
    view->dragHint->Watch(finger);
  };
  move({360.0f, 400.0f}, true);
  move({370.0f, 700.0f}, false);
  EXPECT_TRUE(view->dragHint->Showing());
  move({360.0f + 0.03f * 720.0f + 11.0f, 700.0f}, false);
  EXPECT_FALSE(view->dragHint->Showing());
  EXPECT_FALSE(hint->GetGameObject()->ActiveSelf());
  // Learnt for good: the next start of a run (a revive) does not show it again.
  view->dragHint->Begin(true);
  EXPECT_FALSE(view->dragHint->Showing());
  EXPECT_EQ(MissingSprites(), std::vector<std::string>{});
}

// Keys, the d-pad (reported as the arrows) and the stick steer too, so each of them teaches it; the lesson is kept
// in the settings store, so a start that reads the store again from its file does not show it, while a store
// from before it was kept (no key) or a hand-broken value shows it once more.
TEST_F(GamePanelFirstRunTest, KeysAndTheStickTeachItTooAndTheLessonOutlivesTheSession) {
  const struct {
    const char* what;
    engine::Key key;
    int controllers;
    float stick;
    bool teaches;
  } cases[] = {
      {"the right arrow (or the d-pad)", engine::Key::Right, 0, 0.0f, true},
      {"A", engine::Key::A, 0, 0.0f, true},
      {"the stick out of its dead zone", engine::Key::Other, 1, -0.5f, true},
      {"the stick inside its dead zone", engine::Key::Other, 1, 0.15f, false},
      {"a stick value without a controller", engine::Key::Other, 0, 0.9f, false},
      {"the up arrow", engine::Key::Up, 0, 0.0f, false},
  };
  engine::GameObject* root = engine::GameObject::Create("Hint");
  for (const auto& c : cases) {
    engine::Preferences::DeleteKey("steeringTaught");
    DragHint hint(root);
    hint.Begin(true);
    ASSERT_TRUE(hint.Showing()) << c.what;
    engine::Input input;
    input.BeginFrame();
    if (c.key != engine::Key::Other) input.KeyDown(c.key);
    input.SetControllerCount(c.controllers);
    input.SetStickX(c.stick);
    hint.Watch(input);
    EXPECT_EQ(hint.Showing(), !c.teaches) << c.what;
    EXPECT_EQ(engine::Preferences::GetInt("steeringTaught", 0), c.teaches ? 1 : 0) << c.what;
  }

  // The next start: the store read again from its file.
  const auto nextStart = [root] {
    EXPECT_TRUE(engine::DurableWriter::Flush());
    engine::Preferences::Reset();
    DragHint hint(root);
    hint.Begin(true);
    return hint.Showing();
  };
  engine::Preferences::SetInt("steeringTaught", 1);
  EXPECT_FALSE(nextStart()) << "taught in an earlier session";
  engine::Preferences::DeleteKey("steeringTaught");
  EXPECT_TRUE(nextStart()) << "a store from before the lesson was kept";
  engine::Preferences::SetString("steeringTaught", "yes");
  engine::LogCapture log;
  EXPECT_TRUE(nextStart()) << "a broken value";
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"settings: \"steeringTaught\" is not a number from 0 to 1; using 0"});
}

TEST_F(GamePanelTest, TheRunsMessagesDriveScoreProgressStarsAndHitFeedback) {
  GamePanel* view = View();
  view->OnHandleStart();
  Frames(0.6f);
  // Held still, so that only these messages reach the screen.
  Ctrl()->UpdateGameState(GameState::GamePause);

  Ball()->PlayingScore = 42;
  MessageManager::BroadMessage(MessageNames::OnHandleHit, 3);
  EXPECT_EQ(view->scoreText->GetText(), "42");
  EXPECT_EQ(view->tipImage->GetSprite()->name, "perfect");
  EXPECT_TRUE(view->signObj->ActiveSelf());
  EXPECT_EQ(view->hitText->GetText(), "3");
  MessageManager::BroadMessage(MessageNames::OnHandleHit, 0);
  EXPECT_EQ(view->tipImage->GetSprite()->name, "great");
  EXPECT_FALSE(view->signObj->ActiveSelf());
  Frames(0.8f);
  EXPECT_FLOAT_EQ(view->tipGroup->Alpha(), 0.0f);  // the hit sprite fades after a moment

  // The ball's star count moves on: a star flies to its slot; the third shows the gold counter.
  for (int stars = 1; stars <= 3; ++stars) {
    SCOPED_TRACE(stars);
    Ball()->StarCount = stars;
    MessageManager::BroadMessage(MessageNames::OnHandleProgress, 0.3f * static_cast<float>(stars));
    EXPECT_FLOAT_EQ(view->progressImage->FillAmount(), 0.3f * static_cast<float>(stars));
    EXPECT_EQ(view->starCount, stars);
    Frames(0.8f);
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_EQ(view->starSlots[slot]->GetSprite()->name, slot < stars ? "star2" : "star1") << slot;
    }
    EXPECT_EQ(view->goldBG->ActiveSelf(), stars == 3);
  }
  // Endless passes draw crowns, then cups.
  Ball()->EndlessTimes = 2;
  view->SetStarCount(1);
  EXPECT_EQ(view->starSlots[0]->GetSprite()->name, "crown2");
  EXPECT_EQ(view->starSlots[1]->GetSprite()->name, "crown1");
  Ball()->EndlessTimes = 3;
  view->SetStarCount(3);
  EXPECT_EQ(view->starSlots[2]->GetSprite()->name, "cup2");
  EXPECT_EQ(MissingSprites(), std::vector<std::string>{});
}

// The "PERFECT" banner with its streak badge, in screen pixels, against the tiles the ball heads for next as the
// run's camera shows them: no tile of the next four lies under it.
TEST_F(GamePanelTest, ThePerfectBannerLeavesTheNextTilesInSight) {
  struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    void Add(glm::vec2 p) {
      min = glm::min(min, p);
      max = glm::max(max, p);
    }
    bool Overlaps(const Box& o) const {
      return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
  };
  GamePanel* view = View();
  view->OnHandleStart();
  Frames(2.0f);
  MessageManager::BroadMessage(MessageNames::OnHandleHit, 7);
  Frames(0.25f);  // the banner has shrunk back to its size
  ASSERT_TRUE(view->tipImage->GetGameObject()->ActiveInHierarchy());
  Box banner;
  for (engine::GameObject* part : {view->tipImage->GetGameObject(), view->signObj, view->hitText->GetGameObject()}) {
    for (const glm::vec3& c : part->GetComponent<engine::RectTransform>()->WorldCorners()) banner.Add(c);
  }
  engine::Camera* camera = GameCommons::PlayerCamera;
  ASSERT_NE(camera, nullptr);
  BlockManager* track = BlockManager::Instance();
  const float ballZ = Ball()->player->Pos().z;
  int ahead = 0;
  for (int i = 0; i < static_cast<int>(track->blocks.size()) && ahead < 4; ++i) {
    const glm::vec3 at = track->GetBlockPos(i);
    if (at.z <= ballZ + 0.5f) continue;
    ++ahead;
    Box tile;
    for (float dx : {-0.8f, 0.8f}) {
      for (float dz : {-0.8f, 0.8f}) {
        for (float y : {-0.1f, 0.15f}) tile.Add(glm::vec2(camera->WorldToScreenPoint(at + glm::vec3(dx, y, dz))));
      }
    }
    EXPECT_FALSE(banner.Overlaps(tile)) << "tile " << i << " at z " << at.z << " lies under the banner";
  }
  EXPECT_EQ(ahead, 4);
}

TEST_F(GamePanelTest, AFlyingDiamondCreditsOneGold) {
  GamePanel* view = View();
  view->OnHandleStart();
  const int before = UserDataCtrl::Instance()->GoldNum();
  MessageManager::BroadMessage(MessageNames::OnHandlePlayDiamondAnimation);
  EXPECT_EQ(UserDataCtrl::Instance()->GoldNum(), before + 1);
  EXPECT_EQ(view->goldNum->GetText(), std::to_string(before + 1));
}

TEST_F(GamePanelTest, ExtraLifeIconsFollowTheFlyCount) {
  GamePanel* view = View();
  ASSERT_EQ(view->flyIcons.size(), 3u);
  Ball()->FlyCount = 2;
  view->SetFlyCount();
  Frames(0.2f);
  EXPECT_TRUE(view->flyIcons[0]->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(view->flyIcons[1]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(view->flyIcons[2]->GetGameObject()->ActiveSelf());

  MessageManager::BroadMessage(MessageNames::OnHandleFlyCount, 2);  // the second life is used
  Frames(0.3f);
  EXPECT_FLOAT_EQ(view->flyIcons[1]->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(view->flyIcons[0]->Alpha(), 1.0f);
  MessageManager::BroadMessage(MessageNames::OnHandleFlyCount, 0);  // no life left: nothing to fade
  Frames(0.3f);
  EXPECT_FLOAT_EQ(view->flyIcons[0]->Alpha(), 1.0f);
}

TEST_F(GamePanelTest, AReviveReopensTheScreenAndWaitsForTheTouch) {
  GamePanel* view = View();
  view->OnHandleStart();
  Frames(2.0f);
  const float progress = view->progressImage->FillAmount();
  const int stars = view->starCount;
  ASSERT_GT(progress, 0.0f);

  Ctrl()->UpdateGameState(GameState::GameDie);
  // What the revive screen does on a revive: it closes, then the ball is placed back and this screen reopens.
  UIPanelManager::Instance()->ClosePanel(PanelType::DiedPanel);
  Ctrl()->UpdateGameState(GameState::GameRevive);
  Frames(1.0f);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameRevive);  // nothing moves until the touch
  EXPECT_TRUE(view->startBtn->ActiveSelf());
  EXPECT_FALSE(view->characterList->ActiveSelf());
  EXPECT_FALSE(view->closeBtn->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(view->reviveBtn->GetGameObject()->ActiveSelf());
  EXPECT_EQ(view->starCount, stars);  // stars and progress keep their values
  EXPECT_FLOAT_EQ(view->progressImage->FillAmount(), progress);

  Touch({360.0f, 820.0f});
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameRunning);
  EXPECT_FALSE(view->movingState);  // no camera move on a revive
}

TEST_F(GamePanelTest, BuyingABallWithGoldNeedsTheWholePrice) {
  GamePanel* view = View();
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int selected = user->PlayerID();
  constexpr int kBall = 1;  // 300 gold in the ball table
  ASSERT_FALSE(user->GainedPlayer(kBall));
  view->OnHandleItemClick(kBall);
  EXPECT_TRUE(view->useGoldBtn->GetGameObject()->ActiveSelf());
  EXPECT_EQ(view->costText->GetText(), "X300");

  user->UpdateGold(299 - user->GoldNum());
  view->OnHandleUseGoldBtn();
  EXPECT_EQ(user->GoldNum(), 299);  // short of one: the out-of-gold screen, nothing bought
  EXPECT_FALSE(user->GainedPlayer(kBall));
  EXPECT_EQ(user->PlayerID(), selected);

  user->UpdateGold(1);
  view->OnHandleUseGoldBtn();
  EXPECT_EQ(user->GoldNum(), 0);
  EXPECT_TRUE(user->GainedPlayer(kBall));
  EXPECT_EQ(user->PlayerID(), kBall);
  EXPECT_TRUE(view->usedBtn->ActiveSelf());
  EXPECT_FALSE(view->useGoldBtn->GetGameObject()->ActiveSelf());
}

// Gives one ball of the loaded table another lock type and cost, as a table row would.
void Relock(int id, const std::string& lockType, const std::string& cost) {
  PlayerInfoManager* balls = PlayerInfoManager::Instance();
  CsvTable<PlayerInfo> table;
  for (PlayerInfo info : balls->playerDic.Values()) {
    if (info.id == id) {
      info.lockType = lockType;
      info.cost = cost;
    }
    table.Add(info.id, info);
  }
  balls->playerDic = table;
  balls->ReadData = table.Values();
}

TEST_F(GamePanelTest, TheCarouselsButtonsFollowEveryLockTypeAsTheStoreReadsIt) {
  GamePanel* view = View();
  LogEventManager::Instance()->UserStateInfo = 2;  // the group that watches the table's count of videos
  Relock(5, "1_2", "800_3");                       // the shipped table has no "1_2" ball
  struct Case {
    int ball;
    const char* lockType;
    bool use, gold, video;
    float goldX, videoX;
    const char* cost;
    const char* counter;  // "" when hidden
  } cases[] = {
      {1, "1", false, true, false, 0.0f, 0.0f, "X300", ""},
      {2, "2", false, false, true, 0.0f, 0.0f, nullptr, "0/3"},
      {13, "1_1", false, false, true, 0.0f, 0.0f, nullptr, "0/2"},
      {5, "1_2", false, true, true, -150.0f, 150.0f, "X800", "0/3"},
      {16, "0", true, false, false, 0.0f, 0.0f, nullptr, ""},
      {3, "4", false, false, false, 0.0f, 0.0f, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lockType);
    ASSERT_EQ(PlayerInfoManager::Instance()->FindPlayer(c.ball)->lockType, c.lockType);
    view->OnHandleItemClick(12);  // a gold ball first: its buttons must not stay
    ASSERT_EQ(view->costText->GetText(), "X2000");
    view->OnHandleItemClick(c.ball);
    EXPECT_EQ(view->useBtn->GetGameObject()->ActiveSelf(), c.use);
    EXPECT_EQ(view->useGoldBtn->GetGameObject()->ActiveSelf(), c.gold);
    EXPECT_EQ(view->useADBtn->GetGameObject()->ActiveSelf(), c.video);
    if (c.gold) {
      EXPECT_EQ(view->useGoldBtn->GetTransform()->LocalPosition(), glm::vec3(c.goldX, -140.0f, 0.0f));
      EXPECT_EQ(view->costText->GetText(), c.cost);
    }
    if (c.video) {
      EXPECT_EQ(view->useADBtn->GetTransform()->LocalPosition(), glm::vec3(c.videoX, -140.0f, 0.0f));
      EXPECT_EQ(view->adTimesText->GetGameObject()->ActiveSelf() ? view->adTimesText->GetText() : "", c.counter);
    }
  }
  // Ball 13 is sold for its two videos, never for the gold its cost begins with.
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateGold(5000);
  view->OnHandleItemClick(13);
  view->OnHandleUseGoldBtn();
  EXPECT_FALSE(user->GainedPlayer(13));
  EXPECT_EQ(user->GoldNum(), 5000);
  EXPECT_EQ(log.Errors().back(), "GamePanel: ball 13 is not sold for gold");
}

// The carousel may preview a ball on offer on the tile; the run hops with the player's own, and so must the tile.
TEST_F(GamePanelTest, StartingFromAPreviewedBallRunsAndShowsThePlayersOwn) {
  GamePanel* view = View();
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int own = user->PlayerID();
  for (int previewed : {view->selectId, 13}) {  // the video ball the screen centred on, then one tapped
    SCOPED_TRACE(previewed);
    Ctrl()->GameReady(kSong, 1, {}, false);
    RunUntil([&] { return view->IsShown() && Ctrl()->GameState() == GameState::GameReady; }, 1.0f);
    view->OnHandleItemClick(previewed);
    ASSERT_NE(previewed, own);
    ASSERT_FALSE(user->GainedPlayer(previewed));
    ASSERT_EQ(Ball()->player->PlayerID, previewed) << "the tile previews the ball";

    Touch({360.0f, 820.0f});
    Frames(0.7f);
    EXPECT_EQ(Ctrl()->GameState(), GameState::GameRunning);
    EXPECT_EQ(view->selectId, own);
    EXPECT_EQ(Ball()->player->PlayerID, own);
    EXPECT_TRUE(user->GainedPlayer(Ball()->player->PlayerID));
  }
}

TEST_F(GamePanelTest, EachResetCentresOnTheNextVideoBall) {
  GamePanel* view = View();
  UserDataCtrl* user = UserDataCtrl::Instance();
  // Video balls "2" in table order: 2, 6, 10 ...; ball 3 before them is hidden, so ball 6 is the fifth shown.
  struct Case {
    std::vector<int> owned;
    int centred;
    float contentX;
  } cases[] = {{{}, 2, 0.0f}, {{2}, 6, -158.0f * 2}, {{2, 6}, 10, -158.0f * 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.centred);
    for (int id : c.owned) user->UpdatePlayerID(id);
    user->UpdatePlayerID(8);
    view->CenterItem();
    EXPECT_EQ(view->selectId, c.centred);
    EXPECT_FLOAT_EQ(view->contentTrans->AnchoredPosition().x, c.contentX);
    EXPECT_TRUE(view->useADBtn->GetGameObject()->ActiveSelf());
  }
}

TEST_F(GamePanelTest, DestroyingTheScreenTakesBackEveryListenerItAdded) {
  const std::string_view names[] = {MessageNames::OnHandleHit.name,
                                    MessageNames::OnHandleProgress.name,
                                    MessageNames::OnHandleScore.name,
                                    MessageNames::OnHandlePlayDiamondAnimation.name,
                                    MessageNames::OnHandleGameType.name,
                                    MessageNames::OnHandleClaimGold.name,
                                    MessageNames::OnHandleUpdatePlayerID.name,
                                    MessageNames::OnHandleFlyCount.name,
                                    MessageNames::OnHandleInvicibleProgress.name,
                                    MessageNames::OnHandleGoldMessage.name,
                                    MessageNames::OnHandleCakeMessage.name,
                                    MessageNames::OnHandleRefreshRedPoint.name,
                                    MessageNames::OnHandleSignMessage.name};
  std::vector<size_t> before;
  for (std::string_view name : names) before.push_back(MessageManager::ListenerCount(name));
  UIPanelManager::Instance()->DestroyPanel(PanelType::GamePanel);
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_GE(before[i], 1u);
    EXPECT_EQ(MessageManager::ListenerCount(names[i]), before[i] - 1);
  }
}

TEST_F(GamePanelTest, LevelBarShowsTheLevelsOfTheCurrentFive) {
  GamePanel* view = View();
  UserDataCtrl* user = UserDataCtrl::Instance();
  while (user->LVID() < 7) user->UpdateLevelID();
  ASSERT_EQ(user->LVID(), 7);
  view->RefreshLvProgress();
  ASSERT_EQ(view->lvTexts.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(view->lvTexts[i]->GetText(), std::to_string(6 + i));
    EXPECT_EQ(view->lvTexts[i]->Color(), i < 2 ? glm::vec4(1.0f) : view->lvColor) << i;
  }
  Frames(0.6f);
  EXPECT_FLOAT_EQ(view->lvProgressImage->FillAmount(), 0.4f);
}

TEST_F(GamePanelTest, PauseWorksOnlyOnAHoppingBall) {
  GamePanel* view = View();
  view->OnHandlePauseBtn();
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameReady);  // nothing to pause before the start
  view->OnHandleStart();
  Frames(0.6f);
  view->pauseBtn->Press();
  EXPECT_EQ(Ctrl()->GameState(), GameState::GamePause);
  EXPECT_TRUE(UIPanelManager::Instance()->IsPanelShown(PanelType::PausePanel));
}

TEST_F(GamePanelTest, CloseLeavesForTheSongListAndEndsTheDailyChallenge) {
  PanelLinks::DailyState = true;
  View()->closeBtn->Press();
  EXPECT_FALSE(UIPanelManager::Instance()->IsPanelShown(PanelType::GamePanel));
  EXPECT_FALSE(PanelLinks::DailyState);
}

// The same screen with the advert service on the SDK's manual clock: videos play out as the frames go by.
class GamePanelVideoTest : public GamePanelTest {
 protected:
  void SetUp() override {
    GamePanelTest::SetUp();
    engine::ResetSdkStandIns();
    engine::Settings::Set("ads.appId", "0123456789ABCDEF0123456789ABCDEF");
    engine::Settings::Set("ads.rewardId", "REWARD");
    engine::Settings::Set("ads.bannerId", "BANNER");
    engine::Settings::Set("ads.interstitialId", "INTER");
    engine::Settings::Set("ads.fill", "always");
    engine::SdkRuntime::UseManualClock();
    AdManager::Instance()->InitAds();
    Watch(8.0f);  // the rewarded unit loads
  }
  void TearDown() override {
    GamePanelTest::TearDown();
    engine::ResetSdkStandIns();
    engine::Settings::Reset();
    engine::Preferences::Reset();
  }
  void Watch(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
      engine::SdkRuntime::Advance(kFrame);
      Frame();
    }
  }
  int Tracked(const std::string& event) const {
    std::ifstream in(engine::PersistentFolder::Path() + "/events.jsonl");
    int count = 0;
    for (std::string line; std::getline(in, line);) {
      if (nlohmann::json::parse(line)["event"] == event) ++count;
    }
    return count;
  }
  // Videos for ball 2 (three in the ball table) until it is owned; the counter's text before each one.
  std::vector<std::string> UnlockBallTwo(int group) {
    LogEventManager::Instance()->UserStateInfo = group;
    GamePanel* view = View();
    std::vector<std::string> counters;
    for (int video = 0; video < 4 && !UserDataCtrl::Instance()->GainedPlayer(2); ++video) {
      view->OnHandleItemClick(2);
      EXPECT_TRUE(view->useADBtn->GetGameObject()->ActiveSelf());
      counters.push_back(view->adTimesText->GetGameObject()->ActiveSelf() ? view->adTimesText->GetText() : "");
      view->OnHandleUseADBtn();
      Watch(8.0f);
    }
    return counters;
  }
};

TEST_F(GamePanelVideoTest, ABallUnlocksAfterTheVideosItsTestGroupNeeds) {
  EXPECT_EQ(UnlockBallTwo(2), (std::vector<std::string>{"0/3", "1/3", "2/3"}));
  EXPECT_EQ(UserDataCtrl::Instance()->PlayerID(), 2);
  EXPECT_TRUE(View()->usedBtn->ActiveSelf());
  EXPECT_EQ(Tracked("unlock_skin"), 1);
}

TEST_F(GamePanelVideoTest, TheOneVideoGroupUnlocksAtOnceWithoutACounter) {
  EXPECT_EQ(UnlockBallTwo(1), std::vector<std::string>{""});
  EXPECT_EQ(UserDataCtrl::Instance()->PlayerID(), 2);
}

TEST_F(GamePanelVideoTest, AnExtraLifeForAVideoShowsItsIconAndTheBallCarriesIt) {
  GamePanel* view = View();
  ASSERT_TRUE(view->reviveBtn->GetGameObject()->ActiveSelf());
  view->OnHandleReviveBtn();
  Watch(2.0f);
  EXPECT_EQ(Ball()->FlyCount, 0);  // nothing before the video has been watched
  Watch(6.0f);
  EXPECT_EQ(Ball()->FlyCount, 1);
  EXPECT_FALSE(view->reviveBtn->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(view->flyIcons[0]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(view->flyIcons[1]->GetGameObject()->ActiveSelf());
}

TEST_F(GamePanelVideoTest, AReviveCountsAPlayAndATapButStartsNoNewLevel) {
  GamePanel* view = View();
  view->OnHandleStart();
  Watch(1.0f);
  EXPECT_EQ(Tracked("level_start"), 1);
  EXPECT_EQ(Tracked("tap_to_start"), 1);
  Ctrl()->UpdateGameState(GameState::GameDie);
  Ctrl()->UpdateGameState(GameState::GameRevive);
  Watch(0.5f);
  view->OnHandleStart();
  Watch(0.5f);
  EXPECT_EQ(Tracked("level_start"), 1);
  EXPECT_EQ(Tracked("tap_to_start"), 2);
  EXPECT_EQ(Tracked("enter_ingame"), 2);
}

}  // namespace
}  // namespace pawbeat
