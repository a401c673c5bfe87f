// The run's lifecycle: preparing a song, start, pause, resume, death and revive, the passes of the daily
// challenge, the diamond run and the end; and the run's counters.

#include "game/gameplay/PlayerManager.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/config/SongListManager.h"
#include "game/core/Common.h"
#include "game/core/GameCommons.h"
#include "game/core/GameTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/PanelLinks.h"
#include "game/core/VibrateTool.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/ReachedZ.h"
#include "game/gameplay/TrackHooks.h"
#include "game/presentation/AudioManagerLinks.h"
#include "game/presentation/EffectManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"

namespace pawbeat {
namespace {

// Added to the track length, so the progress share stays under 1 until SongEnd reports the full
// bar: with a 120 s track, second 120 gives 120 / 120.8, about 0.993.
constexpr float kLengthPadding = 0.8f;
constexpr float kReadyCameraSpeed = 2.0f;
constexpr float kDiamondCameraSpeed = 6.0f;
constexpr int kSongReward = 100;
constexpr float kThreeStarShare = 1.0f;
constexpr float kTwoStarShare = 0.6f;
constexpr float kOneStarShare = 0.3f;

}  // namespace

void PlayerManager::Init() {
  blockManager = BlockManager::Instance();
  audioManager = AudioManager::Instance();
  cameraTrans = GameCommons::SceneCameraTrans;
  playerParentTrans = GameCommons::PlayerTrans();
  if (!playerParentTrans) engine::Log::Error("PlayerManager: the scene has no Game/Player, the ball cannot move");
  // GameReady puts the ball and the camera back to these world positions, so Init has to run
  // before anything moves them.
  if (cameraTrans) cameraOriginPos = cameraTrans->Position();
  if (playerParentTrans) playerOriginPos = playerParentTrans->Position();
  MessageManager::AddListener(MessageNames::OnHandleFlyState,
                              MessageManager::CallBack<>::FromCallable([this] { FlyCount = 1; }));
  // A new player starts with two extra lives. GameReady leaves FlyCount alone, so lives granted
  // before a run carry into it; GameRevive and GameEnd clear them.
  FlyCount = UserDataCtrl::Instance()->IsNewPlayer() ? 2 : 0;

  TrackHooks::OnHandleHit = [this](int num) { OnHandleHit(num); };
  TrackHooks::OnHandleBallPoint = [this](int num) { OnHandleBallPoint(num); };
  TrackHooks::OnHandleHitCake = [this](int num) { OnHandleHitCake(num); };
  TrackHooks::SongTime = [this] { return SongPosition(); };
  // Filled only when empty, so a hook installed earlier stays in force.
  if (!TrackHooks::DailyState) TrackHooks::DailyState = [] { return PanelLinks::DailyState; };
}

void PlayerManager::Dispose() {}

void PlayerManager::RegisterDelegate(OnHandleGameState callBack) {
  // An empty delegate is ignored and the earlier handler stays.
  if (callBack) handleGameState = callBack;
}

pawbeat::GameState PlayerManager::RunState() const {
  return GameCtrl::HasInstance() ? GameCtrl::Instance()->GameState() : GameState::None;
}

double PlayerManager::SongPosition() const { return audioManager ? audioManager->PlayingTime() : 0.0; }

void PlayerManager::ReportGameState(pawbeat::GameState state) {
  if (handleGameState) handleGameState(static_cast<int>(state));
}

void PlayerManager::CancelInvincible() {
  Timer::Cancel(invincibleTimer);
  invincibleTimer.reset();
  invincibleState = false;
  if (player) player->SetFlyEffect(false);
}

// --- preparing and starting ---

void PlayerManager::GameReady(int id, int /*scale*/, AudioLoadFail loadFail, bool endless) {
  IsEndless = endless;
  CancelInvincible();
  speedScale = 1.0f;
  moveScale = 20.0f;
  engine::TweenManager::Main().SetTimeScale(1.0f);
  // A movement of an earlier run must not carry the ball off.
  moveSequence.Kill();
  dieTween.Kill();
  if (playerParentTrans) engine::KillTweens(*playerParentTrans);
  audioManager->StopBGMusic();
  ToPalyMp3ID = id;
  // A track that cannot be built is a song that cannot be played: fail as a failed load does.
  if (!blockManager->LoadConfigByID(id)) {
    if (loadFail) loadFail();
    AudioManagerLinks::CallResetGameState();
    AudioManagerLinks::CallClosePanel(PanelType::LoadingPanel);
    return;
  }
  InitPlayer();

  itemBaseList.clear();
  const SongList* song = SongListManager::Instance()->GetSongByID(id);
  PlayingSongName = song ? song->name : std::string();
  PlayingTime = 0.0f;
  PlayingCake = 0;
  blockCheckIndex = 0;
  StarCount = 0;
  PlayingScore = 0;
  PlayingGoldNum = 0;
  ReviveCount = 0;
  cameraSpeed = kReadyCameraSpeed;
  songStarting = false;
  awaitedHop = nullptr;
  IsDied = false;
  EndlessTimes = 1;
  anchored = false;
  keySteering.Reset();

  if (playerParentTrans) playerParentTrans->SetPosition(playerOriginPos);
  if (cameraTrans) cameraTrans->SetPosition(cameraOriginPos);
  if (player) player->Reset();

  audioManager->LoadAudio(id, AudioManager::LoadSuccess::Bind<&PlayerManager::OnAudioLoad>(this), loadFail);
}

void PlayerManager::OnAudioLoad(int id) {
  if (id != ToPalyMp3ID) return;
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleCancle);
  if (!TrackHooks::IsDaily()) UserDataCtrl::Instance()->RecordeSongID(id);
  for (PanelType type :
       {PanelType::CelebratePanel, PanelType::SongPanel, PanelType::LoadingPanel, PanelType::TipPanel}) {
    PanelLinks::CallClosePanel(type);
  }
  curMP3Length = static_cast<float>(blockManager->TotalLength) + kLengthPadding;
  PanelLinks::CallOpenPanel(PanelType::GamePanel);
}

