/*
 * Plays one song without its screens, answering the panels in the player's place. Begin picks the
 * song, installs the recorder, panel links and listeners, and readies the run. An opened start or
 * death panel then only leaves a pending answer, which ApplyPending turns into a state change from
 * the frame update. The celebrate panel stores the progress and marks the session done, and Report
 * joins the run's figures, the recorder's summary and that progress. The callbacks capture this,
 * so the session must outlive them.
 */
#include "app/RunSession.h"

#include "engine/base/Delegate.h"
#include "engine/base/Log.h"
#include "game/config/SongListManager.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat::app {
namespace {

const char* StateName(GameState state) {
  // Without a default label a compiler can warn about an unlisted state; a value outside the enum
  // reaches the return below.
  switch (state) {
    case GameState::None:
      return "None";
    case GameState::GameReady:
      return "GameReady";
    case GameState::GameStart:
      return "GameStart";
    case GameState::GameRunning:
      return "GameRunning";
    case GameState::GameEnd:
      return "GameEnd";
    case GameState::GamePause:
      return "GamePause";
    case GameState::GameDie:
      return "GameDie";
    case GameState::GameRevive:
      return "GameRevive";
    case GameState::GameResume:
      return "GameResume";
    case GameState::GameDiamond:
      return "GameDiamond";
    case GameState::GameRestart:
      return "GameRestart";
    case GameState::GameEndless:
      return "GameEndless";
  }
  return "unknown";
}

// The daily challenge's level decides the difficulty of its song.
std::string DailyDifficulty(int level) { return level <= 1 ? "" : level == 2 ? "hard" : "expert"; }

}  // namespace

RunSession::RunSession(const AppOptions& options, AutoplayMode mode) : options_(options), bot_(mode) {}

// As the daily screen does: today's song once chosen, else one of the level's difficulty, kept for the day.
int RunSession::ChooseDailySong() const {
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->RollDailyOver();  // yesterday's song is not today's
  // A song already chosen is returned as it is, so repeated calls on one day agree.
  if (user->DailySongID() > 0) return user->DailySongID();
  // The level sets the difficulty asked for: 2 gives "hard", 3 and above "expert".
  int id = SongListManager::Instance()->GetDailySongID(DailyDifficulty(user->DailyIndex()), user->LastSongID());
  // A failed pick is not stored, so a later call tries again.
  if (id > 0) user->UpdateDailySongId(id);
  return id;
}

void RunSession::Begin() {
  // A negative number means no song was given. A given song wins even in the daily challenge, then
  // comes the daily song, and last the song played last.
  songId_ = options_.song;
  if (options_.daily) {
    PanelLinks::DailyState = true;
    if (songId_ < 0) songId_ = ChooseDailySong();
  }
  if (songId_ < 0) songId_ = UserDataCtrl::Instance()->LastSongID();

  GameCtrl* game = GameCtrl::Instance();
  // The recorder, links and listeners all go in before GameReady at the end, so nothing the run
  // raises from there on is missed.
  recorder_.Install();
  // Registered after the run state machine, so an answer takes effect from the next frame's steering on.
  FrameUpdateManager::RegisterUpdate(FrameUpdateManager::Callback::FromCallable([this] { ApplyPending(); }));
  PanelLinks::OpenPanel = [this](PanelType type) { OnOpenPanel(type); };
  // There is no panel to close, but the link still gets a function that can be called.
  PanelLinks::ClosePanel = [](PanelType) {};
  // The in-game screen credits each diamond of the diamond run to the balance.
  MessageManager::AddListener(MessageNames::OnHandlePlayDiamondAnimation, MessageManager::CallBack<>::FromCallable([] {
                                UserDataCtrl::Instance()->UpdateGold(1);
                              }));
  // It also shows the perfect streak the tiles announce.
  MessageManager::AddListener(MessageNames::OnHandleHit, MessageManager::CallBack<int>::FromCallable([](int) {}));
  engine::Log::Info("headless: song " + std::to_string(songId_) + (options_.daily ? " (daily challenge)" : "") +
                    ", autoplay " + options_.autoplay + ", revive " + options_.revive);
  // A failed load only sets a flag here, which Report turns into "load_failed".
  game->GameReady(songId_, 1, AudioLoadFail::FromCallable([this] { loadFailed_ = true; }), options_.daily);
}

