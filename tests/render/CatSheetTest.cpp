// Every ball's cat drawn on the GL device, one close-up per cell, into a contact sheet (cats_sheet.png in the
// test's output folder): the 28 skins facing the camera, then poses of a few clips, views from behind as the run
// shows them (trail included) and a rim colour as a track sets it. Checks that each cell shows a cat and that the
// skins' colours differ.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/platform/Window.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameReset.h"
#include "game/presentation/CatIcons.h"
#include "render/RenderTestEnv.h"

namespace {

using namespace engine;

constexpr int kCell = 240;
constexpr int kColumns = 7;
const glm::vec4 kNight{0.078f, 0.059f, 0.165f, 1.0f};

enum class View { Front, Behind, Run };

struct Pose {
  int cat;
  const char* state;
  float time;
  View view = View::Front;
  glm::vec4 rim{0.0f};  // alpha 0: the model's own
};

class CatSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rendertest::SharedWindow();
    device_ = rendertest::SharedDevice();
    ASSERT_NE(window_, nullptr) << "no window";
    pawbeat::GameReset::ResetAll();
    RenderSettings::Reset();
    pawbeat::RegisterComponentTypes();
    previousRoot_ = Resources::Root();
    Resources::SetRoot(PAWBEAT_SOURCE_ASSETS);
  }
  void TearDown() override {
    pawbeat::GameReset::ResetAll();
    Resources::SetRoot(previousRoot_);
  }

  // Draws the frame and copies its centre square, shrunk to one cell, into the sheet.
  void Capture(std::vector<uint8_t>& sheet, int sheetWidth, int index) {
    SceneRenderer renderer(*device_);
    renderer.RenderFrame(window_->DrawableSize());
    glm::ivec2 size;
    std::vector<uint8_t> pixels = device_->ReadBackBuffer(size);
    const int side = std::min(size.x, size.y);
    const int x0 = (size.x - side) / 2, y0 = (size.y - side) / 2;
    const int cx = (index % kColumns) * kCell, cy = (index / kColumns) * kCell;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        // A 2 x 2 box filter over the source keeps edges smooth.
        int sum[3] = {0, 0, 0};
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            const int sx = x0 + std::min(side - 1, (x * 2 + dx) * side / (kCell * 2));
            const int sy = y0 + std::min(side - 1, (y * 2 + dy) * side / (kCell * 2));
            const uint8_t* p = &pixels[(static_cast<size_t>(sy) * size.x + sx) * 4];
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
          }
        }
        uint8_t* out = &sheet[(static_cast<size_t>(cy + y) * sheetWidth + cx + x) * 3];
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / 4);
      }
    }
    window_->SwapBuffers();
  }

  Window* window_ = nullptr;
  RenderDevice* device_ = nullptr;
  std::string previousRoot_;
};

