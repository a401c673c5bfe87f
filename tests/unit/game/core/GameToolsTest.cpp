// Template loading, names without the copy suffix, random orders, layers, vibration through the engine seam.

#include <algorithm>
#include <set>

#include "engine/platform/Vibration.h"
#include "engine/scene/GameObject.h"
#include "game/config/RandomOrder.h"
#include "game/core/GameTools.h"
#include "game/core/VibrateTool.h"
#include "unit/game/gameplay/TrackTestSupport.h"

namespace pawbeat {
namespace {

// The log capture and Run() used below come from TrackTest.
class GameToolsTest : public testing::TrackTest {};

TEST_F(GameToolsTest, RemoveNameCutsTheCopySuffixAndLeavesOtherNamesAlone) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // One cut is made, from an opening parenthesis, whatever stands inside it. "Tile (x)" loses
  // "(x)" but keeps its space, text behind the suffix stays, and of two suffixes one remains.
  for (const Case& c : {Case{"Block(Clone)", "Block"}, Case{"Block", "Block"}, Case{"", ""}, Case{"Tile (x)", "Tile "},
                        Case{"A(Clone)(Clone)", "A(Clone)"}, Case{"Cat(Clone)Tail", "CatTail"}}) {
    EXPECT_EQ(GameTools::RemoveName(c.name), c.expected) << c.name;
  }
}

TEST_F(GameToolsTest, ResourceLoadPlacesTheCopyUnderItsParentOrLogsAMissingTemplate) {
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  // The parent is moved and scaled so that a copy placed by world values would show: its local
  // position would not be zero, nor its local scale one.
  parent->GetTransform()->SetPosition({1, 2, 3});
  parent->GetTransform()->SetLocalScale(glm::vec3(2.0f));
  engine::GameObject* tile = GameTools::ResourceLoad("Prefab/Block", parent->GetTransform());
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->Name(), "Block");
  EXPECT_EQ(tile->GetTransform()->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(tile->GetTransform()->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(tile->GetTransform()->Position(), glm::vec3(1, 2, 3));
  GameTools::SetTransformLayer(tile->GetTransform(), 7);
  // The layer was set on the root of the copy and is read from its child, so it must have been
  // passed down.
  EXPECT_EQ(tile->GetTransform()->Find("block")->GetGameObject()->Layer(), 7);

  EXPECT_EQ(GameTools::ResourceLoad("Prefab/NoSuchThing", parent->GetTransform()), nullptr);
  EXPECT_TRUE(log.Contains("the path obj is null, check the pathPrefab/NoSuchThing"));
}

TEST_F(GameToolsTest, RandomOrdersHoldEachValueOnceAndDrawsStayInRange) {
  // The upper bound is exclusive: 0 to 1 holds just 0, and 0 to 5 holds 0 to 4.
  EXPECT_EQ(GameTools::GetRandomArr(0, 1), std::vector<int>{0});
  std::vector<int> order = GameTools::GetRandomArr(0, 5);
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  for (int round = 0; round < 20; ++round) {
    std::vector<int> drawn = GameTools::GetRandomArr(1, 10, 8);
    std::set<int> distinct(drawn.begin(), drawn.end());
    // A set drops repeats, so a size of 8 proves that the eight values drawn from 1 to 9 all
    // differ.
    EXPECT_EQ(distinct.size(), 8u);
    EXPECT_GE(*distinct.begin(), 1);
    EXPECT_LE(*distinct.rbegin(), 9);
  }
  // Draws follow the algorithm: r picks from the pool, which swaps the last value into the hole.
  RandomOrder::SetDraw([](int) { return 0; });
  // With every draw 0, the pool 1 2 3 4 gives 1 and 4 moves into its place; 4 2 3 gives 4 and 3
  // moves up; 3 2 gives 3.
  EXPECT_EQ(GameTools::GetRandomArr(1, 5, 3), (std::vector<int>{1, 4, 3}));
  RandomOrder::SetDraw(nullptr);
  // Asking for five out of three values returns the three there are and logs one error. The count
  // of one also shows that the calls before it logged none.
  EXPECT_EQ(GameTools::GetRandomArr(0, 3, 5).size(), 3u);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(GameToolsTest, ClearAllChildDestroysTheLastChildFirstAStepApart) {
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  for (const char* name : {"a", "b", "c"}) engine::GameObject::Create(name, parent->GetTransform());
  GameTools::ClearAllChild(parent->GetTransform());
  Run(0.32f, 0.01f);
  // The first run is long enough for one removal but not two. That c went first shows in b now
  // being the last child.
  ASSERT_EQ(parent->GetTransform()->ChildCount(), 2);
  EXPECT_EQ(parent->GetTransform()->GetChild(1)->GetGameObject()->Name(), "b");
  Run(0.6f, 0.01f);
  EXPECT_EQ(parent->GetTransform()->ChildCount(), 0);
}

class CountingVibration : public engine::VibrationDevice {
 public:
  explicit CountingVibration(std::vector<int>& calls) : calls_(calls) {}
  void Vibrate(int milliseconds) override { calls_.push_back(milliseconds); }
  // Answers true so that it can be told from the false expected once no device is set.
  bool IsExcludedDevice() const override { return true; }

 private:
  // The device is handed over to the engine, so the calls are kept in the test's own vector, which
  // has to outlive the device.
  std::vector<int>& calls_;
};

TEST_F(GameToolsTest, VibrationGoesToTheDeviceOnlyWhileTheSwitchIsOn) {
  std::vector<int> calls;
  engine::Vibration::SetDevice(std::make_unique<CountingVibration>(calls));
  int state = 1;
  // The switch is read again on each StartVibrate, so changing the local is enough to turn
  // vibration off and on.
  VibrateTool::VibrationStateSource = [&] { return state; };
  VibrateTool::Instance()->StartVibrate(20);
  state = 0;
  VibrateTool::Instance()->StartVibrate(20);
  state = 1;
  VibrateTool::Instance()->StartVibrate(5);
  // The second 20 is missing because the switch was off. The last call uses 5 so that it can't be
  // mistaken for that one.
  EXPECT_EQ(calls, (std::vector<int>{20, 5}));
  EXPECT_TRUE(VibrateTool::Instance()->IsExcludedDevice());
  // Takes the device out before the vector it writes to goes out of scope.
  engine::Vibration::SetDevice(nullptr);
  EXPECT_FALSE(VibrateTool::Instance()->IsExcludedDevice());
}

}  // namespace
}  // namespace pawbeat
