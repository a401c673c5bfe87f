/*
 * Checks that scene templates, JSON files under a resource root, turn into live object
 * hierarchies, and that the field readers accept or refuse single JSON values. A test writes a
 * template into a temporary folder, loads or instantiates it by its resource path without the
 * .json ending, then inspects the objects or the captured error lines. The resource root,
 * component registry, active scene and log echo are shared by the whole process, so the fixture
 * sets them up before a test and restores or clears them afterwards. Resetting the scene also
 * empties the template cache, which several tests depend on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateFields.h"
#include "support/TestTempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A component with fields; Awake must already see them.
class Spinner : public Component {
 public:
  bool ReadFields(const nlohmann::json& fields, std::string& error) override {
    // The && stops at the first field that fails, so error holds the message for that field and
    // label is not read after a bad speed.
    return fields::ReadFloat(fields, "speed", speed, error) && fields::ReadString(fields, "label", label, error);
  }
  float speed = 0.0f;
  std::string label;
  // Starts at -1, a value no template here uses, so an Awake that never ran can be told from one
  // that saw the default speed of 0.
  float speedAtAwake = -1.0f;

 protected:
  void Awake() override { speedAtAwake = speed; }
};

class Tag : public Component {};

// A Spinner that copies itself, so a template reads its fields once; `reads` counts the JSON reads.
class CopyingSpinner : public Spinner {
 public:
  bool ReadFields(const nlohmann::json& fields, std::string& error) override {
    ++reads;
    return Spinner::ReadFields(fields, error);
  }
  // speedAtAwake is left out on purpose: a copy can only show the right value there if its own
  // Awake ran after the fields were copied.
  std::unique_ptr<Component> CopyFields() const override {
    auto copy = std::make_unique<CopyingSpinner>();
    copy->speed = speed;
    copy->label = label;
    return copy;
  }
  // Static, so it counts over all instances and outlives a test; whoever checks it must set it to
  // 0 first.
  static inline int reads = 0;
};

// A component whose field reader misuses the JSON library and throws.
class Careless : public Component {
 public:
  bool ReadFields(const nlohmann::json& fields, std::string& error) override {
    // at() throws when "count" is missing and get<int>() throws when it is not a number, so the
    // failure leaves as an exception instead of a false return with an error text.
    count = fields.at("count").get<int>();
    return true;
  }
  int count = 0;
};

// Gives each test an empty template folder, three registered test components and a fresh scene.
// The old resource root is saved before it is replaced, because TearDown has to put it back for
// other tests in the same process.
class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = Resources::Root();
    root_ = pawbeat::testsupport::TestTempPath("scene_templates");
    // Clears what an interrupted earlier run may have left, so a test for a missing file cannot
    // find an old one.
    fs::remove_all(root_);
    // An ofstream does not create folders, so Write works only for resources placed under the
    // folders made here.
    fs::create_directories(root_ / "Prefab" / "Block");
    Resources::SetRoot(root_.string());
    ComponentRegistry::Register<Spinner>("TestSpinner");
    ComponentRegistry::Register<Tag>("TestTag");
    ComponentRegistry::Register<Careless>("TestCareless");
    Scene::ResetActive();
    Log::SetEcho(false);
  }
  void TearDown() override {
    Scene::ResetActive();
    Log::SetEcho(true);
    ComponentRegistry::Unregister("TestSpinner");
    ComponentRegistry::Unregister("TestTag");
    ComponentRegistry::Unregister("TestCareless");
    // SetUp does not register this name; one test does so itself. Removing it here covers that
    // test stopping early at a failed ASSERT, and in the other tests the name is simply not
    // registered.
    ComponentRegistry::Unregister("TestCopyingSpinner");
    Resources::SetRoot(previousRoot_);
    fs::remove_all(root_);
  }
  void Write(const std::string& resource, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the caller loads it.
    std::ofstream(root_ / (resource + ".json")) << text;
  }
  // The path as the error lines print it, used to build the expected messages.
  std::string FileOf(const std::string& resource) const { return (root_ / (resource + ".json")).string(); }

  fs::path root_;
  std::string previousRoot_;
};

// Uses the root's layer, placement, components and children, with nesting two levels deep. Top has
// a disabled component, Shine is an inactive object, and the Spinner on Bottom gives no fields, so
// it must keep its defaults.
const char* kBlock = R"({
  "layer": 3,
  "position": [1, 2, 3],
  "rotation": [0, 90, 0],
  "scale": [2, 2, 2],
  "components": [{"type": "TestSpinner", "speed": 4.5, "label": "top"}],
  "children": [
    {"name": "Top", "position": [0, 1, 0], "components": [{"type": "TestTag", "enabled": false}],
     "children": [{"name": "Shine", "active": false, "layer": 8}]},
    {"name": "Bottom", "components": [{"type": "TestSpinner"}, {"type": "TestTag"}]}
  ]
})";

TEST_F(TemplateTest, InstantiatesTheDescribedHierarchy) {
  Write("Prefab/Block/Block1", kBlock);
  GameObject* holder = GameObject::Create("Blocks");
  GameObject* block = Templates::Instantiate("Prefab/Block/Block1", holder->GetTransform());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Name(), "Block1(Clone)");
  EXPECT_EQ(block->GetTransform()->Parent(), holder->GetTransform());
  EXPECT_EQ(block->Layer(), 3);
  EXPECT_EQ(block->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
  // Angles are compared with a tolerance, unlike position and scale, which must come through
  // exactly.
  EXPECT_NEAR(block->GetTransform()->LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(block->GetTransform()->LocalScale(), glm::vec3(2, 2, 2));

  Spinner* spinner = block->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->speed, 4.5f);
  EXPECT_EQ(spinner->label, "top");
  // Equal to the value from the file, so the fields were read before Awake ran; in the other order
  // this would be 0.
  EXPECT_EQ(spinner->speedAtAwake, 4.5f);

  Transform* top = block->GetTransform()->Find("Top");
  ASSERT_NE(top, nullptr);
  // Children keep the order of the JSON array: Top is listed first, so its index is 0.
  EXPECT_EQ(top->GetSiblingIndex(), 0);
  EXPECT_FALSE(top->GetGameObject()->GetComponent<Tag>()->Enabled());
  GameObject* shine = block->GetTransform()->Find("Top/Shine")->GetGameObject();
  EXPECT_FALSE(shine->ActiveSelf());
  EXPECT_EQ(shine->Layer(), 8);
  EXPECT_EQ(shine->Name(), "Shine");  // only the copy's root carries the suffix
  // Scale 2 and yaw 90 of the root carry the child's (0, 1, 0) to world (1, 4, 3).
  glm::vec3 topWorld = top->Position();
  EXPECT_NEAR(topWorld.y, 4.0f, 1e-4f);
  Transform* bottom = block->GetTransform()->Find("Bottom");
  // Two entries in the file give a count of two, so the Transform is not part of Components().
  EXPECT_EQ(bottom->GetGameObject()->Components().size(), 2u);
  EXPECT_EQ(bottom->GetGameObject()->GetComponent<Spinner>()->speed, 0.0f);
}

// Follows one template through three stages: a copy that gets changed, a second copy made after
// the file was rewritten, and a third made after a scene reset. The second must match the original
// text, the third the new text.
TEST_F(TemplateTest, EachInstantiationIsAFreshCopyOfTheCachedDocument) {
  Write("Prefab/Block/Block1", kBlock);
  const Template* first = Templates::Load("Prefab/Block/Block1");
  ASSERT_NE(first, nullptr);
  GameObject* a = first->Instantiate();
  a->GetComponent<Spinner>()->speed = 99.0f;
  a->GetTransform()->SetLocalPosition({7, 7, 7});
  // The file changes on disk, but the template was read once.
  Write("Prefab/Block/Block1", R"({"components": [{"type": "TestTag"}]})");
  // The same pointer means the second Load was served from the cache and did not parse the
  // rewritten file.
  EXPECT_EQ(Templates::Load("Prefab/Block/Block1"), first);
  GameObject* b = Templates::Instantiate("Prefab/Block/Block1");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->GetComponent<Spinner>()->speed, 4.5f);
  EXPECT_EQ(b->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
  // Both copies were made without a parent, so each is a root of the active scene.
  EXPECT_EQ(Scene::Active().Roots().size(), 2u);
  // A scene reset also forgets the cache.
  Scene::ResetActive();
  GameObject* c = Templates::Instantiate("Prefab/Block/Block1");
  ASSERT_NE(c, nullptr);
  // The new text has only a TestTag, so a missing Spinner and a present Tag prove the file was
  // read again.
  EXPECT_EQ(c->GetComponent<Spinner>(), nullptr);
  EXPECT_NE(c->GetComponent<Tag>(), nullptr);
}

// Copies of a template whose components copy themselves: read from JSON once, yet every copy is its own, and
// changing one (fields, activity, placement) shows in no later copy. Covers the engine's copying types too.
TEST_F(TemplateTest, CopiesFromTheCachedFieldsStayIndependent) {
  ComponentRegistry::Register<CopyingSpinner>("TestCopyingSpinner");
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  MaterialLibrary::Register("TestTile", MakeMaterial("Lit", "TestTile"));
  // Needed because the counter is static and would otherwise carry reads over from an earlier run
  // of this test in the same process.
  CopyingSpinner::reads = 0;
  Write("Prefab/Block/Copying", R"({
    "components": [{"type": "TestCopyingSpinner", "speed": 2, "label": "a", "enabled": false},
                   {"type": "BoxCollider", "size": [1.5, 0.25, 1.5]}],
    "children": [{"name": "block", "components": [
      {"type": "MeshRenderer", "mesh": "Box", "material": "TestTile", "properties": {"_Alpha": 0.5}}]}]
  })");
  // Kept so that the first copies can be checked again once the last one has been made.
  std::vector<GameObject*> copies;
  for (int i = 0; i < 3; ++i) {
    copies.push_back(Templates::Instantiate("Prefab/Block/Copying"));
    ASSERT_NE(copies.back(), nullptr);
    GameObject* copy = copies.back();
    auto* spinner = copy->GetComponent<CopyingSpinner>();
    auto* collider = copy->GetComponent<BoxCollider>();
    auto* renderer = copy->GetTransform()->Find("block")->GetGameObject()->GetComponent<MeshRenderer>();
    // The pointers are used without further checks below, so a missing component has to end the
    // test here.
    ASSERT_TRUE(spinner && collider && renderer) << "copy " << i;
    EXPECT_EQ(spinner->speed, 2.0f) << "copy " << i;
    EXPECT_EQ(spinner->label, "a") << "copy " << i;
    // Awake runs on a disabled component too: this one is created with "enabled" false and still
    // recorded its speed. CopyFields does not carry the value over, so it comes from the copy's
    // own Awake.
    EXPECT_EQ(spinner->speedAtAwake, 2.0f) << "copy " << i;
    EXPECT_FALSE(spinner->Enabled()) << "copy " << i;
    EXPECT_EQ(collider->Size(), glm::vec3(1.5f, 0.25f, 1.5f)) << "copy " << i;
    EXPECT_EQ(renderer->GetMesh(), BuiltinMesh("Box")) << "copy " << i;
    EXPECT_EQ(renderer->SharedMaterial(), MaterialLibrary::Get("TestTile")) << "copy " << i;
    EXPECT_EQ(renderer->Overrides().GetFloat("_Alpha"), 0.5f) << "copy " << i;
    // Each copy is changed before the next is made.
    spinner->speed = 50.0f + static_cast<float>(i);
    spinner->label = "changed";
    spinner->SetEnabled(true);
    collider->SetSize({9, 9, 9});
    PropertyBlock block;
    block.SetFloat("_Alpha", 0.1f);
    renderer->SetPropertyBlock(block);
    renderer->GetMaterial()->SetFloat("_Alpha", 0.2f);  // its own instance: the shared material stays as it was
    copy->GetTransform()->SetLocalPosition({4, 4, 4});
  }
  // Three copies but one JSON read: later ones are made through CopyFields.
  EXPECT_EQ(CopyingSpinner::reads, 1);
  // Copy 0 must still hold 50, copy 1 holds 51 and copy 2 holds 52. Shared state would show the
  // last value in all of them.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(copies[i]->GetComponent<CopyingSpinner>()->speed, 50.0f + i) << "copy " << i;
  // The fallback of -1 is returned if the shared material has no _Alpha, so the check holds with
  // or without that property and fails only if the 0.2 set on a copy's instance leaked into it.
  EXPECT_NE(MaterialLibrary::Get("TestTile")->GetFloat("_Alpha", -1.0f), 0.2f);

  // A material registered again under the name shows in the next copy, as reading the fields would give it.
  MaterialPtr replaced = MakeMaterial("Lit", "TestTile");
  MaterialLibrary::Register("TestTile", replaced);
  GameObject* later = Templates::Instantiate("Prefab/Block/Copying");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->GetTransform()->Find("block")->GetGameObject()->GetComponent<MeshRenderer>()->SharedMaterial(),
            replaced);
  // A type removed from the registry since is refused again, not copied from what was read before.
  ComponentRegistry::Unregister("TestCopyingSpinner");
  // Created just before the failing call, so the exact comparison below sees only the lines from
  // that call.
  LogCapture log;
  EXPECT_EQ(Templates::Instantiate("Prefab/Block/Copying"), nullptr);
  // The object is named Copying, the last part of the resource path; the "(Clone)" suffix does not
  // appear in error lines.
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"scene: template Prefab/Block/Copying (" + FileOf("Prefab/Block/Copying") +
                                     "): unknown component type \"TestCopyingSpinner\" on Copying"});
}

// One broken template text and the end of the single error line it must produce.
struct BadCase {
  const char* name;
  const char* text;          // nullptr: no file at all
  std::string expectedTail;  // the error line after "scene: template Prefab/Block/Bad (<file>): "
};

TEST_F(TemplateTest, BadTemplatesLogOneLineNamingTheFileAndYieldNothing) {
  // Deep enough to overflow the stack of a recursive reader.
  const std::string deep = R"({"comment": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // Positions are counted from 1. In the deep case the text before the first bracket is 12
  // characters and the outer object is level 1, so column 76 is the 64th bracket and opens level
  // 65. 1e400 sits in columns 16 to 20 and is reported at its last character. 1e39 fits a double,
  // so it parses, but it exceeds the largest float (about 3.4e38) and is refused by the vector
  // reader instead. The entry for the deep text points into the string above, which must outlive
  // this table.
  const BadCase cases[] = {
      {"unknown component", R"({"children": [{"name": "Top", "components": [{"type": "Wobble"}]}]})",
       "unknown component type \"Wobble\" on Bad/Top"},
      {"malformed JSON", "{\n  \"layer\": 1,\n  \"children\": [\n}", "malformed JSON at line 4, column 1"},
      {"empty file", "", "malformed JSON at line 1, column 1"},
      {"100,000 levels deep", deep.c_str(), "JSON nested deeper than 64 levels at line 1, column 76"},
      {"number beyond a double", "{\n  \"position\": [1e400, 0, 0]}", "number out of range at line 2, column 20"},
      {"number beyond a float", R"({"position": [1e39, 0, 0]})", "\"position\" of Bad must be an array of 3 numbers"},
      {"bad vector", R"({"position": [1, 2]})", "\"position\" of Bad must be an array of 3 numbers"},
      {"layer out of range", R"({"layer": 40})", "\"layer\" of Bad must be a whole number 0-31"},
      {"child without name", R"({"children": [{"layer": 1}]})", "a child of Bad has no \"name\""},
      {"misspelt key", R"({"childs": []})", "unknown key \"childs\" on Bad"},
      {"component rejects a field", R"({"components": [{"type": "TestSpinner", "speed": "fast"}]})",
       "component \"TestSpinner\" on Bad: \"speed\" must be a number"},
  };
  for (const auto& c : cases) {
    // All cases reuse one resource name, so the cache must be emptied or a template from an
    // earlier case could answer for this one.
    Scene::ResetActive();
    Write("Prefab/Block/Bad", c.text);
    // A new capture for each case, so errors do not add up across the loop.
    LogCapture log;
    EXPECT_EQ(Templates::Instantiate("Prefab/Block/Bad"), nullptr) << c.name;
    // Comparing the whole list checks the text and also that exactly one line was logged.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"scene: template Prefab/Block/Bad (" + FileOf("Prefab/Block/Bad") +
                                                     "): " + c.expectedTail})
        << c.name;
    EXPECT_TRUE(Scene::Active().Roots().empty()) << c.name << ": no half-built copy is left";
  }
}

// A failed load is reported again on the next call and not swallowed as already known: Load and
// Instantiate each log the same line, which makes two.
TEST_F(TemplateTest, MissingFileLogsOnceForEveryFailedCall) {
  LogCapture log;
  EXPECT_EQ(Templates::Load("Prefab/Block/Nowhere"), nullptr);
  EXPECT_EQ(Templates::Instantiate("Prefab/Block/Nowhere"), nullptr);
  const std::string line =
      "scene: template Prefab/Block/Nowhere: file not found (" + Resources::Root() + "/Prefab/Block/Nowhere.json)";
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{line, line}));
  EXPECT_TRUE(Scene::Active().Roots().empty());
}

// The throwing component sits on a child and not on the root, so the error must name the path
// Careless/Inner, and the root above it must not stay in the scene.
TEST_F(TemplateTest, AThrowingFieldReaderFailsTheCopyWithoutCrashing) {
  Write("Prefab/Block/Careless", R"({"children": [{"name": "Inner", "components": [{"type": "TestCareless"}]}]})");
  LogCapture log;
  EXPECT_EQ(Templates::Instantiate("Prefab/Block/Careless"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  // rfind with position 0 returns 0 only if the line starts with this text. The rest is the JSON
  // library's own message, which is not pinned here but is printed on failure.
  EXPECT_EQ(log.Errors()[0].rfind("scene: template Prefab/Block/Careless (" + FileOf("Prefab/Block/Careless") +
                                      "): component \"TestCareless\" on Careless/Inner: ",
                                  0),
            0u)
      << log.Errors()[0];
  EXPECT_TRUE(Scene::Active().Roots().empty());
}

// Uses the readers directly on a parsed object, with no files or scene, hence no fixture. An
// absent key counts as success and leaves the target untouched, which is how component defaults
// survive.
TEST(TemplateFieldsTest, ReadsPresentFieldsAndNamesTheBadOnes) {
  const auto entry = nlohmann::json::parse(
      R"({"size": [1, 2, 3], "rgb": [1, 0.5, 0], "rgba": [1, 1, 1, 0.25], "count": 7, "flat": [1, 2],
          "half": 2.5, "word": "x", "on": true})");
  glm::vec3 size{9.0f};
  glm::vec3 untouched{9.0f};
  glm::vec4 rgb{0.0f};
  glm::vec4 rgba{0.0f};
  int count = 0;
  std::string error;
  EXPECT_TRUE(fields::ReadVec3(entry, "size", size, error));
  EXPECT_TRUE(fields::ReadVec3(entry, "absent", untouched, error));
  EXPECT_TRUE(fields::ReadColor(entry, "rgb", rgb, error));
  EXPECT_TRUE(fields::ReadColor(entry, "rgba", rgba, error));
  EXPECT_TRUE(fields::ReadInt(entry, "count", count, error));
  EXPECT_EQ(size, glm::vec3(1, 2, 3));
  EXPECT_EQ(untouched, glm::vec3(9.0f));
  // Three numbers are enough for a colour; alpha is then filled in as 1, even though the target
  // started at 0.
  EXPECT_EQ(rgb, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(rgba, glm::vec4(1, 1, 1, 0.25f));
  EXPECT_EQ(count, 7);
  EXPECT_TRUE(error.empty());

  float f = 0.0f;
  bool b = false;
  std::string text;
  glm::vec2 v2{0.0f};
  // Each row reads a key that exists but has the wrong shape or type: 2.5 is not a whole number,
  // and 7 does not pass as a boolean. Messages name only the key; the template code puts the
  // component and object in front.
  const std::pair<std::function<bool(std::string&)>, const char*> bad[] = {
      {[&](std::string& e) { return fields::ReadVec3(entry, "flat", size, e); },
       "\"flat\" must be an array of 3 numbers"},
      {[&](std::string& e) { return fields::ReadColor(entry, "flat", rgb, e); },
       "\"flat\" must be an array of 3 or 4 numbers"},
      {[&](std::string& e) { return fields::ReadInt(entry, "half", count, e); }, "\"half\" must be a whole number"},
      {[&](std::string& e) { return fields::ReadFloat(entry, "word", f, e); }, "\"word\" must be a number"},
      {[&](std::string& e) { return fields::ReadBool(entry, "count", b, e); }, "\"count\" must be true or false"},
      {[&](std::string& e) { return fields::ReadString(entry, "on", text, e); }, "\"on\" must be text"},
      {[&](std::string& e) { return fields::ReadVec2(entry, "size", v2, e); },
       "\"size\" must be an array of 2 numbers"},
  };
  for (const auto& [read, message] : bad) {
    // A fresh string for each row, so a message from the row before cannot satisfy the comparison.
    std::string e;
    EXPECT_FALSE(read(e)) << message;
    EXPECT_EQ(e, message);
  }
  EXPECT_EQ(size, glm::vec3(1, 2, 3)) << "a rejected field leaves the value as it was";
}

}  // namespace
}  // namespace engine