// Only notes the answer, because changing the state here would happen in the middle of the code
// that is opening the panel.
void RunSession::OnOpenPanel(PanelType type) {
  switch (type) {
    case PanelType::GamePanel:
      pending_ = Pending::Start;  // the player taps start on the next frame
      break;
    case PanelType::DiedPanel:
      // Any value other than "yes" gives up at the first death.
      pending_ = options_.revive == "yes" ? Pending::Revive : Pending::GiveUp;
      break;
    case PanelType::CelebratePanel:
      // The result is read at this moment, while PlayerManager still holds the run's stars and
      // score.
      RecordResult();
      done_ = true;
      break;
    default:
      break;
  }
}

void RunSession::GiveUp() {
  gaveUp_ = true;
  PlayerManager* run = PlayerManager::Instance();
  UserDataCtrl* user = UserDataCtrl::Instance();
  // A daily run updates only the game count here; stars and score are written for an ordinary run
  // alone.
  if (options_.daily) {
    user->UpdateTotalGameNum();
  } else {
    user->UpdateSongData(songId_, run->StarCount, run->PlayingScore);
  }
}

void RunSession::RecordResult() {
  PlayerManager* run = PlayerManager::Instance();
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateCelebrateCount();
  user->UpdateLevelID();
  if (!options_.daily) user->UpdateSongData(songId_, run->StarCount, run->PlayingScore);
  if (user->IsNewPlayer()) user->UpdateNewPlayer();
  const SongList* next = SongListManager::Instance()->GetNextSongByID(songId_);
  // Comes after UpdateSongData, so a third star earned in this very run already adds the next
  // song.
  if (next && user->GetSongStar(songId_) == 3) user->AddSongData(next->id);

  // Read back from the user data after the updates, so the report shows what is stored: a best
  // score of 900 can stand beside a run's score of 700.
  progress_ = nlohmann::ordered_json::object();
  progress_["stars"] = user->GetSongStar(songId_);
  progress_["best_score"] = user->GetSongScore(songId_);
  // -1 stands for no next song.
  progress_["next_song"] = next ? next->id : -1;
  progress_["next_unlocked"] = next != nullptr && user->GetSongLockType(next->id) == 1;
  progress_["gold_balance"] = user->GoldNum();
}

void RunSession::BeforeFrame(engine::Input& input, double deltaSeconds) { bot_.BeforeFrame(input, deltaSeconds); }

void RunSession::ApplyPending() {
  Pending action = pending_;
  // Cleared before acting, because a state change may open a panel and leave a new answer, which
  // clearing afterwards would lose.
  pending_ = Pending::None;
  GameCtrl* game = GameCtrl::Instance();
  switch (action) {
    case Pending::Start:
      game->UpdateGameState(GameState::GameRunning);
      break;
    case Pending::Revive:
      game->UpdateGameState(GameState::GameRevive);
      break;
    case Pending::GiveUp:
      // The run's stars and score are saved before GameEnd sets off whatever follows the end of a
      // run.
      GiveUp();
      game->UpdateGameState(GameState::GameEnd);
      break;
    case Pending::None:
      break;
  }
}

void RunSession::AfterFrame(double deltaSeconds) {
  recorder_.AfterFrame(deltaSeconds);
  bot_.AfterFrame(deltaSeconds);
}

nlohmann::ordered_json RunSession::Report() const {
  PlayerManager* run = PlayerManager::Instance();
  nlohmann::ordered_json out;
  out["song"] = songId_;
  out["song_name"] = run->PlayingSongName;
  out["autoplay"] = options_.autoplay;
  out["daily"] = options_.daily;
  // The order decides: a failed load comes first, then a session that never reached the celebrate
  // panel is "quit", and only a done one is told apart as "died" or "finished".
  out["result"] = loadFailed_ ? "load_failed" : !done_ ? "quit" : gaveUp_ ? "died" : "finished";
  out["final_state"] = StateName(GameCtrl::Instance()->GameState());
  out["score"] = run->PlayingScore;
  out["stars"] = run->StarCount;
  out["gold"] = run->PlayingGoldNum;
  out["cakes"] = run->PlayingCake;
  out["revives"] = run->ReviveCount;
  out["passes"] = run->EndlessTimes;
  // Adds the recorder's fields beside the ones above; a key present in both would take the
  // recorder's value. The frame rate is used for the nominal frame length.
  out.update(recorder_.Summary(options_.fps));
  // progress_ stays null until RecordResult has run; an empty object then keeps the field the same
  // type for readers.
  out["progress"] = progress_.is_null() ? nlohmann::ordered_json::object() : progress_;
  return out;
}

}  // namespace pawbeat::app
