#include <chrono>
#include <optional>
#include <thread>

#include "app/AutoplayBot.h"
#include "app/GameStartup.h"
#include "app/Report.h"
#include "app/RunSession.h"
#include "app/Runners.h"
#include "app/ScreenBot.h"
#include "app/ScreenStartup.h"
#include "app/UiScript.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Browser.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/storage/DurableWriter.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/AppConstant.h"
#include "game/core/GameInput.h"
#include "game/core/GameLoop.h"
#include "game/net/SongPackManager.h"

namespace pawbeat::app {
namespace {

// Without --seconds: an idle session stops after 10 s; a played run at its end, or after this long at most.
constexpr double kIdleSeconds = 10.0;
constexpr double kRunLimitSeconds = 1200.0;
constexpr int kPackWaitSeconds = 30;
// On the virtual clock a frame waits this long at most for local file reads, so they arrive at the same frame on
// every run however long the disk takes.
constexpr double kLocalReadWaitSeconds = 10.0;

// There is nobody to read a page without a display: an address that passed the checks is only named.
class HeadlessUrlOpener final : public engine::UrlOpener {
 public:
  bool Open(const std::string& address) override {
    engine::Log::Info("browser: headless, not opening " + address);
    return true;
  }
};

// The bot may be asked for a pack song that only the server's index lists: let the index arrive first (in real
// time, the network's), within the download time limit.
void WaitForSongPack() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kPackWaitSeconds);
  while (SongPackManager::Instance()->Fetching() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    GameLoop::Step(0.002, GameInput::Main());
  }
}

}  // namespace

int RunHeadless(const AppOptions& options) {
  const bool virtualClock = options.clock != "audio";
  engine::AudioSystem::Open(virtualClock ? engine::AudioOutput::Virtual : engine::AudioOutput::Device);
  // Advert loads, rewards and self-closing overlays follow the frames, so a run sees them at the same frames
  // every time. Set before the scene starts the SDKs.
  engine::SdkRuntime::UseManualClock();
  // Saves are spaced on the frames' time too, so the run makes the same writes every time.
  if (virtualClock) engine::DurableWriter::UseManualClock();
  engine::Browser::SetOpener(std::make_unique<HeadlessUrlOpener>());
  if (!StartGame(options, AppConstant::ResolutionWidth, AppConstant::ResolutionHeight)) {
    WriteReport(options.report, "load_failed");
    return 1;
  }
  std::unique_ptr<engine::RenderDevice> device = engine::CreateNullDevice();
  engine::SceneRenderer renderer(*device);
  engine::UiRenderer uiRenderer;
  const glm::ivec2 screen(AppConstant::ResolutionWidth, AppConstant::ResolutionHeight);

  // A script plays through the real screens; without one, autoplay stands in for them.
  std::optional<UiScript> script;
  if (!options.script.empty()) {
    script = UiScript::Load(options.script);
    if (!script) {
      WriteReport(options.report, "script_failed");
      StopGame();
      return 1;
    }
    StartScreens();
  }
  // With a script the bot answers the real screens; without one it plays a run through the stand-in.
  std::optional<ScreenBot> bot;
  if (!options.autoplay.empty() && script) {
    bot.emplace(options, *ParseAutoplay(options.autoplay));
    bot->Begin();
  }
  std::optional<RunSession> session;
  if (!options.autoplay.empty() && !script) {
    WaitForSongPack();
    session.emplace(options, *ParseAutoplay(options.autoplay));
    session->Begin();
  }

  const double frame = 1.0 / (options.fps > 0 ? options.fps : 60);
  const double seconds = options.seconds > 0 ? options.seconds : (session || script) ? kRunLimitSeconds : kIdleSeconds;
  // The bot's finger reaches the game through the same input the window fills from its events.
  engine::Input& input = GameInput::Main();
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  // The bot's run stops on the result screen once the script has nothing left to do there.
  auto scriptDone = [&] {
    if (!script->Done()) return false;
    return !bot || script->Quit() || script->Failed() || bot->AtResult();
  };
  while (engine::Time::RealTime() < seconds && !(session && session->Done()) && !(script && scriptDone())) {
    double delta = frame;
    if (virtualClock) engine::HttpClient::WaitForLocalReads(kLocalReadWaitSeconds);
    if (!virtualClock) {
      // Real time: pace the frames and measure what each one took.
      std::this_thread::sleep_until(last + std::chrono::duration<double>(frame));
      Clock::time_point now = Clock::now();
      delta = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    engine::SdkRuntime::Advance(delta);
    engine::DurableWriter::Advance(delta);
    input.BeginFrame();
    if (session) session->BeforeFrame(input, delta);
    if (script) script->BeforeFrame(input, delta);
    if (bot) bot->BeforeFrame(input, delta, *script);
    GameLoop::Step(delta, input);
    if (session) session->AfterFrame(delta);
    if (bot) bot->AfterFrame(delta);
    renderer.RenderFrame(screen);
    uiRenderer.Render(*device, screen);
    if (script) script->AfterRender({});
  }
  int code = 0;
  if (session) {
    nlohmann::ordered_json report = session->Report();
    code = report["result"] == "load_failed" ? 1 : 0;
    WriteRunReport(options.report, std::move(report));
  } else if (script) {
    code = script->Failed() ? 1 : 0;
    WriteRunReport(options.report, ScriptReport(script, bot));
  } else {
    WriteReport(options.report, "quit");
  }
  StopGame();
  return code;
}

}  // namespace pawbeat::app
