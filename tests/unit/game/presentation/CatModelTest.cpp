// The ball cats: templates with the parts the run reaches for, clips that move, skins that differ, and a broken
// skin file that still gives a cat.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameReset.h"
#include "game/presentation/CatClips.h"
#include "game/presentation/CatModel.h"
#include "game/presentation/CatRig.h"
#include "game/presentation/CatSkin.h"
#include "support/TestTempFolder.h"

namespace pawbeat {
namespace {

using engine::GameObject;

// Checks ball cats as the scene holds them: built from a template or by adding a CatModel, then
// inspected through their transforms, meshes, materials and animator. The fixture resets the game,
// registers the component types and points the resource root at the source assets, so the tests
// read the real skins. Pose and Difference turn animation into one number that can be compared
// with a threshold. The captured log is shared by the tests, which mostly end by requiring that
// building and playing logged no error.
class CatModelTest : public ::testing::Test {
 protected:
  // The old root has to be saved before SetRoot replaces it, or TearDown would put the assets
  // folder back instead.
  void SetUp() override {
    GameReset::ResetAll();
    RegisterComponentTypes();
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(PAWBEAT_SOURCE_ASSETS);
  }
  // Also undoes the scratch root that the bad skin test sets, so later tests in the same process
  // find the root they started with.
  void TearDown() override {
    GameReset::ResetAll();
    engine::Resources::SetRoot(previousRoot_);
  }
  static GameObject* Ball(int id) { return engine::Templates::Instantiate("Prefab/Player/Cat" + std::to_string(id)); }
  // World-space box around every mesh the cat shows.
  static engine::Bounds WorldBounds(GameObject* cat, bool withAccessory) {
    // Starts inside out so that the first corner replaces both ends. A cat without meshes would
    // keep min at 1e9 and max at -1e9.
    engine::Bounds box{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (auto* renderer : cat->GetComponentsInChildren<engine::MeshRenderer>()) {
      // Accessories are told apart by object name alone, so a renamed accessory object would count
      // towards the bare cat's box.
      if (!withAccessory && renderer->GetGameObject()->Name() == "accessory") continue;
      const engine::Bounds local = renderer->GetMesh()->LocalBounds();
      const glm::mat4& m = renderer->GetTransform()->LocalToWorldMatrix();
      // The three low bits pick max or min per axis: corner 5 (binary 101) is max x, min y, max z.
      // All eight are transformed because a rotated part may have its world extreme at any of
      // them.
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                          (corner & 4) ? local.max.z : local.min.z);
        const glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
        box.min = glm::min(box.min, w);
        box.max = glm::max(box.max, w);
      }
    }
    return box;
  }

  std::string previousRoot_;
  engine::LogCapture log_;
};

TEST_F(CatModelTest, EveryBallTemplateHasTheRigTheRunNeeds) {
  for (int id = 1; id <= 28; ++id) {
    // Names the cat in each failure message, since one loop covers all 28.
    SCOPED_TRACE("Cat" + std::to_string(id));
    GameObject* cat = Ball(id);
    ASSERT_NE(cat, nullptr);
    auto* animator = cat->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    for (const std::string& state : CatStateNames()) EXPECT_TRUE(animator->Controller()->HasState(state)) << state;

    // The first mesh renderer is the body; its material copy recolours this cat alone.
    auto* body = cat->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetGameObject()->Name(), "body");
    engine::Material* own = body->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Shader(), "Lit");
    EXPECT_NE(own, engine::MaterialLibrary::Get("Cat").get());
    EXPECT_TRUE(own->HasProperty("_RimColor"));

    // Trail: stopped until the run starts it, then leaves particles by distance.
    engine::Transform* trailT = cat->GetTransform()->Find("tuowei");
    ASSERT_NE(trailT, nullptr);
    auto* trail = trailT->GetGameObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->IsPlaying());
    EXPECT_GT(trail->Settings().rateOverDistance, 0.0f);

    // About half a unit tall (hats a little more), feet on the tile top, narrower than a tile, facing +z.
    const engine::Bounds box = WorldBounds(cat, false), dressed = WorldBounds(cat, true);
    EXPECT_NEAR(box.min.y, 0.0f, 0.02f);
    EXPECT_GT(box.max.y, 0.48f);
    EXPECT_LT(box.max.y, 0.66f);
    EXPECT_LT(dressed.max.y, 0.75f);
    EXPECT_LT(dressed.Size().x, 0.6f);
    const glm::vec3 eye = cat->GetTransform()->Find("body/head/eyeL")->Position();
    const glm::vec3 tail = cat->GetTransform()->Find("body/tail")->Position();
    EXPECT_GT(eye.z, tail.z + 0.2f);
  }
  EXPECT_TRUE(log_.Errors().empty());
}

