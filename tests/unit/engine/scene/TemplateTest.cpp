#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A component with fields; Awake must already see them.
class Spinner : public Component {
 public:
  bool ReadFields(const nlohmann::json& fields, std::string& error) override {
    auto speedField = fields.find("speed");
    if (speedField != fields.end() && !speedField->is_number()) {
      error = "\"speed\" must be a number";
      return false;
    }
    if (speedField != fields.end()) speed = speedField->get<float>();
    label = fields.value("label", "");
    return true;
  }
  float speed = 0.0f;
  std::string label;
  float speedAtAwake = -1.0f;

 protected:
  void Awake() override { speedAtAwake = speed; }
};

class Tag : public Component {};

// A component whose field reader misuses the JSON library and throws.
class Careless : public Component {
 public:
  bool ReadFields(const nlohmann::json& fields, std::string& error) override {
    count = fields.at("count").get<int>();
    return true;
  }
  int count = 0;
};

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = Resources::Root();
    root_ = fs::path(::testing::TempDir()) / ("scene_templates_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Prefab" / "Block");
    Resources::SetRoot(root_.string());
    ComponentRegistry::Register<Spinner>("Spinner");
    ComponentRegistry::Register<Tag>("Tag");
    ComponentRegistry::Register<Careless>("Careless");
    Scene::ResetActive();
    Log::SetEcho(false);
  }
  void TearDown() override {
    Scene::ResetActive();
    Log::SetEcho(true);
    ComponentRegistry::Unregister("Spinner");
    ComponentRegistry::Unregister("Tag");
    ComponentRegistry::Unregister("Careless");
    Resources::SetRoot(previousRoot_);
    fs::remove_all(root_);
  }
  void Write(const std::string& resource, const std::string& text) {
    std::ofstream(root_ / (resource + ".json")) << text;
  }
  std::string FileOf(const std::string& resource) const { return (root_ / (resource + ".json")).string(); }

  fs::path root_;
  std::string previousRoot_;
};

const char* kBlock = R"({
  "layer": 3,
  "position": [1, 2, 3],
  "rotation": [0, 90, 0],
  "scale": [2, 2, 2],
  "components": [{"type": "Spinner", "speed": 4.5, "label": "top"}],
  "children": [
    {"name": "Top", "position": [0, 1, 0], "components": [{"type": "Tag", "enabled": false}],
     "children": [{"name": "Shine", "active": false, "layer": 8}]},
    {"name": "Bottom", "components": [{"type": "Spinner"}, {"type": "Tag"}]}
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
  EXPECT_NEAR(block->GetTransform()->LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(block->GetTransform()->LocalScale(), glm::vec3(2, 2, 2));

  Spinner* spinner = block->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->speed, 4.5f);
  EXPECT_EQ(spinner->label, "top");
  EXPECT_EQ(spinner->speedAtAwake, 4.5f);

  Transform* top = block->GetTransform()->Find("Top");
  ASSERT_NE(top, nullptr);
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
  EXPECT_EQ(bottom->GetGameObject()->Components().size(), 2u);
  EXPECT_EQ(bottom->GetGameObject()->GetComponent<Spinner>()->speed, 0.0f);
}

TEST_F(TemplateTest, EachInstantiationIsAFreshCopyOfTheCachedDocument) {
  Write("Prefab/Block/Block1", kBlock);
  const Template* first = Templates::Load("Prefab/Block/Block1");
  ASSERT_NE(first, nullptr);
  GameObject* a = first->Instantiate();
  a->GetComponent<Spinner>()->speed = 99.0f;
  a->GetTransform()->SetLocalPosition({7, 7, 7});
  // The file changes on disk, but the template was read once.
  Write("Prefab/Block/Block1", R"({"components": [{"type": "Tag"}]})");
  EXPECT_EQ(Templates::Load("Prefab/Block/Block1"), first);
  GameObject* b = Templates::Instantiate("Prefab/Block/Block1");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->GetComponent<Spinner>()->speed, 4.5f);
  EXPECT_EQ(b->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(Scene::Active().Roots().size(), 2u);
  // A scene reset also forgets the cache.
  Scene::ResetActive();
  GameObject* c = Templates::Instantiate("Prefab/Block/Block1");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetComponent<Spinner>(), nullptr);
  EXPECT_NE(c->GetComponent<Tag>(), nullptr);
}

struct BadCase {
  const char* name;
  const char* text;  // nullptr: no file at all
  std::string expectedTail;  // the error line after "Template Prefab/Block/Bad (<file>): "
};

TEST_F(TemplateTest, BadTemplatesLogOneLineNamingTheFileAndYieldNothing) {
  const BadCase cases[] = {
      {"unknown component", R"({"children": [{"name": "Top", "components": [{"type": "Wobble"}]}]})",
       "unknown component type \"Wobble\" on Bad/Top"},
      {"malformed JSON", "{\n  \"layer\": 1,\n  \"children\": [\n}", "malformed JSON at line 4, column 1"},
      {"empty file", "", "malformed JSON at line 1, column 1"},
      {"bad vector", R"({"position": [1, 2]})", "\"position\" of Bad must be an array of 3 numbers"},
      {"layer out of range", R"({"layer": 40})", "\"layer\" of Bad must be a whole number 0-31"},
      {"child without name", R"({"children": [{"layer": 1}]})", "a child of Bad has no \"name\""},
      {"misspelt key", R"({"childs": []})", "unknown key \"childs\" on Bad"},
      {"component rejects a field", R"({"components": [{"type": "Spinner", "speed": "fast"}]})",
       "component \"Spinner\" on Bad: \"speed\" must be a number"},
  };
  for (const auto& c : cases) {
    Scene::ResetActive();
    Write("Prefab/Block/Bad", c.text);
    LogCapture log;
    EXPECT_EQ(Templates::Instantiate("Prefab/Block/Bad"), nullptr) << c.name;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Template Prefab/Block/Bad (" + FileOf("Prefab/Block/Bad") +
                                                     "): " + c.expectedTail})
        << c.name;
    EXPECT_TRUE(Scene::Active().Roots().empty()) << c.name << ": no half-built copy is left";
  }
}

TEST_F(TemplateTest, MissingFileLogsOnceForEveryFailedCall) {
  LogCapture log;
  EXPECT_EQ(Templates::Load("Prefab/Block/Nowhere"), nullptr);
  EXPECT_EQ(Templates::Instantiate("Prefab/Block/Nowhere"), nullptr);
  const std::string line =
      "Template Prefab/Block/Nowhere: file not found (" + Resources::Root() + "/Prefab/Block/Nowhere.json)";
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{line, line}));
  EXPECT_TRUE(Scene::Active().Roots().empty());
}

TEST_F(TemplateTest, AThrowingFieldReaderFailsTheCopyWithoutCrashing) {
  Write("Prefab/Block/Careless", R"({"children": [{"name": "Inner", "components": [{"type": "Careless"}]}]})");
  LogCapture log;
  EXPECT_EQ(Templates::Instantiate("Prefab/Block/Careless"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0].rfind("Template Prefab/Block/Careless (" + FileOf("Prefab/Block/Careless") +
                                      "): component \"Careless\" on Careless/Inner: ",
                                  0),
            0u)
      << log.Errors()[0];
  EXPECT_TRUE(Scene::Active().Roots().empty());
}

}  // namespace
}  // namespace engine
