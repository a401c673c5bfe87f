// The GL renderer on a real context: a scene of several materials drawn into the window's back buffer, checked
// by its pixels and by a screenshot PNG.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <chrono>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "render/DemoScene.h"
#include "render/RenderTestEnv.h"

namespace {

using namespace engine;

// The window and device are borrowed from the shared test environment, so nothing here frees them.
// Each test starts from an empty active scene and reset render settings, and can count on seeing
// only the objects it creates.
class SceneRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rendertest::SharedWindow();
    device_ = rendertest::SharedDevice();
    ASSERT_NE(window_, nullptr) << "no window";
    // TearDown clears the scene too, but only after this fixture's own tests. Clearing here as
    // well drops whatever other tests in the process left active.
    Scene::ResetActive();
    RenderSettings::Reset();
  }
  void TearDown() override { Scene::ResetActive(); }

  // Renders one frame and returns the back buffer (rows from the top).
  std::vector<uint8_t> RenderAndRead(glm::ivec2& size) {
    // A new renderer for every call, so nothing one keeps from an earlier frame can colour the
    // next result. The pixels are read without a swap in between, because the content of the back
    // buffer is undefined after swapping.
    SceneRenderer renderer(*device_);
    renderer.RenderFrame(window_->DrawableSize());
    return device_->ReadBackBuffer(size);
  }
  // Pixel at a screen point (from the bottom-left, as world-to-screen gives it).
  static glm::ivec3 PixelAt(const std::vector<uint8_t>& pixels, glm::ivec2 size, glm::vec2 screen) {
    // The rows run from the top while screen y runs from the bottom, hence the flip: in a buffer
    // 600 high, the point (400.7, 10.2) gives x 400 and row 600 - 1 - 10 = 589. Nothing checks the
    // range, so the point must lie on the screen.
    int x = static_cast<int>(screen.x), y = size.y - 1 - static_cast<int>(screen.y);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * size.x + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static GameObject* Marker(const std::string& name, glm::vec3 position, glm::vec4 color) {
    // Each marker gets a material of its own, so recolouring one leaves the others alone. The
    // shader is unlit, which lets the tests compare pixels with the exact colour given here.
    auto material = MakeMaterial("UnlitTransparent", name);
    material->SetColor("_Color", color);
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetLocalPosition(position);
    object->AddComponent<MeshRenderer>(std::make_shared<Mesh>(SphereMesh(0.4f)), material);
    return object;
  }
  static Camera* PlainCamera() {
    GameObject* object = GameObject::Create("Camera");
    // The camera is not rotated and looks along +z, so the depth of a point is its z plus 5. The
    // black background makes an empty pixel read 0, 0, 0.
    object->GetTransform()->SetLocalPosition({0, 1, -5});
    Camera* camera = object->AddComponent<Camera>();
    camera->SetBackgroundColor({0, 0, 0, 1});
    return camera;
  }

  Window* window_ = nullptr;
  RenderDevice* device_ = nullptr;
};

TEST_F(SceneRenderTest, DemoSceneScreenshotHasRealContent) {
  // Capturing starts before the scene is built, so an error counts whether it is logged while
  // building or while drawing.
  LogCapture log;
  Log::SetEcho(true);
  rendertest::DemoScene demo = rendertest::BuildDemoScene();
  SceneRenderer renderer(*device_);
  renderer.RenderFrame(window_->DrawableSize());
  const std::string file = rendertest::OutputPath("render_scene.png");
  ASSERT_TRUE(device_->SaveScreenshot(file));
  // A copy taken before the second RenderFrame further down, so the counts belong to the frame in
  // the screenshot.
  const FrameStats stats = renderer.Stats();
  window_->SwapBuffers();

  int w = 0, h = 0, channels = 0;
  // The last argument forces four bytes per pixel whatever the PNG holds; channels receives the
  // file's own count and is not used.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(glm::ivec2(w, h), window_->DrawableSize());
  EXPECT_GT(h, w);  // portrait
  const size_t colours = rendertest::DistinctColours(data, static_cast<size_t>(w) * h);
  stbi_image_free(data);
  EXPECT_GT(colours, 500u) << "distinct colours";

  // Two views (icon texture, main), far fewer draw calls than objects thanks to batching.
  EXPECT_EQ(stats.views, 2);
  EXPECT_GT(stats.items, 40);
  EXPECT_EQ(demo.sparks->ParticleCount(), 60);
  // More than 40 items in fewer than 15 calls is only possible when some calls draw several items
  // at once.
  EXPECT_LT(stats.drawCalls, 15);
  // The missing shader: exactly one line naming it, across frames.
  renderer.RenderFrame(window_->DrawableSize());
  // The whole list is compared, so any other error fails the test, and so does the same line
  // logged again by the second frame.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Shader not found: NoSuchShader"});
  std::printf("demo scene: %d items, %d draw calls, %d triangles, %zu colours\n", stats.items, stats.drawCalls,
              stats.triangles, colours);
}