// Only the first cat's body material is coloured. The parts are read after they have appended
// their draw items, so the colour has to have arrived by then; the item list itself is not
// inspected.
TEST_F(CatModelTest, TheRimColourOfTheBodysCopyReachesEveryPartOfThatCatOnly) {
  GameObject* a = Ball(1);
  GameObject* b = Ball(2);
  a->GetComponentInChildren<engine::MeshRenderer>()->GetMaterial()->SetColor("_RimColor", {1, 0, 0, 1});
  std::vector<engine::DrawItem> items;
  for (GameObject* cat : {a, b}) {
    for (auto* part : cat->GetComponentsInChildren<engine::MeshRenderer>()) part->AppendDrawItems(items, {}, {0, 0, 1});
  }
  for (auto* part : a->GetComponentsInChildren<engine::MeshRenderer>()) {
    EXPECT_EQ(part->SharedMaterial()->GetColor("_RimColor"), glm::vec4(1, 0, 0, 1)) << part->GetGameObject()->Name();
  }
  for (auto* part : b->GetComponentsInChildren<engine::MeshRenderer>()) {
    EXPECT_NE(part->SharedMaterial()->GetColor("_RimColor"), glm::vec4(1, 0, 0, 1)) << part->GetGameObject()->Name();
  }
}

