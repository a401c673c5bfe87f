// The whole picture on a real context: the 3D demo scene with a UI overlay of labels with the game's symbol
// texts, a half-filled bar, a button and a missing sprite, drawn as the window draws a frame (scene, then
// canvases) and saved as a screenshot. Pointer presses go through the SDL event queue and the UI's frame step.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "render/DemoScene.h"
#include "render/RenderTestEnv.h"

namespace {

using namespace engine;

// A screen rectangle in pixels from the bottom-left.
struct PixelRect {
  glm::vec2 min, max;
  glm::vec2 At(float fx, float fy) const { return min + (max - min) * glm::vec2(fx, fy); }
  glm::vec2 Centre() const { return At(0.5f, 0.5f); }
};

class UiSceneRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rendertest::SharedWindow();
    device_ = rendertest::SharedDevice();
    ASSERT_NE(window_, nullptr) << "no window";
    Scene::ResetActive();
    RenderSettings::Reset();
    EventSystem::Main().Reset();
    previousRoot_ = Resources::Root();
    Resources::SetRoot(PAWBEAT_BUILT_ASSETS);
    AtlasManager::Main().Dispose();
    FontLibrary::Reset();
    Screen::SetSize(window_->DrawableSize());
  }
  void TearDown() override {
    EventSystem::Main().Reset();
    Scene::ResetActive();
    AtlasManager::Main().Dispose();
    FontLibrary::Reset();
    Resources::SetRoot(previousRoot_);
    Screen::Reset();
  }

  static RectTransform* Box(Transform* parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
    auto* rect = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    return rect;
  }
  static Text* Label(Transform* parent, const std::string& text, glm::vec2 centre, glm::vec2 size, int fontSize,
                     glm::vec4 colour) {
    Text* label = Box(parent, "Label", centre, size)->GetGameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(colour);
    return label;
  }
  // An overlay canvas's world units are screen pixels.
  static PixelRect OnScreen(const Component& widget) {
    const auto corners = widget.GetComponent<RectTransform>()->WorldCorners();
    return {glm::vec2(corners[0]), glm::vec2(corners[2])};
  }
  // The scene renderer, then every canvas over it: the window's drawing order.
  std::vector<uint8_t> DrawFrame(SceneRenderer& scene, UiRenderer& ui, glm::ivec2& size) {
    scene.RenderFrame(window_->DrawableSize());
    ui.Render(*device_, window_->DrawableSize());
    return device_->ReadBackBuffer(size);
  }
  static glm::ivec3 PixelAt(const std::vector<uint8_t>& pixels, glm::ivec2 size, glm::vec2 screen) {
    const int x = static_cast<int>(screen.x), y = size.y - 1 - static_cast<int>(screen.y);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * size.x + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Share of the rectangle's pixels that differ between two frames.
  static double ChangedShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, glm::ivec2 size,
                             const PixelRect& rect) {
    int changed = 0, total = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y) {
      for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
        ++total;
        if (PixelAt(a, size, glm::vec2(x, y)) != PixelAt(b, size, glm::vec2(x, y))) ++changed;
      }
    }
    return total ? static_cast<double>(changed) / total : 0.0;
  }
  // A left-button event at a screen pixel, through SDL's queue and the window's event translation.
  void PushMouse(Uint32 type, glm::vec2 pixel) {
    const glm::vec2 scale = glm::vec2(window_->Size()) / glm::vec2(window_->DrawableSize());
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<int>(pixel.x * scale.x);
    event.button.y = static_cast<int>((window_->DrawableSize().y - pixel.y) * scale.y);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void UiFrame(Input& input) {
    window_->PollEvents(input);
    UiSystem::Update(input, 1.0f / 60.0f, 0.0);
  }

  Window* window_ = nullptr;
  RenderDevice* device_ = nullptr;
  std::string previousRoot_;
};

