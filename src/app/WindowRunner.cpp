#include <chrono>

#include "app/GameStartup.h"
#include "app/Report.h"
#include "app/Runners.h"
#include "app/ScreenStartup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/UiAdOverlay.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/GameInput.h"
#include "game/core/GameLoop.h"

namespace pawbeat::app {

int RunWindow(const AppOptions& options) {
  std::unique_ptr<engine::Window> window = engine::CreateDesktopWindow();
  if (!window) {
    engine::Log::Error("pawbeat: no display; run with --headless to play without a window");
    return 2;
  }
  engine::Screen::SetSize(window->DrawableSize());
  engine::AudioSystem::Open(engine::AudioOutput::Device);
  // Adverts are drawn on their own canvas above the game and wait for the player's close button.
  auto adOverlay = std::make_shared<engine::UiAdOverlay>();
  engine::AdMediation::Instance().SetOverlay(adOverlay);
  if (!StartGame(options, window->DrawableSize().x, window->DrawableSize().y)) return 1;
  StartScreens();

  std::unique_ptr<engine::RenderDevice> device = engine::CreateGlDevice();
  engine::SceneRenderer renderer(*device);
  engine::UiRenderer uiRenderer;
  engine::Input& input = GameInput::Main();
  bool screenshotTaken = false;
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  while (!window->CloseRequested()) {
    window->PollEvents(input);
    if (HandleWindowKeys(input)) break;
    Clock::time_point now = Clock::now();
    double delta = std::chrono::duration<double>(now - last).count();
    last = now;
    // The UI lays out for this frame's window size, before the frame turns the pointer into widget events.
    engine::Screen::SetSize(window->DrawableSize());
    adOverlay->Update();
    GameLoop::Step(delta, input);

    renderer.RenderFrame(window->DrawableSize());
    uiRenderer.Render(*device, window->DrawableSize());
    if (!options.screenshot.empty() && !screenshotTaken && engine::Time::RealTime() >= options.screenshotAt) {
      screenshotTaken = device->SaveScreenshot(options.screenshot);
      if (!screenshotTaken) engine::Log::Error("pawbeat: cannot write the screenshot " + options.screenshot);
    }
    window->SwapBuffers();
    if (options.seconds > 0 && engine::Time::RealTime() >= options.seconds) break;
  }
  WriteReport(options.report, "quit");
  // The overlay's widgets go while the scene still stands.
  engine::AdMediation::Instance().SetOverlay(nullptr);
  StopGame();
  return 0;
}

}  // namespace pawbeat::app
