// The game on a web page: the window runner's frame, run by the browser once per display frame
// (emscripten_set_main_loop) instead of a loop of our own, which a page cannot have. Everything a frame needs
// lives in one heap object, since the browser calls back long after RunWindow returned.

#include <emscripten.h>

#include <chrono>
#include <memory>
#include <optional>

#include "app/AutoplayMode.h"
#include "app/GameFrame.h"
#include "app/GameStartup.h"
#include "app/Paths.h"
#include "app/Report.h"
#include "app/Runners.h"
#include "app/ScreenBot.h"
#include "app/ScreenStartup.h"
#include "app/UiScript.h"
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
#include "game/config/PanelType.h"
#include "game/core/AppConstant.h"
#include "game/core/GameInput.h"
#include "game/core/GameLoop.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat::app {
namespace {

const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// What the page's script (and its test) can read: window.pawbeat.
void Tell(const char* field, const std::string& json) {
  EM_ASM({ (window.pawbeat = window.pawbeat || {})[UTF8ToString($0)] = JSON.parse(UTF8ToString($1)); }, field,
         json.c_str());
}

struct Page {
  AppOptions options;
  std::unique_ptr<engine::Window> window;
  std::shared_ptr<engine::UiAdOverlay> adOverlay;
  std::optional<UiScript> script;
  std::optional<ScreenBot> bot;
  std::unique_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::SceneRenderer> renderer;
  engine::UiRenderer uiRenderer;
  double last = 0.0;
  bool reported = false;
  // "?tap-start": the bot waits until a real tap on the loading screen's START (the browser test's, or a
  // player's) has started the game, then plays from there.
  bool waitForTap = false;
  bool startOffered = false;
  bool resultTold = false;
};

bool PageHas(const char* parameter) {
  return EM_ASM_INT({ return new URLSearchParams(location.search).has(UTF8ToString($0)) ? 1 : 0; }, parameter) != 0;
}

// While the loading screen offers START, where it is on the page (CSS pixels from the top-left).
void OfferStart(Page& page, const engine::ScreenRect& game) {
  const std::optional<glm::vec2> centre = UiScript::WidgetCentre(PanelType::LoadingPanel, "StartBtn");
  if (!centre) {
    if (page.startOffered) page.waitForTap = false;  // pressed: the bot takes over
    return;
  }
  page.startOffered = true;
  const glm::vec2 drawable(page.window->DrawableSize());
  const glm::vec2 css(page.window->Size());
  const glm::vec2 pixels = *centre + glm::vec2(game.origin);
  const glm::vec2 at{pixels.x * css.x / drawable.x, (drawable.y - pixels.y) * css.y / drawable.y};
  Tell("startButton", "{\"x\":" + std::to_string(at.x) + ",\"y\":" + std::to_string(at.y) + "}");
}

void ReportRun(Page& page) {
  const nlohmann::ordered_json report = ScriptReport(page.script, page.bot);
  Tell("report", report.dump());
  engine::Log::Info("page: the bot's run is over: " + report.value("result", std::string("?")));
}

void Frame(void* arg) {
  Page& page = *static_cast<Page*>(arg);
  engine::Input& input = GameInput::Main();
  page.window->PollEvents(input);
  HandleWindowKeys(input);  // a page is not closed by the game: Esc on the home screen does nothing more
  const double now = emscripten_get_now() / 1000.0;
  // A hidden tab gets no frames: the first frame back must not be one long step.
  const double delta = page.last > 0.0 ? std::min(now - page.last, 0.25) : 1.0 / 60.0;
  page.last = now;
  const engine::ScreenRect game = GameRect(*page.window);
  engine::Screen::SetSize(game.size);
  page.adOverlay->Update();
  // The bot's run ends on the result screen; the page stays, showing it.
  const bool over = page.script && page.script->Done() &&
                    (!page.bot || page.script->Quit() || page.script->Failed() || page.bot->AtResult());
  if (over && !page.reported) {
    page.reported = true;
    ReportRun(page);
  }
  if (page.waitForTap) OfferStart(page, game);
  if (!over && !page.waitForTap) {
    if (page.script) page.script->BeforeFrame(input, delta);
    if (page.bot) page.bot->BeforeFrame(input, delta, *page.script);
  }
  GameLoop::Step(delta, input);
  if (page.bot && !over && !page.waitForTap) page.bot->AfterFrame(delta);
  if (page.bot && page.bot->AtResult() && !page.resultTold) {
    page.resultTold = true;
    Tell("resultShown", "true");
  }
  page.renderer->RenderFrame(page.window->DrawableSize(), game, kBarColour);
  page.uiRenderer.Render(*page.device, game.size);
  if (page.script) page.script->AfterRender([&](const std::string& file) { return page.device->SaveScreenshot(file); });
  if (engine::Time::FrameCount() == 1) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart).count();
    engine::Log::Info("window: first frame shown " + std::to_string(ms) + " ms after start");
    Tell("firstFrameMs", std::to_string(ms));
  }
  if ((engine::Time::FrameCount() & 31) == 0) Tell("frames", std::to_string(engine::Time::FrameCount()));
}

}  // namespace

int RunWindow(const AppOptions& options) {
  UseFolders(options);
  auto page = std::make_unique<Page>();
  page->options = options;
  page->window = engine::CreateDesktopWindow({});
  if (!page->window) {
    engine::Log::Error("pawbeat: this browser cannot draw the game (no WebGL 2)");
    Tell("failed", "\"no WebGL 2\"");
    return 2;
  }
  engine::Screen::SetSize(GameRect(*page->window).size);
  engine::AudioSystem::Open(engine::AudioOutput::Device);
  page->adOverlay = std::make_shared<engine::UiAdOverlay>();
  engine::AdMediation::Instance().SetOverlay(page->adOverlay);
  if (!StartGame(options, GameRect(*page->window).size.x, GameRect(*page->window).size.y)) {
    Tell("failed", "\"the game could not start\"");
    return 1;
  }
  if (!options.script.empty() && !(page->script = UiScript::Load(options.script))) {
    Tell("failed", "\"the script could not be read\"");
    return 1;
  }
  if (!options.autoplay.empty() && !page->script) page->script.emplace(std::vector<ScriptStep>{}, "autoplay");
  StartScreens();
  if (!options.autoplay.empty()) {
    page->bot.emplace(options, *ParseAutoplay(options.autoplay));
    page->bot->CloseAdvertsOf(page->adOverlay.get());
    page->bot->Begin();
    page->waitForTap = PageHas("tap-start");
  }
  page->device = engine::CreateGlDevice();
  page->renderer = std::make_unique<engine::SceneRenderer>(*page->device);
  {
    // What the saved progress says at start: after a reload, the last run's song and its best.
    UserDataCtrl* user = UserDataCtrl::Instance();
    const int song = user->LastSongID();
    nlohmann::ordered_json saved{{"last_song", song},
                                 {"stars", user->GetSongStar(song)},
                                 {"best_score", user->GetSongScore(song)},
                                 {"new_player", user->IsNewPlayer()}};
    Tell("saved", saved.dump());
  }
  Tell("audio", "\"" + engine::AudioSystem::Backend().Name() + "\"");
  Tell("started", "true");
  // The page lives as long as the tab: the game is never stopped, so the object is never freed.
  emscripten_set_main_loop_arg(Frame, page.release(), 0, EM_TRUE);
  return 0;
}

}  // namespace pawbeat::app