TEST_F(CatSheetTest, EveryCatShowsAndTheSkinsLookDifferent) {
  LogCapture log;
  GameObject* cameraObject = GameObject::Create("Camera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->SetBackgroundColor(kNight);
  camera->SetFieldOfView(30.0f);

  std::vector<Pose> poses;
  for (int id = 1; id <= 28; ++id) poses.push_back({id, "Idel", 0.0f});
  poses.insert(poses.end(), {{1, "Jump", 0.02f},
                             {1, "Jump", 0.25f},
                             {28, "Cat28_Jump", 0.45f},
                             {5, "late", 0.45f},
                             {13, "rotate", 0.35f},
                             {3, "Turn", 0.25f},
                             {6, "Cat_sad", 1.0f},
                             {10, "Cat_cry", 0.3f},
                             {7, "Cat_end", 0.25f},
                             {8, "Idel8", 0.45f},
                             {16, "Idel16", 0.2f},
                             {2, "Cat_ruchang", 0.3f},
                             {1, "Jump", 0.5f, View::Behind},
                             {9, "Turn", 0.3f, View::Behind},
                             {17, "Jump", 0.5f, View::Run},
                             {24, "Turn", 0.3f, View::Run},
                             {11, "Idel", 0.0f, View::Front, {1.0f, 0.4f, 0.8f, 1.0f}},
                             {13, "Idel13", 0.25f},
                             {17, "Idel17", 0.5f},
                             {27, "Idel27", 0.3f},
                             {28, "Idel28", 0.45f}});
  const int rows = (static_cast<int>(poses.size()) + kColumns - 1) / kColumns;
  const int width = kColumns * kCell, height = rows * kCell;
  std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 3, 0);

  std::vector<glm::vec3> meanColours;
  for (size_t i = 0; i < poses.size(); ++i) {
    const Pose& pose = poses[i];
    GameObject* cat = Templates::Instantiate("Prefab/Player/Cat" + std::to_string(pose.cat));
    ASSERT_NE(cat, nullptr);
    // Each cat far from the others, so a close-up shows only it.
    const glm::vec3 at(static_cast<float>(i) * 20.0f, 0.0f, 0.0f);
    // Hops are held at a progress as the run holds them, with the height the run's tween would give.
    const std::string state = pose.state;
    const bool hop =
        state == "Jump" || state == "Cat28_Jump" || state.rfind("late", 0) == 0 || state.rfind("rotate", 0) == 0;
    cat->GetTransform()->SetLocalPosition(at +
                                          glm::vec3(0.0f, hop ? 0.3f * std::sin(3.14159f * pose.time) : 0.0f, 0.0f));
    cat->GetTransform()->SetLocalEulerAngles({0.0f, pose.view == View::Front ? 180.0f : 0.0f, 0.0f});
    if (pose.rim.a > 0.0f) cat->GetComponentInChildren<MeshRenderer>()->GetMaterial()->SetColor("_RimColor", pose.rim);
    auto* animator = cat->GetComponent<Animator>();
    animator->SetInteger("IdleState", 0);
    animator->Play(pose.state, 0, pose.time);
    animator->SetSpeed(0.0f);
    animator->Step(0.0f);
    if (pose.view == View::Run) {
      // As the run shows it: the camera rig behind and above, the trail left over the last metres.
      auto* trail = cat->GetTransform()->Find("tuowei")->GetGameObject()->GetComponent<ParticleSystem>();
      trail->SetSeed(7);
      trail->Play();
      for (int frame = 0; frame <= 30; ++frame) {
        cat->GetTransform()->SetLocalPosition(at +
                                              glm::vec3(0.2f * std::sin(frame * 0.15f), 0.0f, 0.15f * (frame - 30)));
        trail->Simulate(1.0f / 60.0f);
      }
      cameraObject->GetTransform()->SetLocalPosition(at + glm::vec3(0.0f, 3.3f, -6.0f));
      cameraObject->GetTransform()->SetLocalEulerAngles({31.0f, 0.0f, 0.0f});
    } else {
      cameraObject->GetTransform()->SetLocalPosition(at + glm::vec3(0.0f, 0.8f, -2.6f));
      cameraObject->GetTransform()->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    }
    Capture(sheet, width, static_cast<int>(i));
    cat->SetActive(false);

    // What the cell shows apart from the night background.
    const int cx = (static_cast<int>(i) % kColumns) * kCell, cy = (static_cast<int>(i) / kColumns) * kCell;
    glm::vec3 sum(0.0f);
    int covered = 0;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        const uint8_t* p = &sheet[(static_cast<size_t>(cy + y) * width + cx + x) * 3];
        const glm::vec3 c(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
        if (glm::length(c - glm::vec3(kNight)) > 0.06f) {
          sum += c;
          ++covered;
        }
      }
    }
    EXPECT_GT(covered, kCell * kCell / 12) << "cell " << i << " (Cat" << pose.cat << " " << pose.state << ")";
    if (i < 28) meanColours.push_back(sum / std::max(1.0f, static_cast<float>(covered)));
  }
  const std::string file = rendertest::OutputPath("cats_sheet.png");
  ASSERT_NE(stbi_write_png(file.c_str(), width, height, 3, sheet.data(), width * 3), 0);

  // Skins side by side: no two cats come out with the same overall colour.
  for (size_t a = 0; a < meanColours.size(); ++a) {
    for (size_t b = a + 1; b < meanColours.size(); ++b) {
      EXPECT_GT(glm::length(meanColours[a] - meanColours[b]), 0.01f) << "Cat" << a + 1 << " and Cat" << b + 1;
    }
  }
  const size_t colours = rendertest::DistinctColours(sheet.data(), sheet.size() / 3, 3);
  EXPECT_GT(colours, 5000u);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  std::printf("cat sheet: %zu cells, %zu colours, %s\n", poses.size(), colours, file.c_str());
}

