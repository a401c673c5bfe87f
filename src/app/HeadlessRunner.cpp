#include <chrono>
#include <thread>

#include "app/GameStartup.h"
#include "app/Report.h"
#include "app/Runners.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/AppConstant.h"
#include "game/core/GameLoop.h"

namespace pawbeat::app {

int RunHeadless(const AppOptions& options) {
  const bool virtualClock = options.clock != "audio";
  engine::AudioSystem::Open(virtualClock ? engine::AudioOutput::Virtual : engine::AudioOutput::Device);
  // Advert loads, rewards and self-closing overlays follow the frames, so a run sees them at the same frames
  // every time. Set before the scene starts the SDKs.
  engine::SdkRuntime::UseManualClock();
  if (!StartGame(options, AppConstant::ResolutionWidth, AppConstant::ResolutionHeight)) {
    WriteReport(options.report, "load_failed");
    return 1;
  }
  std::unique_ptr<engine::RenderDevice> device = engine::CreateNullDevice();
  engine::SceneRenderer renderer(*device);
  engine::UiRenderer uiRenderer;
  const glm::ivec2 screen(AppConstant::ResolutionWidth, AppConstant::ResolutionHeight);

  const double frame = 1.0 / (options.fps > 0 ? options.fps : 60);
  const double seconds = options.seconds > 0 ? options.seconds : 10.0;
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  while (engine::Time::RealTime() < seconds) {
    double delta = frame;
    if (!virtualClock) {
      // Real time: pace the frames and measure what each one took.
      std::this_thread::sleep_until(last + std::chrono::duration<double>(frame));
      Clock::time_point now = Clock::now();
      delta = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    engine::SdkRuntime::Advance(delta);
    GameLoop::Step(delta);
    renderer.RenderFrame(screen);
    uiRenderer.Render(*device, screen);
  }
  WriteReport(options.report, "quit");
  return 0;
}

}  // namespace pawbeat::app