TEST_F(CatModelTest, ASkinChangeRebuildsTheCatInPlace) {
  GameObject* cat = GameObject::Create("cat");
  auto* model = cat->AddComponent<CatModel>();
  EXPECT_EQ(model->Skin()->fur, CatSkin().fur);  // no skin named: the plain cat
  // Holding this pointer keeps the plain mesh alive, so the new mesh cannot reuse its address and
  // the inequality below means a different mesh.
  const engine::MeshPtr plainBody = model->Body()->GetMesh();
  model->SetSkin("Cat9");
  EXPECT_NE(model->Body()->GetMesh(), plainBody);
  // Code that looks for the first renderer in the children must still land on the body after the
  // rebuild.
  EXPECT_EQ(cat->GetComponentInChildren<engine::MeshRenderer>(), model->Body());
  // Counted by name so that an old body left beside the new one shows up as 2.
  int bodies = 0;
  for (auto* renderer : cat->GetComponentsInChildren<engine::MeshRenderer>())
    bodies += renderer->GetGameObject()->Name() == "body";
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(cat->GetTransform()->ChildCount(), 2);  // body and trail
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(CatModelTest, CatsOfOneSkinShareItsMeshesWhileOneShowsThemAndLetThemGoAfter) {
  auto body = [](GameObject* cat) { return cat->GetComponentInChildren<CatModel>()->Body()->GetMesh(); };
  GameObject* first = Ball(9);
  GameObject* second = Ball(9);
  // A weak pointer watches the mesh without keeping it alive; a MeshPtr held here would stop the
  // last check from ever seeing it expire.
  std::weak_ptr<engine::Mesh> shared = body(first);
  EXPECT_EQ(body(second), shared.lock());
  // Kept as a plain number because the mesh itself is expected to be gone when the rebuilt one is
  // compared with it.
  const int triangles = shared.lock()->TriangleCount();

  // Immediate destruction matters: the checks read the mesh's lifetime on the very next line.
  GameObject::DestroyImmediate(first);
  EXPECT_FALSE(shared.expired());  // the second cat still shows them
  GameObject::DestroyImmediate(second);
  EXPECT_TRUE(shared.expired());

  GameObject* again = Ball(9);  // built afresh, the same shape
  EXPECT_EQ(body(again)->TriangleCount(), triangles);
  EXPECT_TRUE(log_.Errors().empty());
}

struct PartPose {
  glm::vec3 position, euler, scale;
};

// Local transforms of the eleven moving parts, keyed by rig path. The cat must have every path, as
// the found transform is used directly.
std::map<std::string, PartPose> Pose(GameObject* cat) {
  std::map<std::string, PartPose> pose;
  for (const char* path : {catrig::kBody, catrig::kHead, catrig::kEarL, catrig::kEarR, catrig::kEyeL, catrig::kEyeR,
                           catrig::kTail, catrig::kPawFL, catrig::kPawFR, catrig::kPawBL, catrig::kPawBR}) {
    engine::Transform* t = cat->GetTransform()->Find(path);
    pose[path] = {t->LocalPosition(), t->LocalEulerAngles(), t->LocalScale()};
  }
  return pose;
}

// The largest change of any one part, with the units brought to a common scale: 0.005 of movement,
// 0.05 of scale and a turn of 4.5 degrees each count as 0.05. Both poses must hold the same paths,
// since at() throws on a missing one.
float Difference(const std::map<std::string, PartPose>& a, const std::map<std::string, PartPose>& b) {
  float most = 0.0f;
  for (const auto& [path, p] : a) {
    const PartPose& q = b.at(path);
    glm::vec3 turn = glm::abs(p.euler - q.euler);
    // Takes the short way round the circle: 350 against 10 degrees differs by 340, which becomes
    // 20.
    turn = glm::min(turn, glm::vec3(360.0f) - turn);
    most = std::max({most, glm::length(p.position - q.position) * 10.0f, glm::length(p.scale - q.scale),
                     glm::length(turn) / 90.0f});
  }
  return most;
}

TEST_F(CatModelTest, EveryClipMovesTheCatAndIdleVariantsFollowIdleState) {
  GameObject* cat = Ball(28);
  auto* animator = cat->GetComponent<engine::Animator>();
  // Taken before any clip plays, as the reference for every sample below.
  const auto rest = Pose(cat);
  for (const std::string& state : CatStateNames()) {
    float moved = 0.0f;
    // Several moments are sampled and the largest change kept, because a clip may pass through the
    // rest pose at one of them.
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f}) {
      animator->Play(state, 0, t);
      // With speed zero and a step of zero, the animator applies the pose at t without moving on
      // from it.
      animator->SetSpeed(0.0f);
      animator->Step(0.0f);
      moved = std::max(moved, Difference(Pose(cat), rest));
    }
    EXPECT_GT(moved, 0.05f) << state;
    animator->Rebind();
  }
  for (int variant : {1, 2, 8, 13, 14, 16, 17, 27, 28}) {
    animator->SetInteger("IdleState", variant);
    animator->Play("Idel");
    // Resolve gets the variant in its own map, so 28 must give "Idel28" whatever the animator
    // holds.
    EXPECT_EQ(animator->Controller()->Resolve("Idel", {{"IdleState", variant}})->name,
              "Idel" + std::to_string(variant));
  }
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(CatModelTest, HopsSquashAtBothEndsStretchInTheAirAndKeepTheFeetDown) {
  GameObject* cat = Ball(3);
  auto* animator = cat->GetComponent<engine::Animator>();
  engine::Transform* body = cat->GetTransform()->Find("body");
  for (const char* hop : {"Jump", "Cat28_Jump", "late", "lateright", "rotate", "rotateright"}) {
    SCOPED_TRACE(hop);
    // Returns the body's height scale at t and leaves the cat in that pose, which the position
    // check below relies on.
    auto at = [&](float t) {
      animator->Play(hop, 0, t);
      animator->SetSpeed(0.0f);
      animator->Step(0.0f);
      return body->LocalScale().y;
    };
    EXPECT_LT(at(0.0f), 0.9f);
    // Reads the pose left by at(0.0f). The body's centre must sink in step with its squash: at a
    // scale of 0.8 it sits at 0.8 of kBodyHeight, so the feet neither lift nor sink.
    EXPECT_NEAR(body->LocalPosition().y, catrig::kBodyHeight * body->LocalScale().y, 1e-4f);
    EXPECT_GT(at(0.12f), 1.08f);
    EXPECT_LT(at(1.0f), 0.9f);
  }
}