TEST_F(SceneRenderTest, WorldToScreenPointLandsOnTheObjectsPixels) {
  Camera* camera = PlainCamera();
  Marker("red", {1.2f, 2.0f, 3.0f}, {1, 0, 0, 1});
  Marker("green", {-1.0f, -0.5f, 6.0f}, {0, 1, 0, 1});
  glm::ivec2 size;
  std::vector<uint8_t> pixels = RenderAndRead(size);
  const glm::vec3 red = camera->WorldToScreenPoint({1.2f, 2.0f, 3.0f});
  const glm::vec3 green = camera->WorldToScreenPoint({-1.0f, -0.5f, 6.0f});
  // The z of a screen point is the distance along the view: from the camera at -5 to the marker at
  // 3 is 8.
  EXPECT_NEAR(red.z, 8.0f, 1e-4);
  EXPECT_EQ(PixelAt(pixels, size, red), glm::ivec3(255, 0, 0));
  EXPECT_EQ(PixelAt(pixels, size, green), glm::ivec3(0, 255, 0));
  // Right of centre and above it on screen for the red marker (x right, y up).
  EXPECT_GT(red.x, size.x / 2.0f);
  EXPECT_GT(red.y, size.y / 2.0f);
}

TEST_F(SceneRenderTest, CullingMaskHidesLayersAndDisabledCamerasDrawNothing) {
  Camera* camera = PlainCamera();
  GameObject* shown = Marker("shown", {0, 1, 0}, {1, 1, 0, 1});
  shown->SetLayer(8);
  // The mask has one bit per layer, so this shows every layer except 8. Further down, the mask 1u
  // << 8 shows that layer alone.
  camera->SetCullingMask(~(1u << 8));
  glm::ivec2 size;
  const glm::vec2 at(camera->WorldToScreenPoint({0, 1, 0}));
  EXPECT_EQ(PixelAt(RenderAndRead(size), size, at), glm::ivec3(0, 0, 0));
  camera->SetCullingMask(1u << 8);
  EXPECT_EQ(PixelAt(RenderAndRead(size), size, at), glm::ivec3(255, 255, 0));

  // A second camera drawn later (higher depth) over the first: orthographic, clearing only depth.
  GameObject* topObject = GameObject::Create("Top");
  // Far to the side, so each camera has its own marker straight ahead. Both markers therefore fall
  // on the centre pixel, and its colour tells which camera drew last.
  topObject->GetTransform()->SetLocalPosition({50, 1, -5});
  Camera* top = topObject->AddComponent<Camera>();
  top->SetDepth(1);
  top->SetOrthographic(true);
  top->SetClear(ClearMode::DepthOnly);
  Marker("blue", {50, 1, 0}, {0, 0, 1, 1});
  const glm::vec2 centre(size.x / 2.0f, size.y / 2.0f);
  EXPECT_EQ(PixelAt(RenderAndRead(size), size, centre), glm::ivec3(0, 0, 255));
  top->SetEnabled(false);
  EXPECT_EQ(PixelAt(RenderAndRead(size), size, centre), glm::ivec3(255, 255, 0));
}

TEST_F(SceneRenderTest, PropertyBlockOverridesOneRendererAndSharedMaterialRecoloursAll) {
  Camera* camera = PlainCamera();
  GameObject* a = Marker("a", {-1, 1, 0}, {1, 0, 0, 1});
  GameObject* b = Marker("b", {1, 1, 0}, {1, 0, 0, 1});
  auto shared = a->GetComponent<MeshRenderer>()->SharedMaterial();
  // Both renderers now hold the same material object, and the one Marker made for b is no longer
  // used by it.
  b->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
  PropertyBlock block;
  block.SetColor("_Color", {0, 0, 1, 1});
  b->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
  glm::ivec2 size;
  const glm::vec2 pa(camera->WorldToScreenPoint({-1, 1, 0})), pb(camera->WorldToScreenPoint({1, 1, 0}));
  std::vector<uint8_t> pixels = RenderAndRead(size);
  EXPECT_EQ(PixelAt(pixels, size, pa), glm::ivec3(255, 0, 0));
  EXPECT_EQ(PixelAt(pixels, size, pb), glm::ivec3(0, 0, 255));
  // Reaches a through the shared material, while b stays blue because its property block takes
  // precedence over the material.
  shared->SetColor("_Color", {0, 1, 0, 1});
  pixels = RenderAndRead(size);
  EXPECT_EQ(PixelAt(pixels, size, pa), glm::ivec3(0, 255, 0));
  EXPECT_EQ(PixelAt(pixels, size, pb), glm::ivec3(0, 0, 255));
  // Half opacity over black.
  block.SetFloat("_Alpha", 0.5f);
  b->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
  pixels = RenderAndRead(size);
  // Blue at half opacity over black is 255 * 0.5 = 127.5; the tolerance allows for rounding either
  // way.
  EXPECT_NEAR(PixelAt(pixels, size, pb).z, 128, 2);
}

