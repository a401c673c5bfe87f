#include <chrono>
#include <optional>

#include "app/AutoplayMode.h"
#include "app/FramePacer.h"
#include "app/GameFrame.h"
#include "app/GameStartup.h"
#include "app/Paths.h"
#include "app/Report.h"
#include "app/Runners.h"
#include "app/ScreenBot.h"
#include "app/ScreenStartup.h"
#include "app/UiScript.h"
#include "app/WindowGeometry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/UiAdOverlay.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/AppConstant.h"
#include "game/core/GameInput.h"
#include "game/core/GameLoop.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/PlayerSettings.h"

namespace pawbeat::app {
namespace {

// Set while the program loads: the start-up figure counts from here to the first drawn frame.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

int RunWindow(const AppOptions& options) {
  // The data folder first: the window and the audio output open as the player left them.
  UseFolders(options);
  std::unique_ptr<engine::Window> window = engine::CreateDesktopWindow(RememberedWindowOptions());
  if (!window) {
    engine::Log::Error("pawbeat: no display; run with --headless to play without a window");
    return 2;
  }
  engine::Screen::SetSize(GameRect(*window).size);
  engine::AudioSystem::UseDevice(PlayerSettings::AudioDevice());
  engine::AudioSystem::Open(engine::AudioOutput::Device);
  // Adverts are drawn on their own canvas above the game and wait for the player's close button.
  auto adOverlay = std::make_shared<engine::UiAdOverlay>();
  engine::AdMediation::Instance().SetOverlay(adOverlay);
  if (!StartGame(options, GameRect(*window).size.x, GameRect(*window).size.y)) return 1;
  std::optional<UiScript> script;
  if (!options.script.empty() && !(script = UiScript::Load(options.script))) {
    StopGame();
    return 1;
  }
  // The bot answers the screens through a script's finger: without a script, one with no steps of its own.
  if (!options.autoplay.empty() && !script) script.emplace(std::vector<ScriptStep>{}, "autoplay");
  StartScreens();
  std::optional<ScreenBot> bot;
  if (!options.autoplay.empty()) {
    bot.emplace(options, *ParseAutoplay(options.autoplay));
    bot->CloseAdvertsOf(adOverlay.get());
    bot->Begin();
  }

  std::unique_ptr<engine::RenderDevice> device = engine::CreateGlDevice();
  engine::SceneRenderer renderer(*device);
  engine::UiRenderer uiRenderer;
  engine::Input& input = GameInput::Main();
  bool screenshotTaken = false;
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  bool fullscreen = window->IsFullscreen();
  FramePacer pacer(FramePacer::CapFromSettings(window->RefreshRate()));
  engine::Log::Info(pacer.FramesPerSecond() > 0
                        ? "window: frames capped at " + std::to_string(pacer.FramesPerSecond()) + " a second"
                        : std::string("window: frames uncapped"));
  while (!window->CloseRequested()) {
    window->PollEvents(input);
    if (window->IsFullscreen() != fullscreen) {
      fullscreen = window->IsFullscreen();
      RememberWindow(*window);
    }
    if (HandleWindowKeys(input, adOverlay.get())) break;
    // The bot's run stops on the result screen once the script has nothing left to do there.
    if (script && script->Done() && (!bot || script->Quit() || script->Failed() || bot->AtResult())) break;
    Clock::time_point now = Clock::now();
    double delta = std::chrono::duration<double>(now - last).count();
    last = now;
    // The UI lays out for this frame's game rectangle, before the frame turns the pointer into widget events.
    const engine::ScreenRect game = GameRect(*window);
    engine::Screen::SetSize(game.size);
    adOverlay->Update();
    if (script) script->BeforeFrame(input, delta);
    if (bot) bot->BeforeFrame(input, delta, *script);
    GameLoop::Step(delta, input);
    if (bot) bot->AfterFrame(delta);

    renderer.RenderFrame(window->DrawableSize(), game, kBarColour);
    uiRenderer.Render(*device, game.size);
    if (!options.screenshot.empty() && !screenshotTaken && engine::Time::RealTime() >= options.screenshotAt) {
      screenshotTaken = device->SaveScreenshot(options.screenshot);
      if (!screenshotTaken) engine::Log::Error("pawbeat: cannot write the screenshot " + options.screenshot);
    }
    if (script) script->AfterRender([&](const std::string& file) { return device->SaveScreenshot(file); });
    window->SwapBuffers();
    // Without vsync the swap returns at once: sleep to the cap instead of spinning through frames, waking for a
    // landing due before the next slot so it is seen on its beat.
    pacer.Pace(PlayerManager::HasInstance() ? PlayerManager::Instance()->SecondsToLanding() : -1.0);
    if (engine::Time::FrameCount() == 1) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kProgramStart).count();
      engine::Log::Info("window: first frame shown " + std::to_string(ms) + " ms after start");
    }
    if (options.seconds > 0 && engine::Time::RealTime() >= options.seconds) break;
  }
  if (script) {
    WriteRunReport(options.report, ScriptReport(script, bot));
  } else {
    WriteReport(options.report, "quit");
  }
  RememberWindow(*window);
  const int code = script && script->Failed() ? 1 : 0;
  // The overlay's widgets go while the scene still stands.
  engine::AdMediation::Instance().SetOverlay(nullptr);
  StopGame();
  return code;
}

}  // namespace pawbeat::app