TEST_F(CatModelTest, TheSkinsDifferAtAGlance) {
  std::vector<CatSkinPtr> skins;
  std::set<CatPattern> patterns;
  std::set<CatAccessory> accessories;
  for (int id = 1; id <= 28; ++id) {
    skins.push_back(CatSkins::Get("Cat" + std::to_string(id)));
    patterns.insert(skins.back()->pattern);
    accessories.insert(skins.back()->accessory);
  }
  EXPECT_TRUE(log_.Errors().empty());
  // An exact count, so a skin that brings in a new pattern or drops the last use of one changes
  // this number.
  EXPECT_EQ(patterns.size(), 7u);
  EXPECT_GE(accessories.size(), 15u);
  // Any two cats differ in at least two of: coat colours, pattern, accessory.
  for (size_t a = 0; a < skins.size(); ++a) {
    for (size_t b = a + 1; b < skins.size(); ++b) {
      const CatSkin &x = *skins[a], &y = *skins[b];
      // Distance in red, green and blue, without alpha. A change of 0.1 in one channel is too
      // little, while 0.1 in two gives about 0.14 and counts.
      auto apart = [](const glm::vec4& p, const glm::vec4& q) { return glm::length(glm::vec3(p - q)) > 0.12f; };
      // Pattern colours are compared only when neither skin is Solid; otherwise fur alone decides
      // the coat.
      const bool coat = apart(x.fur, y.fur) || (x.pattern != CatPattern::Solid && y.pattern != CatPattern::Solid &&
                                                apart(x.patternColor, y.patternColor));
      // Each bool adds 0 or 1. Two cats with the same coat pass only if both pattern and accessory
      // differ.
      const int differences = coat + (x.pattern != y.pattern) + (x.accessory != y.accessory);
      EXPECT_GE(differences, 2) << "Cat" << a + 1 << " and Cat" << b + 1;
    }
  }
}

TEST_F(CatModelTest, ABadSkinFileLogsOneLineAndGivesThePlainCat) {
  namespace fs = std::filesystem;
  const fs::path root = pawbeat::testsupport::TestTempPath("cats");
  fs::create_directories(root / "Cats");
  // File text and the one line it must log. The position in the list is part of the skin name, so
  // the messages have to stay in step with the order.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"fur\": ", "cats: skin Bad0: malformed JSON"},
      {R"({"fur": "#FF0000", "patern": {"type": "tabby"}})", "cats: skin Bad1: unknown key \"patern\" in the skin"},
      {R"({"fur": "orange"})", "cats: skin Bad2: \"fur\" is not a colour: \"orange\""},
      {R"({"pattern": {"type": "plaid"}})", "cats: skin Bad3: unknown type \"plaid\""},
      {R"({"ears": {"size": 9}})", "cats: skin Bad4: ears size must be within 0.50 .. 1.60"},
      {R"([1, 2])", "cats: skin Bad5: the skin must be an object"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    std::ofstream(root / "Cats" / ("Bad" + std::to_string(i) + ".json")) << cases[i].first;
  }
  engine::Resources::SetRoot(root.string());
  const CatSkin plain;
  // Runs one past the list on purpose: Bad6 has no file and covers the missing skin.
  for (size_t i = 0; i <= cases.size(); ++i) {
    const std::string name = "Bad" + std::to_string(i);
    SCOPED_TRACE(name);
    // Each skin must log exactly one line, so the previous one's has to go first.
    log_.Clear();
    engine::Log::SetEcho(false);
    GameObject* cat = GameObject::Create("cat");
    CatModel* model = cat->AddComponent<CatModel>(name);
    engine::Log::SetEcho(true);
    const std::string expected =
        i < cases.size() ? cases[i].second : "cats: skin " + name + ": file not found (Cats/" + name + ".json)";
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{expected});
    ASSERT_NE(model->Body(), nullptr);
    // Bad1 names a valid red fur beside its unknown key, so this also shows that a faulty file is
    // dropped whole and not applied in part.
    EXPECT_EQ(model->Skin()->fur, plain.fur);
    EXPECT_EQ(model->Skin()->pattern, plain.pattern);
    EXPECT_NE(cat->GetTransform()->Find("tuowei"), nullptr);
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace pawbeat
