// The scene side of rendering on the null device: which renderers each camera collects, in which order cameras
// draw, and the components' template fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Scene, Screen and MaterialLibrary are reached through static calls, so what one test leaves
// there would leak into the next. SetUp therefore clears all three, while the device is a plain
// member and new for each test.
class SceneRenderingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::ResetActive();
    Screen::Reset();
    MaterialLibrary::Clear();
  }
  void TearDown() override {
    Scene::ResetActive();
    MaterialLibrary::Clear();
  }
  // Builds a root object that draws the built-in box. The scene owns the result, so the pointer is
  // good until the object is destroyed or the scene reset; a null material is accepted and still
  // gives the object a renderer.
  GameObject* Object(const std::string& name, int layer, MaterialPtr material) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->AddComponent<MeshRenderer>(BuiltinMesh("Box"), std::move(material));
    return object;
  }
  // Bit n of the mask admits layer n. Each camera object has the same name, so tests keep the
  // returned pointer instead of looking the camera up.
  Camera* NewCamera(uint32_t mask, float depth) {
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetCullingMask(mask);
    camera->SetDepth(depth);
    return camera;
  }
  std::unique_ptr<RenderDevice> device_ = CreateNullDevice();
};

TEST_F(SceneRenderingTest, CamerasCollectOnlyLiveRenderersOnTheirLayers) {
  auto material = MakeMaterial("Lit");
  Object("a", 0, material);
  Object("b", 0, material);
  GameObject* display = Object("ball on display", 8, material);
  GameObject* hidden = Object("hidden", 0, material);
  hidden->SetActive(false);
  GameObject* disabled = Object("disabled", 0, material);
  disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
  Object("no material", 0, nullptr);

  // The mask is every layer but 8, which drops the display ball. Of the six objects the inactive
  // one, the one with a disabled renderer and the one without material fall out too, leaving a and
  // b.
  Camera* inRun = NewCamera(~(1u << 8), 0);
  SceneRenderer renderer(*device_);
  renderer.RenderFrame({720, 1560});
  EXPECT_EQ(renderer.Stats().items, 2);
  EXPECT_EQ(renderer.Stats().drawCalls, 1);  // same mesh, same material

  inRun->SetEnabled(false);
  NewCamera(1u << 8, 0);
  renderer.RenderFrame({720, 1560});
  EXPECT_EQ(renderer.Stats().views, 1);
  EXPECT_EQ(renderer.Stats().items, 1);

  // The camera on layer 8 stays enabled, so the count falling from 1 to 0 shows that a destroyed
  // renderer is not collected in the next frame.
  GameObject::DestroyImmediate(display);
  renderer.RenderFrame({720, 1560});
  EXPECT_EQ(renderer.Stats().items, 0);
  EXPECT_TRUE(device_->IsNull());
  // Nothing in this test sets the screen size directly: RenderFrame passes its own size on to
  // Screen.
  EXPECT_EQ(Screen::Size(), glm::ivec2(720, 1560));
}

TEST_F(SceneRenderingTest, GetMaterialGivesThisRendererItsOwnCopy) {
  auto shared = MakeMaterial("Lit");
  MeshRenderer* first = Object("first", 0, shared)->GetComponent<MeshRenderer>();
  MeshRenderer* second = Object("second", 0, shared)->GetComponent<MeshRenderer>();
  // The first call swaps the shared material for a private copy in this renderer alone. Later
  // colour changes go to that copy, so neither the shared material nor the second renderer sees
  // them.
  Material* own = first->GetMaterial();
  EXPECT_EQ(first->GetMaterial(), own);  // made once
  own->SetColor("_RimColor", {1, 0, 0, 1});
  EXPECT_NE(shared->GetColor("_RimColor"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(second->SharedMaterial(), shared);
  // Two materials now: two draw calls.
  NewCamera(~0u, 0);
  SceneRenderer renderer(*device_);
  renderer.RenderFrame({720, 1560});
  EXPECT_EQ(renderer.Stats().drawCalls, 2);
}

TEST_F(SceneRenderingTest, CameraUsesTheScreenSizeForItsProjection) {
  Camera* camera = NewCamera(~0u, 0);
  camera->GetTransform()->SetLocalPosition({0, 0, -10});
  Screen::SetSize({360, 780});
  EXPECT_EQ(camera->PixelRect(), glm::vec4(0, 0, 360, 780));
  // The origin lies straight ahead of the camera, so it lands in the middle of the pixel
  // rectangle: 360 / 2 = 180 and 780 / 2 = 390.
  glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 180, 1e-3);
  EXPECT_NEAR(centre.y, 390, 1e-3);
  // The rectangle is x, y, width and height as fractions of the target. The right half of 360
  // pixels starts at 180 and is 180 wide, so its centre is 180 + 90 = 270.
  camera->SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).x, 270, 1e-3);
  // A target texture replaces the screen as the base of the fractions: half of 64 gives x 32 and
  // width 32, with the full height of 32.
  camera->SetTargetTexture(std::make_shared<RenderTexture>(64, 32));
  EXPECT_EQ(camera->PixelRect(), glm::vec4(32, 0, 32, 32));
}