void PlayerManager::GameStart() {
  // A finger that went down while the run stood still anchors afresh, where the ball is now.
  anchored = false;
  keySteering.Reset();
  InitPlayer();
  if (!player || !playerParentTrans) return;
  player->playerTrans->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  player->PlayParticle(true);

  if (!IsDied) {
    // From the very start of the song, whatever an earlier run left on the source.
    audioManager->AudioEnd();
    audioManager->Play(speedScale);
    SongStarted();
    const double t = blockManager->GetDisTime(blockCheckIndex, IsEndless);
    if (t == -1.0) {
      SongEnd();
    } else {
      PlayerMove(t, 0.0f);
    }
    return;
  }

  // After a revive: the missed tile counts as landed and the run goes on from it.
  const int i = blockCheckIndex;
  const pawbeat::BlockType kind = blockManager->GetBlockType(i);
  Land();
  IsDied = false;
  if (IsLongKind(kind)) {
    GameResume();
    if (!moveSequence.IsActive()) {
      PlayerTranslation(blockManager->GetLongStartDisTime(i, IsEndless),
                        blockManager->GetBlockTime(i) - SongPosition());
    }
    return;
  }
  audioManager->Play(speedScale);
  const double beat = blockManager->GetBlockTime(i);
  blockCheckIndex = i + 1;
  const double t = blockManager->GetDisTime(i + 1, IsEndless);
  if (t != -1.0) {
    PlayerMove(t, beat - SongPosition());
  } else {
    SongEnd();
  }
}

void PlayerManager::SongEnd() {
  StarCount = 3;
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleProgress, kThreeStarShare);
  if (!IsEndless) {
    ReportGameState(GameState::GameDiamond);
    return;
  }
  EndlessTimes += 1;
  IsEndless = TrackHooks::IsDaily() && EndlessTimes != endTimes;
  speedScale = endlessScale * static_cast<float>(EndlessTimes - 1) + 1.0f;
  engine::TweenManager::Main().SetTimeScale(speedScale);
  audioManager->StopBGMusic();
  blockCheckIndex = 1;
  audioManager->Play(speedScale);
  SongStarted();
  // Tile 0 stands at the start of the song: the hop to tile 1 lasts its beat less the song already played.
  auto hop = [this] { PlayerMove(blockManager->GetDisTime(1, IsEndless), -SongPosition()); };
  if (!AwaitSong(hop)) hop();
}

// A device plays nothing for a while after a start (its first mix period and the output latency) and the
// song's clock holds at the start until the song is heard. A hop timed from that held clock would be short by
// the whole delay, and unlike later hops nothing corrects it on the way, so the first landing would come
// before its beat. The hop after a start therefore waits for the first frame in which the clock runs.
void PlayerManager::SongStarted() {
  songStarting = true;
  songStartPosition = SongPosition();
  awaitedHop = nullptr;
}

