// What the UI renderer sends to the device: canvases in sorting order, neighbours sharing a texture merged,
// fade groups and tints in the vertex colours, masks clipping geometry; scroll views and the frame meter ticking.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FPSMeter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

class UiRendererTest : public uitest::UiTest {
 protected:
  static SpritePtr SpriteOf(TexturePtr page, const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = std::move(page);
    sprite->pixelSize = {32, 32};
    return sprite;
  }
};

TEST_F(UiRendererTest, NeighboursSharingATextureDrawAsOneBatch) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  TexturePtr game = Texture::Solid(0x808080ffu, "Game"), song = Texture::Solid(0x404040ffu, "Song");
  for (int i = 0; i < 5; ++i)
    MakeBox(canvas, "G" + std::to_string(i), {i * 10.0f, 0}, {8, 8})->SetSprite(SpriteOf(game, "g"));
  MakeBox(canvas, "S", {0, 100}, {8, 8})->SetSprite(SpriteOf(song, "s"));
  Image* above = MakeBox(canvas, "G5", {0, 104}, {8, 8});  // half over S
  above->SetSprite(SpriteOf(game, "g"));
  const std::vector<UiBatch> batches = BuildCanvasBatches(*canvas);
  ASSERT_EQ(batches.size(), 3u);  // Game x5, Song, Game: order is kept where they overlap
  EXPECT_EQ(batches[0].texture, game);
  EXPECT_EQ(batches[0].mesh.TriangleCount(), 10);
  EXPECT_EQ(batches[1].texture, song);
  EXPECT_EQ(batches[2].texture, game);
  // Apart from S, G5 joins the first batch: nothing needs to be drawn between them.
  above->GetRectTransform()->SetAnchoredPosition({0, 200});
  const std::vector<UiBatch> merged = BuildCanvasBatches(*canvas);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].texture, game);
  EXPECT_EQ(merged[0].mesh.TriangleCount(), 12);
  EXPECT_EQ(merged[1].texture, song);
  above->GetRectTransform()->SetAnchoredPosition({0, 104});

  auto device = CreateNullDevice();
  UiRenderer renderer;
  device->BeginFrame({720, 1560});
  renderer.Render(*device, {720, 1560});
  EXPECT_EQ(renderer.BatchCount(), 3);
  EXPECT_EQ(device->Stats().views, 1);
}

TEST_F(UiRendererTest, RowsOfAtlasAndFontGraphicsBatchByLayerAndKeepWhatCoversWhat) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  TexturePtr atlas = Texture::Solid(0x808080ffu, "Game"), font = Texture::Solid(0xffffffffu, "Font");
  // Each row: a backdrop, a label on it, and a badge over the label; rows lie apart.
  for (int row = 0; row < 4; ++row) {
    const float y = row * 50.0f;
    Image* back = MakeBox(canvas, "Back", {0, y}, {200, 40});
    back->SetSprite(SpriteOf(atlas, "bar"));
    MakeBox(back, "Label", {0, 0}, {100, 30})->SetSprite(SpriteOf(font, "glyphs"));
    MakeBox(back, "Badge", {40, 0}, {20, 20})->SetSprite(SpriteOf(atlas, "badge"));
  }
  const std::vector<UiBatch> batches = BuildCanvasBatches(*canvas);
  ASSERT_EQ(batches.size(), 3u);  // backdrops, labels, badges: not twelve
  EXPECT_EQ(batches[0].texture, atlas);
  EXPECT_EQ(batches[1].texture, font);
  EXPECT_EQ(batches[2].texture, atlas);
  for (const UiBatch& batch : batches) EXPECT_EQ(batch.mesh.TriangleCount(), 8);
  // The badges (20 wide) are the batch drawn last, over the labels.
  const float width = batches[2].mesh.vertices[1].position.x - batches[2].mesh.vertices[0].position.x;
  EXPECT_FLOAT_EQ(width, 20.0f);
}

TEST_F(UiRendererTest, FadeGroupsAndTintsReachTheVertexColours) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  GameObject* group = GameObject::Create("Group", canvas->GetTransform());
  group->AddComponent<RectTransform>();
  auto* fade = group->AddComponent<CanvasGroup>();
  fade->SetAlpha(0.5f);
  Image* image = MakeBox(group->GetComponent<RectTransform>(), "Button", {0, 0}, {100, 100});
  image->SetColor({1, 0, 0, 0.8f});
  auto* button = image->GetGameObject()->AddComponent<Button>();
  EventSystem::Main().Process(true, true, false, Screen({0, 0}));  // held: pressed tint
  std::vector<UiBatch> batches = BuildCanvasBatches(*canvas);
  ASSERT_EQ(batches.size(), 1u);
  const glm::vec4 colour = batches[0].mesh.vertices[0].color;
  EXPECT_NEAR(colour.r, button->PressedColor().r, 1e-5f);
  EXPECT_NEAR(colour.g, 0.0f, 1e-5f);
  EXPECT_NEAR(colour.a, 0.8f * 0.5f, 1e-5f);
  fade->SetAlpha(0.0f);  // fully faded groups draw nothing
  EXPECT_TRUE(BuildCanvasBatches(*canvas).empty());
}