TEST_F(SceneRenderTest, RenderTextureFeedsAMaterial) {
  Camera* camera = PlainCamera();
  auto target = std::make_shared<RenderTexture>(64, 64, "icon");
  GameObject* iconCameraObject = GameObject::Create("IconCamera");
  // A hundred units away from the quad, with nothing placed in front of it, so the texture holds
  // just the cyan background.
  iconCameraObject->GetTransform()->SetLocalPosition({100, 0, -3});
  Camera* iconCamera = iconCameraObject->AddComponent<Camera>();
  iconCamera->SetTargetTexture(target);
  iconCamera->SetBackgroundColor({0, 1, 1, 1});
  auto material = MakeMaterial("UnlitTransparent", "Icon");
  material->SetTexture("_MainTex", target);
  GameObject* quad = GameObject::Create("quad");
  quad->GetTransform()->SetLocalPosition({0, 1, 0});
  quad->AddComponent<MeshRenderer>(std::make_shared<Mesh>(QuadMesh({2, 2})), material);
  glm::ivec2 size;
  std::vector<uint8_t> pixels = RenderAndRead(size);
  // The quad is 2 by 2 around (0, 1), so (0.6, 1.6) lies inside it and off its centre. One frame
  // has to be enough: the texture must be filled before the main camera samples it.
  EXPECT_EQ(PixelAt(pixels, size, glm::vec2(camera->WorldToScreenPoint({0.6f, 1.6f, 0}))), glm::ivec3(0, 255, 255));
}

TEST_F(SceneRenderTest, FiveHundredMeshesCostFewDrawCalls) {
  PlainCamera()->GetTransform()->SetLocalPosition({0, 12, -30});
  const char* shaders[] = {"Lit", "Gradient", "Lit", "Lit"};
  std::vector<MaterialPtr> materials;
  // "Lit" comes three times on purpose of the count below: these are separate materials that share
  // a shader, giving four materials in all.
  for (const char* shader : shaders) materials.push_back(MakeMaterial(shader));
  std::vector<MeshPtr> meshes = {std::make_shared<Mesh>(RoundedSlabMesh({1, 0.2f, 1}, 0.2f)),
                                 std::make_shared<Mesh>(SphereMesh(0.4f)), std::make_shared<Mesh>(ConeMesh()),
                                 std::make_shared<Mesh>(BoxMesh())};
  for (int i = 0; i < 500; ++i) {
    GameObject* object = GameObject::Create("m" + std::to_string(i));
    object->GetTransform()->SetLocalPosition({(i % 20) - 10.0f, (i / 20) % 5 * 1.0f, i / 100 * 3.0f});
    // The mesh changes with every object and the material with every fourth, which yields all 4 *
    // 4 = 16 pairs. Object 137 stands at x = 17 - 10 = 7, y = 6 % 5 = 1, z = 1 * 3 = 3, with mesh
    // 1 and material 34 % 4 = 2.
    object->AddComponent<MeshRenderer>(meshes[i % 4], materials[(i / 4) % 4]);
  }
  SceneRenderer renderer(*device_);
  renderer.RenderFrame(window_->DrawableSize());  // uploads and shader compiles happen here
  // Waits for the warm-up frame, so its pending work is not charged to the first timed one.
  glFinish();
  // Submission alone (the engine's work plus the driver calls), then whole frames that wait for Mesa's software
  // rasteriser to finish the pixels.
  const int frames = 20;
  auto start = std::chrono::steady_clock::now();
  double submitMs = 0;
  for (int f = 0; f < frames; ++f) {
    auto frameStart = std::chrono::steady_clock::now();
    renderer.RenderFrame(window_->DrawableSize());
    // Read before glFinish, so this sum leaves out the wait for the pixels, which the outer clock
    // includes.
    submitMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
    glFinish();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  submitMs /= frames;
  const FrameStats stats = renderer.Stats();
  EXPECT_EQ(stats.items, 500);
  // One call for each pair of mesh and material at most. The times are only printed, so a slow
  // machine cannot fail the test.
  EXPECT_LE(stats.drawCalls, 16);
  std::printf("500 meshes: %d draw calls, %d triangles, %.3f ms per frame to submit, %.3f ms with llvmpipe's pixels\n",
              stats.drawCalls, stats.triangles, submitMs, ms);
}

}  // namespace