bool PlayerManager::AwaitSong(std::function<void()> then) {
  if (songStarting && audioManager->MusicPlaying() && SongPosition() <= songStartPosition) {
    awaitedHop = std::move(then);
    return true;
  }
  // Heard (or never to be: no music playing), the clock is what it is from here on.
  songStarting = false;
  return false;
}

// In the late step, after the tweens: a hop made here first moves in the next frame, as one made when a tween
// completes does.
void PlayerManager::RunAwaitedHop() {
  if (!awaitedHop) return;
  std::function<void()> hop = awaitedHop;
  if (AwaitSong(hop)) return;
  awaitedHop = nullptr;
  hop();
}

// --- pause, death, revive ---

void PlayerManager::GamePause() {
  PanelLinks::CallOpenPanel(PanelType::PausePanel);
  // Scale 0 holds the movement without killing it, so GameResume continues in mid-hop.
  moveSequence.SetTimeScale(0.0f);
  // The short fall and the invincibility wait too, or a pause could end the run or the extra life.
  dieTween.SetTimeScale(0.0f);
  Timer::Pause(invincibleTimer);
  audioManager->Pause();
}

void PlayerManager::GameResume() {
  anchored = false;
  keySteering.Reset();
  // The global time scale already is the speed scale: 1 here gives the product the music's pitch.
  moveSequence.SetTimeScale(1.0f);
  dieTween.SetTimeScale(1.0f);
  Timer::Resume(invincibleTimer);
  audioManager->Play(speedScale);
}

// The sequence is frozen and not killed, since GameStart may resume it after a revive.
void PlayerManager::GameDie() {
  moveSequence.SetTimeScale(0.0f);
  audioManager->Pause();
  BlockBase::HitCount = 0;
  if (player) {
    // The display layer is for the died panel; GameRevive puts the ball back on layer 0.
    GameTools::SetTransformLayer(player->playerTrans, kDisplayLayer);
    player->PlayAnimator("Cat_sad");
  }
  // Only z survives, so the ball stands centred at the distance it had reached. The camera's x is
  // cleared below to match.
  if (playerParentTrans) playerParentTrans->SetPosition({0.0f, 0.0f, playerParentTrans->Position().z});
  if (player) {
    player->playerTrans->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    player->playerTrans->SetLocalPosition(glm::vec3(0.0f));
  }
  if (cameraTrans) {
    const glm::vec3 rig = cameraTrans->Position();
    cameraTrans->SetPosition({0.0f, rig.y, rig.z});
  }
  PanelLinks::CallOpenPanel(PanelType::DiedPanel);
}

void PlayerManager::GameRevive() {
  // IsDied stays true through this method: GameStart reads it to take its revive branch, and
  // clears it there.
  FlyCount = 0;
  ReviveCount += 1;
  if (player) {
    GameTools::SetTransformLayer(player->playerTrans, 0);
    player->PlayerInit();
    player->SetPlayerColor(blockManager->ColorIndex);
  }
  blockManager->ResetBlockPos(blockCheckIndex);
  if (player) {
    const glm::vec3 local = player->playerTrans->LocalPosition();
    player->playerTrans->SetLocalPosition({0.0f, local.y, local.z});
  }
  // On a long tile the ball keeps the z it had reached, because GameStart carries the slide on
  // from there. For other kinds it is set on the missed tile.
  if (playerParentTrans && !IsLongKind(blockManager->GetBlockType(blockCheckIndex))) {
    playerParentTrans->SetPosition({0.0f, playerOriginPos.y, blockManager->GetBlockZValue(blockCheckIndex)});
  }
  if (cameraTrans) {
    const glm::vec3 rig = cameraTrans->Position();
    cameraTrans->SetPosition({0.0f, rig.y, rig.z});
  }
  UpdateBorderTrans();
  PanelLinks::CallOpenPanel(PanelType::GamePanel);
}

// --- the end of a song and of a run ---