TEST_F(UiRendererTest, MasksClipGeometryToTheViewport) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  Image* viewport = MakeBox(canvas, "Viewport", {0, 0}, {100, 100});
  viewport->SetColor({1, 1, 1, 0});
  viewport->GetGameObject()->AddComponent<RectMask2D>();
  MakeBox(viewport, "Half", {50, 0}, {100, 100});  // half inside
  MakeBox(viewport, "Out", {300, 0}, {100, 100});  // fully outside
  std::vector<UiBatch> batches = BuildCanvasBatches(*canvas);
  ASSERT_EQ(batches.size(), 1u);
  float maxX = -1e9f;
  for (const UiVertex& v : batches[0].mesh.vertices) maxX = std::max(maxX, v.position.x);
  EXPECT_NEAR(maxX, 50.0f, 1e-3f);  // canvas space: the viewport's right edge
  // The viewport's two triangles plus the visible half, nothing of the outside box.
  EXPECT_LE(batches[0].mesh.TriangleCount(), 6);
}

TEST_F(UiRendererTest, HigherCanvasesDrawLater) {
  Canvas* top = MakeCanvas("Top", 2);
  Canvas* bottom = MakeCanvas("Bottom", 0);
  MakeBox(top, "A", {0, 0}, {10, 10});
  MakeBox(bottom, "B", {0, 0}, {10, 10});
  const std::vector<Canvas*> order = Canvas::LiveSorted();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], bottom);
  EXPECT_EQ(order[1], top);
  auto device = CreateNullDevice();
  UiRenderer renderer;
  device->BeginFrame({720, 1560});
  renderer.Render(*device, {720, 1560});
  EXPECT_EQ(device->Stats().views, 2);
}

TEST_F(UiRendererTest, ScrollViewsKeepGoingAfterReleaseAndSpringBack) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  Image* view = MakeBox(canvas, "List", {0, 0}, {400, 400});
  auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
  auto* content = GameObject::Create("Content", view->GetTransform())->AddComponent<RectTransform>();
  content->SetSizeDelta({400, 2000});
  content->SetAnchors({0.5f, 1}, {0.5f, 1});
  content->SetPivot({0.5f, 1});
  scroll->SetContent(content);
  scroll->SetHorizontal(false);

  // A quick upward flick: 200 pixels over 4 frames of 1/60 s.
  auto& events = EventSystem::Main();
  const glm::vec2 start{360, 700};
  events.Process(true, true, false, start);
  for (int i = 1; i <= 4; ++i) {
    events.Process(false, true, false, start + glm::vec2(0, 50.0f * i));
    UiSystem::Tick(1.0f / 60.0f, i / 60.0);
  }
  events.Process(false, false, true, start + glm::vec2(0, 200));
  const float released = content->AnchoredPosition().y;
  EXPECT_GT(scroll->Velocity().y, 1000.0f);
  for (int i = 0; i < 30; ++i) UiSystem::Tick(1.0f / 60.0f, 1.0);
  const float coasted = content->AnchoredPosition().y;
  EXPECT_GT(coasted, released + 100.0f);  // inertia
  for (int i = 0; i < 600; ++i) UiSystem::Tick(1.0f / 60.0f, 1.0);
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));  // comes to rest

  // Pulled past the top edge, it springs back to rest at 0.
  content->SetAnchoredPosition({0, -150});
  for (int i = 0; i < 120; ++i) UiSystem::Tick(1.0f / 60.0f, 1.0);
  EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);

  // A new content (another tab) starts still.
  auto* other = GameObject::Create("Other", view->GetTransform())->AddComponent<RectTransform>();
  scroll->SetContent(other);
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
}

TEST_F(UiRendererTest, FpsMeterShowsFramesPerSecondInGreen) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  auto* meter = GameObject::Create("FPS", canvas->GetTransform())->AddComponent<FPSMeter>();
  meter->GetGameObject()->AddComponent<RectTransform>()->StretchToParent();
  for (int frame = 0; frame <= 30; ++frame) meter->Tick(frame / 60.0);
  EXPECT_NEAR(meter->FPS(), 60.0f, 0.01f);
  ASSERT_NE(meter->Label(), nullptr);
  EXPECT_EQ(meter->Label()->GetText(), "FPS: 60");
  EXPECT_EQ(meter->Label()->Color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(meter->Label()->FontSize(), 40);
  // Top-left corner of its area: half the screen width, the top edge.
  const auto corners = meter->Label()->GetRectTransform()->WorldCorners();
  EXPECT_NEAR(corners[1].x, 360.0f, 1e-3f);
  EXPECT_NEAR(corners[1].y, 1560.0f, 1e-3f);
}

}  // namespace