TEST_F(UiSceneRenderTest, SceneWithUiOverlayShowsEveryPartAndButtonTakesOnlyItsOwnPresses) {
  LogCapture log;
  rendertest::DemoScene demo = rendertest::BuildDemoScene();

  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  Transform* root = canvas->GetTransform();
  const glm::vec4 ink(0.2f, 0.1f, 0.35f, 1.0f);
  Text* sad = Label(root, "(╥﹏╥)", {0, 640}, {600, 110}, 80, ink);
  Text* happy = Label(root, "(*^▽^*)", {0, 520}, {600, 110}, 80, ink);
  Text* cheer = Label(root, "Perfect！", {0, 400}, {600, 110}, 80, glm::vec4(1.0f));
  Image* bar = Box(root, "Progress", {0, -360}, {560, 48})->GetGameObject()->AddComponent<Image>();
  bar->SetSprite("Game", "bar");
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(FillMethod::Horizontal);
  bar->SetFillAmount(0.5f);
  Image* face = Box(root, "Button", {0, -540}, {360, 144})->GetGameObject()->AddComponent<Image>();
  face->SetSprite("Game", "button");
  auto* button = face->GetGameObject()->AddComponent<Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  Label(face->GetTransform(), "Play", {0, 4}, {300, 100}, 64, glm::vec4(1.0f));
  Image* missing = Box(root, "Missing", {260, -200}, {10, 10})->GetGameObject()->AddComponent<Image>();
  missing->SetSprite("Game", "no_such_sprite");
  missing->SetNativeSize();

  SceneRenderer scene(*device_);
  UiRenderer ui;
  UiSystem::Layout();
  glm::ivec2 size;
  const std::vector<uint8_t> withUi = DrawFrame(scene, ui, size);
  const std::string file = rendertest::OutputPath("render_ui_scene.png");
  ASSERT_TRUE(device_->SaveScreenshot(file));
  const FrameStats stats = device_->Stats();
  const int uiBatches = ui.BatchCount();
  window_->SwapBuffers();
  canvas->GetGameObject()->SetActive(false);
  const std::vector<uint8_t> sceneOnly = DrawFrame(scene, ui, size);
  canvas->GetGameObject()->SetActive(true);

  // The picture: portrait at the window's size, and full of colour.
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(glm::ivec2(w, h), window_->DrawableSize());
  EXPECT_GT(h, w);
  const size_t colours = rendertest::DistinctColours(data, static_cast<size_t>(w) * h);
  stbi_image_free(data);
  EXPECT_GT(colours, 500u);

  // Each label left glyphs in its rectangle (not a blank, and not a solid block either).
  for (Text* text : {sad, happy, cheer}) {
    const double share = ChangedShare(withUi, sceneOnly, size, OnScreen(*text));
    EXPECT_GT(share, 0.03) << text->GetText();
    EXPECT_LT(share, 0.6) << text->GetText();
  }
  // The bar is filled over its left half only; the button and the magenta stand-in are drawn.
  const PixelRect barRect = OnScreen(*bar);
  EXPECT_NE(PixelAt(withUi, size, barRect.At(0.25f, 0.5f)), PixelAt(sceneOnly, size, barRect.At(0.25f, 0.5f)));
  EXPECT_EQ(PixelAt(withUi, size, barRect.At(0.75f, 0.5f)), PixelAt(sceneOnly, size, barRect.At(0.75f, 0.5f)));
  const PixelRect buttonRect = OnScreen(*face);
  EXPECT_GT(ChangedShare(withUi, sceneOnly, size, buttonRect), 0.5);
  EXPECT_EQ(PixelAt(withUi, size, OnScreen(*missing).Centre()), glm::ivec3(255, 0, 255));
  // The cube whose shader does not exist is magenta too.
  const glm::vec2 cube(demo.camera->WorldToScreenPoint(demo.missing->GetTransform()->Position()));
  EXPECT_EQ(PixelAt(withUi, size, cube), glm::ivec3(255, 0, 255));
  // One line naming the missing sprite; the missing shader's line comes once per device, so only when no test
  // before this one drew it.
  std::vector<std::string> errors = log.Errors();
  std::erase(errors, "Shader not found: NoSuchShader");
  EXPECT_EQ(errors, std::vector<std::string>{"Sprite not found: no_such_sprite in atlas Game"});
  EXPECT_LE(log.Errors().size(), 2u);

  // A press on the button reaches it and its release clicks it; a press and release elsewhere do neither.
  Input input;
  UiFrame(input);  // whatever the window queued before
  PushMouse(SDL_MOUSEBUTTONDOWN, buttonRect.Centre());
  UiFrame(input);
  EXPECT_TRUE(input.PointerPressedThisFrame());
  EXPECT_TRUE(button->IsPressed());
  PushMouse(SDL_MOUSEBUTTONUP, buttonRect.Centre());
  UiFrame(input);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(clicks, 1);
  const glm::vec2 outside = buttonRect.At(0.5f, -0.5f);
  PushMouse(SDL_MOUSEBUTTONDOWN, outside);
  UiFrame(input);
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FALSE(button->IsPressed());
  PushMouse(SDL_MOUSEBUTTONUP, outside);
  UiFrame(input);
  EXPECT_EQ(clicks, 1);

  std::printf("scene with UI: %dx%d, %zu colours, %d draw calls (%d of them UI batches), %d triangles\n", w, h, colours,
              stats.drawCalls, uiBatches, stats.triangles);
}

TEST_F(UiSceneRenderTest, GlyphsAddedAfterAnUploadDrawAsOnAFreshPage) {
  // The page goes up whole once; glyphs placed later only send their rows. The label drawn then must look the
  // same as on a page uploaded in one piece with every glyph already on it.
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  Text* label = Label(canvas->GetTransform(), "Hop", {0, 0}, {700, 400}, 90, glm::vec4(1.0f));
  SceneRenderer scene(*device_);
  UiRenderer ui;
  UiSystem::Layout();
  glm::ivec2 size;
  DrawFrame(scene, ui, size);
  const TexturePtr page = label->MainTexture();
  EXPECT_EQ(page->Format(), TextureFormat::Alpha8);
  label->SetText("Hop\nWiggly kQ");
  UiSystem::Layout();
  const std::vector<uint8_t> updated = DrawFrame(scene, ui, size);
  EXPECT_EQ(label->MainTexture(), page);  // the same page, written in place

  FontLibrary::Reset();
  label->SetFont("");  // a fresh font, its page uploaded whole
  UiSystem::Layout();
  const std::vector<uint8_t> fresh = DrawFrame(scene, ui, size);
  EXPECT_NE(label->MainTexture(), page);
  const PixelRect rect = OnScreen(*label);
  EXPECT_EQ(ChangedShare(updated, fresh, size, rect), 0.0);
  canvas->GetGameObject()->SetActive(false);
  const std::vector<uint8_t> blank = DrawFrame(scene, ui, size);
  EXPECT_GT(ChangedShare(updated, blank, size, rect), 0.02);  // and the label has ink
}

}  // namespace