void PlayerManager::GameDiamond() {
  if (!playerParentTrans) return;
  const glm::vec3 at = playerParentTrans->Position();
  playerParentTrans->SetPosition({at.x, 0.0f, at.z});
  PlayingGoldNum += kSongReward;
  UserDataCtrl::Instance()->UpdateGold(kSongReward);
  moveSequence.Kill();
  cameraSpeed = kDiamondCameraSpeed;
  if (player) player->PlayAnimator("Cat_end");
  // The diamonds are laid out during the run, a few tiles before its end.
  itemBaseList.clear();
  for (auto& item : blockManager->items) itemBaseList.push_back(item.get());

  const float speed = Common::OriginSpeed > 0.0f ? Common::OriginSpeed : 1.0f;
  moveSequence = engine::TweenManager::Main().NewSequence(playerParentTrans);
  moveSequence.Append(engine::TweenPositionZ(*playerParentTrans, at.z + kDiamondRunLength, kDiamondRunLength / speed)
                          .SetEase(engine::Ease::Linear));
  hasDiamondLastZ_ = false;
  moveSequence.OnUpdate([this] { CheckDiamod(); });
  moveSequence.OnComplete([this] { ReportGameState(GameState::GameEnd); });
}

void PlayerManager::CheckDiamod() {
  if (!player) return;
  const glm::vec3 ball = player->Pos();
  for (ItemBase* item : itemBaseList) {
    if (!item || item->IsChecked) continue;
    const glm::vec3 pos = item->ItemPos();
    if (ReachedZ(ball.z, diamondLastZ_, hasDiamondLastZ_, pos.z, Common::GoldNear) &&
        std::fabs(ball.x - pos.x) <= 0.5f) {
      PlayingGoldNum += 1;
      item->HitItem(true);
      EffectManager::Instance()->PlayEffect(EffectPoolType::CoinEffect, ball, 0.3f);
      MessageManager::BroadMessageIfHeard(MessageNames::OnHandlePlayDiamondAnimation);
      audioManager->PlayOneShot("diamond");
      VibrateTool::Instance()->StartVibrate(20);
    } else if (ball.z - pos.z > 2.0f) {
      item->HitItem(true);
    }
  }
  diamondLastZ_ = ball.z;
  hasDiamondLastZ_ = true;
}

void PlayerManager::GameEnd() {
  FlyCount = 0;
  CancelInvincible();
  // Speed and global time scale go back to 1 here as well, so the result screens do not run at the
  // pace of the last pass.
  speedScale = 1.0f;
  engine::TweenManager::Main().SetTimeScale(1.0f);
  if (playerParentTrans) engine::KillTweens(*playerParentTrans);
  moveSequence.Kill();
  dieTween.Kill();
  audioManager->SlowStop();
  blockManager->GameEnd();
  itemBaseList.clear();

  UserDataCtrl* user = UserDataCtrl::Instance();
  PanelLinks::CallClosePanel(PanelType::GamePanel);
  if (TrackHooks::IsDaily()) user->UpdateCakeNum(PlayingCake);
  // TotalGameNum is updated only after this test, so a player whose count is still 0 goes straight
  // to the result. Otherwise the ad's callback opens it.
  if (user->TotalGameNum() != 0) {
    AdManager::Instance()->ShowIniterstitialAd(OnHandleRewardCallBack::Bind<&PlayerManager::ShowResult>(this));
  } else {
    ShowResult();
  }
  user->UpdateTotalGameNum();
}

void PlayerManager::ShowResult() {
  PanelLinks::CallOpenPanel(PanelType::CelebratePanel);
  if (TrackHooks::IsDaily()) PanelLinks::CallOpenPanel(PanelType::DailyPanel);
}

// An empty load-failure callback is fine for GameReady, which tests it before calling. The restart
// is a plain run, not an endless one.
void PlayerManager::GameRestart() { GameReady(ToPalyMp3ID, 1, {}, false); }

// --- scoring ---

void PlayerManager::OnHandleHit(int num) {
  PlayingScore += num;
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleScore);
}

void PlayerManager::OnHandleBallPoint(int num) {
  PlayingScore += num;
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleScore);
}

void PlayerManager::OnHandleHitCake(int num) {
  PlayingCake += num;
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleCakeMessage, PlayingCake);
}

void PlayerManager::UpdateProgress() {
  if (!IsHoppingState(RunState()) || curMP3Length <= 0.0f) return;
  const float x = PlayingTime / curMP3Length;
  StarCount = x >= kTwoStarShare ? 2 : x >= kOneStarShare ? 1 : 0;
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleProgress, x);
}

}  // namespace pawbeat