TEST_F(SceneRenderingTest, TemplateFieldsConfigureRenderersAndCameras) {
  RegisterRenderComponents();
  auto tile = MakeMaterial("Gradient", "Tile");
  // The "material" field is resolved by name, so the library must know Tile before ReadFields
  // runs.
  MaterialLibrary::Register("Tile", tile);
  GameObject* object = GameObject::Create("block");
  auto renderer = std::make_unique<MeshRenderer>();
  std::string error;
  ASSERT_TRUE(renderer->ReadFields(nlohmann::json::parse(
                                       R"({"type": "MeshRenderer", "mesh": "RoundedSlab", "material": "Tile",
                                           "properties": {"_Alpha": 0.5, "_Color": "#FF0000"}})"),
                                   error))
      << error;
  EXPECT_EQ(renderer->SharedMaterial(), tile);
  EXPECT_EQ(renderer->GetMesh(), BuiltinMesh("RoundedSlab"));
  // Values under "properties" land in this renderer's overrides, and the renderer keeps pointing
  // at the shared tile material. A colour of six hex digits gets alpha 1.
  EXPECT_FLOAT_EQ(renderer->Overrides().GetFloat("_Alpha"), 0.5f);
  EXPECT_EQ(renderer->Overrides().GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  object->AddComponent(std::move(renderer));

  struct BadCase {
    const char* json;
    const char* error;
  };
  const BadCase bad[] = {
      {R"({"mesh": "Teapot"})", "unknown mesh Teapot"},
      {R"({"mesh": 3})", "\"mesh\" must be a shape name"},
      {R"({"properties": {"_Color": "#red"}})", "property _Color is neither a number, a colour nor a texture"},
  };
  for (const BadCase& c : bad) {
    // A fresh renderer and error string for each case keep a message from an earlier case from
    // passing for this one.
    MeshRenderer r;
    std::string e;
    EXPECT_FALSE(r.ReadFields(nlohmann::json::parse(c.json), e)) << c.json;
    EXPECT_EQ(e, c.error);
  }

  Camera camera;
  ASSERT_TRUE(camera.ReadFields(
      nlohmann::json::parse(R"({"orthographic": true, "orthographicSize": 7.8, "depth": 2, "cullingMask": [5, 8],
                                "clear": "depth", "background": [0, 0, 0, 0]})"),
      error))
      << error;
  EXPECT_TRUE(camera.Orthographic());
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 7.8f);
  // The list holds layer numbers, not a ready mask: 5 and 8 become 32 + 256 = 288.
  EXPECT_EQ(camera.CullingMask(), (1u << 5) | (1u << 8));
  EXPECT_TRUE(camera.ShowsLayer(8));
  EXPECT_FALSE(camera.ShowsLayer(0));
  EXPECT_EQ(camera.Clear(), ClearMode::DepthOnly);
  // Layer 40 has no bit in a 32-bit mask, so the whole read fails.
  EXPECT_FALSE(camera.ReadFields(nlohmann::json::parse(R"({"cullingMask": [40]})"), error));
  EXPECT_FALSE(camera.ReadFields(nlohmann::json::parse(R"({"clear": "sky"})"), error));
}

TEST_F(SceneRenderingTest, NullDeviceRefusesScreenshotsWithOneLine) {
  LogCapture log;
  Log::SetEcho(false);
  EXPECT_FALSE(device_->SaveScreenshot("/tmp/none.png"));
  // The check above is an EXPECT, which carries on after a failure, so the echo is switched back
  // on either way.
  Log::SetEcho(true);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Screenshot: no picture without a window (/tmp/none.png)"});
}

}  // namespace