// The portraits page drawn by its own cameras, then shown on a quad in front of the main camera
// (cat_icons.png): every cell holds a cat, and the cells differ.
TEST_F(CatSheetTest, IconPageShowsEveryCatInItsCell) {
  LogCapture log;
  std::vector<pawbeat::CatIconEntry> entries;
  for (int id : {1, 3, 9, 10, 13, 22, 27, 28}) {
    entries.push_back({"cat_" + std::to_string(id), "Prefab/Player/Cat" + std::to_string(id)});
  }
  auto atlas = pawbeat::CatIcons::Build("CatIcon", entries, 128, 4);
  ASSERT_NE(atlas, nullptr);
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->GetTransform()->SetLocalPosition({0, 0, -5});
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->SetBackgroundColor(kNight);
  camera->SetCullingMask(1u);
  SceneRenderer renderer(*device_);
  renderer.RenderFrame(window_->DrawableSize());  // the icon cameras draw their cells

  // The page on a quad of 4 x 2 cells, inside the portrait view's width.
  pawbeat::CatIcons::ReleaseStage();
  auto material = MakeMaterial("UnlitTransparent", "IconPage");
  material->SetTexture("_MainTex", atlas->Page());
  GameObject* quad = GameObject::Create("page");
  constexpr float kSide = 0.6f;
  quad->AddComponent<MeshRenderer>(std::make_shared<Mesh>(QuadMesh({4 * kSide, 2 * kSide})), material);
  renderer.RenderFrame(window_->DrawableSize());
  const std::string file = rendertest::OutputPath("cat_icons.png");
  ASSERT_TRUE(device_->SaveScreenshot(file));
  window_->SwapBuffers();

  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(data, nullptr);
  std::vector<glm::vec3> means;
  for (int cell = 0; cell < 8; ++cell) {
    // Each cell's middle third, as the camera sees the page (rows of the screenshot run from the top).
    const glm::vec3 topLeft(kSide * (-2.0f + (cell % 4)), kSide * (1.0f - (cell / 4)), 0.0f);
    glm::vec3 sum(0.0f);
    int covered = 0, samples = 0;
    for (float fy = 0.2f; fy < 0.8f; fy += 0.05f) {
      for (float fx = 0.2f; fx < 0.8f; fx += 0.05f) {
        const glm::vec3 screen = camera->WorldToScreenPoint(topLeft + kSide * glm::vec3(fx, -fy, 0.0f));
        const int x = static_cast<int>(screen.x), y = h - 1 - static_cast<int>(screen.y);
        ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << "cell " << cell << " off screen";
        const unsigned char* p = &data[(static_cast<size_t>(y) * w + x) * 3];
        const glm::vec3 c(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
        ++samples;
        if (glm::length(c - glm::vec3(kNight)) > 0.06f) {
          sum += c;
          ++covered;
        }
      }
    }
    EXPECT_GT(covered, samples / 5) << entries[cell].sprite;
    means.push_back(sum / std::max(1.0f, static_cast<float>(covered)));
  }
  stbi_image_free(data);
  for (size_t a = 0; a < means.size(); ++a) {
    for (size_t b = a + 1; b < means.size(); ++b) EXPECT_GT(glm::length(means[a] - means[b]), 0.01f) << a << " " << b;
  }
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
