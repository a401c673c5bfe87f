/*
 * Exercises the scene tree: path lookup, sibling order, activation, deferred and immediate
 * destruction, and the order in which component hooks run. Recorder components write their hooks
 * into a journal owned by the fixture, and tests compare that journal with the expected list,
 * often clearing it first to drop the hooks from setup. The scene owns the objects, so raw
 * pointers in a test go stale once their object is destroyed. Delayed work runs only when a test
 * calls RunStarts or EndFrame, which makes the timing explicit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Records every hook with the object's name, in order, into one shared journal.
class Recorder : public Component {
 public:
  // The journal is borrowed and has to outlive the component, because OnDisable and OnDestroy
  // still write to it.
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
  // Reads the name from the owning object, so that object has to exist still when OnDestroy runs.
  void Note(const char* hook) { journal_->push_back(std::string(hook) + " " + GetGameObject()->Name()); }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  std::vector<std::string>* journal_;
};

// Does nothing itself; it gives the lookup tests a component type of their own to search for.
class Marker : public Component {};

// Destroys a victim at once from its OnDisable: the kind of call that must not free objects under a running loop.
class Destroyer : public Component {
 public:
  GameObject* victim = nullptr;
  std::vector<std::string>* journal = nullptr;

 protected:
  void OnDisable() override {
    GameObject::DestroyImmediate(victim);
    // Written after the destroy request returns, so the journal shows whether the victim's hooks
    // ran during the call or later.
    journal->push_back(victim ? "asked" : "none");
    // Forgets the victim, so a later OnDisable does not pass on a pointer to an object that is
    // gone.
    victim = nullptr;
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Scene::ResetActive(); }
  // Resetting here runs the remaining destroy hooks while the fixture's journal still exists;
  // waiting until after the fixture is gone would leave the recorders writing to freed memory.
  void TearDown() override { Scene::ResetActive(); }

  // Game / Audio / MusicSource, Game / Blocks / Block, and a second root.
  void BuildRegistryScene() {
    game = GameObject::Create("Game");
    audio = GameObject::Create("Audio", game->GetTransform());
    music = GameObject::Create("MusicSource", audio->GetTransform());
    blocks = GameObject::Create("Blocks", game->GetTransform());
    GameObject::Create("Other");
  }

  std::vector<std::string> journal;
  // These stay null in tests that do not call BuildRegistryScene.
  GameObject* game = nullptr;
  GameObject* audio = nullptr;
  GameObject* music = nullptr;
  GameObject* blocks = nullptr;
};

TEST_F(SceneTest, FindsObjectsByPathFromTheRoots) {
  BuildRegistryScene();
  audio->SetActive(false);  // the registry looks up inactive objects as well
  EXPECT_EQ(GameObject::Find("Game"), game);
  EXPECT_EQ(GameObject::Find("Game/Audio/MusicSource"), music);
  // A leading slash is accepted and changes nothing, as paths start at the roots anyway.
  EXPECT_EQ(GameObject::Find("/Game/Blocks"), blocks);
  EXPECT_EQ(GameObject::Find("Game/Audio/Missing"), nullptr);
  EXPECT_EQ(GameObject::Find("Audio/MusicSource"), nullptr);  // paths start at a root
  EXPECT_EQ(GameObject::Find(""), nullptr);
  EXPECT_EQ(game->GetTransform()->Find("Audio/MusicSource"), music->GetTransform());
  EXPECT_EQ(audio->GetTransform()->Find("MusicSource"), music->GetTransform());
  EXPECT_EQ(game->GetTransform()->Find("MusicSource"), nullptr);  // only direct children by bare name
}

TEST_F(SceneTest, SiblingIndexMovesWithinTheParentAndClamps) {
  GameObject* parent = GameObject::Create("P");
  std::vector<GameObject*> kids;
  for (const char* name : {"a", "b", "c", "d"}) kids.push_back(GameObject::Create(name, parent->GetTransform()));
  // Joins the child names in sibling order, so a whole arrangement can be compared as one short
  // string.
  auto order = [&] {
    std::string names;
    for (int i = 0; i < parent->GetTransform()->ChildCount(); ++i) {
      names += parent->GetTransform()->GetChild(i)->GetGameObject()->Name();
    }
    return names;
  };
  kids[3]->GetTransform()->SetSiblingIndex(0);
  EXPECT_EQ(order(), "dabc");
  // An index past the end means the last place: "d" goes from the front back to the end.
  kids[3]->GetTransform()->SetSiblingIndex(99);
  EXPECT_EQ(order(), "abcd");
  kids[1]->GetTransform()->SetAsLastSibling();
  EXPECT_EQ(order(), "acdb");
  EXPECT_EQ(kids[1]->GetTransform()->GetSiblingIndex(), 3);
  // A negative index means the first place, so "b" moves from the end to the front.
  kids[1]->GetTransform()->SetSiblingIndex(-5);
  EXPECT_EQ(order(), "bacd");

  LogCapture log;
  // Valid indices are 0 to 3 for four children. Index 4 gives null and one error line, unlike
  // SetSiblingIndex, which clamps.
  EXPECT_EQ(parent->GetTransform()->GetChild(4), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"scene: GetChild: index 4 out of range on P (4 children)"});
}

TEST_F(SceneTest, ActivationPropagatesAndDeliversEnableHooks) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root->GetTransform());
  GameObject* leaf = GameObject::Create("Leaf", mid->GetTransform());
  root->AddComponent<Recorder>(&journal);
  leaf->AddComponent<Recorder>(&journal);
  // Adding a component to an active object runs Awake and OnEnable at once, before AddComponent
  // returns.
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake Root", "OnEnable Root", "Awake Leaf", "OnEnable Leaf"}));

  journal.clear();
  // The leaf goes inactive through its parent while its own flag stays on, which is the difference
  // the next two checks look at.
  mid->SetActive(false);
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_TRUE(leaf->ActiveSelf());
  leaf->SetActive(false);  // already inactive in hierarchy: no hook
  // The leaf is already inactive and hears nothing more, so the root alone adds an entry.
  root->SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable Leaf", "OnDisable Root"}));

  journal.clear();
  root->SetActive(true);
  // The whole chain above the leaf is active again, but its own flag was switched off earlier and
  // holds it back until it is set itself.
  mid->SetActive(true);  // the leaf's own flag is still off
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  leaf->SetActive(true);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  EXPECT_EQ(journal, (std::vector<std::string>{"OnEnable Root", "OnEnable Leaf"}));

  // A disabled component hears nothing of activation, and moving under an inactive parent disables.
  journal.clear();
  // Disabling the component is what writes "OnDisable Root"; the two activation changes that
  // follow reach the leaf and leave the disabled recorder alone.
  root->GetComponent<Recorder>()->SetEnabled(false);
  root->SetActive(false);
  root->SetActive(true);
  GameObject* parked = GameObject::Create("Parked");
  parked->SetActive(false);
  // The leaf was active until now, so moving it below an inactive parent sends the final
  // "OnDisable Leaf".
  leaf->GetTransform()->SetParent(parked->GetTransform());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable Root", "OnDisable Leaf", "OnEnable Leaf", "OnDisable Leaf"}));
}

TEST_F(SceneTest, StartRunsOnceForLiveComponentsOnly) {
  GameObject* live = GameObject::Create("Live");
  GameObject* asleep = GameObject::Create("Asleep");
  asleep->SetActive(false);
  live->AddComponent<Recorder>(&journal);
  asleep->AddComponent<Recorder>(&journal);
  // Drops the hooks written while the components were being added, leaving the Start calls to be
  // checked.
  journal.clear();
  Scene::Active().RunStarts();
  // The second call finds nothing left to start, so "Start Live" appears once.
  Scene::Active().RunStarts();
  EXPECT_EQ(journal, std::vector<std::string>{"Start Live"});
  // The sleeping component was not forgotten by the earlier calls; it starts with the next
  // RunStarts after its object wakes.
  asleep->SetActive(true);
  journal.clear();
  Scene::Active().RunStarts();
  EXPECT_EQ(journal, std::vector<std::string>{"Start Asleep"});
}

TEST_F(SceneTest, ComponentsThatLeaveBeforeStartingLeaveTheOthersInOrder) {
  std::vector<GameObject*> objects;
  for (const char* name : {"A", "B", "C", "D"}) {
    objects.push_back(GameObject::Create(name));
    // Switched off before the recorder is added, so all four components are still waiting for
    // Start when two of them leave.
    objects.back()->SetActive(false);
    objects.back()->AddComponent<Recorder>(&journal);
  }
  // B leaves together with its object and C by removal of the component alone, the two ways out of
  // the waiting list.
  GameObject::DestroyImmediate(objects[1]);
  objects[2]->RemoveComponent(objects[2]->GetComponent<Recorder>());
  // Runs with no live component waiting: A and D must stay in the list, and nothing may reach the
  // two that left.
  Scene::Active().RunStarts();
  // D is woken before A, yet A starts first: the order is that of adding, not of activation.
  objects[3]->SetActive(true);
  objects[0]->SetActive(true);
  journal.clear();
  Scene::Active().RunStarts();
  EXPECT_EQ(journal, (std::vector<std::string>{"Start A", "Start D"}));
}

// Many objects destroyed at once: a parent in the list takes its children (listed or not) with it, every hook runs
// once, nulls and repeats are ignored, and the survivors keep their order.
TEST_F(SceneTest, DestroyingManyAtOnceSweepsEachParentOnce) {
  GameObject* left = GameObject::Create("Left");
  GameObject* right = GameObject::Create("Right");
  std::vector<GameObject*> doomed;
  for (int i = 0; i < 6; ++i) {
    GameObject* object = GameObject::Create("L" + std::to_string(i), left->GetTransform());
    object->AddComponent<Recorder>(&journal);
    // Picks L0, L2 and L4, so survivors and doomed objects alternate under one parent.
    if (i % 2 == 0) doomed.push_back(object);
  }
  GameObject* far = GameObject::Create("R0", right->GetTransform());
  GameObject* under = GameObject::Create("R0child", far->GetTransform());
  under->AddComponent<Recorder>(&journal);
  doomed.insert(doomed.begin(), under);  // listed before its parent
  doomed.push_back(far);
  doomed.push_back(nullptr);
  // Listed a second time, to show that a repeat does not destroy the object twice.
  doomed.push_back(far);
  journal.clear();
  GameObject::DestroyImmediate(doomed);
  std::vector<std::string> names;
  for (int i = 0; i < left->GetTransform()->ChildCount(); ++i) {
    names.push_back(left->GetTransform()->GetChild(i)->GetGameObject()->Name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"L1", "L3", "L5"}));
  // R0 went and took its child along; the child appears once in the journal although it was listed
  // as well.
  EXPECT_EQ(right->GetTransform()->ChildCount(), 0);
  // Sorted because this test is about each hook running once, not about the order between objects.
  std::sort(journal.begin(), journal.end());
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDestroy L0", "OnDestroy L2", "OnDestroy L4", "OnDestroy R0child",
                                               "OnDisable L0", "OnDisable L2", "OnDisable L4", "OnDisable R0child"}));
}

// Delayed destroys happen in the EndFrame whose time has reached the request time plus the delay.
struct DestroyCase {
  const char* name;
  float delay;
  std::vector<double> frames;  // EndFrame times after a request made at time 10
  int aliveAfterFrames;        // how many of those frames the object survives
};

TEST_F(SceneTest, DeferredDestroyWaitsForTheEndOfTheDueFrame) {
  // The 0.3 s row is due at 10.3: it survives 10.1 and 10.2 and goes in the third frame. As 0.3f
  // lies slightly above 0.3, the result depends on that rounding not pushing the destroy on to
  // 10.4.
  const DestroyCase cases[] = {
      {"no delay: end of this frame", 0.0f, {10.0, 10.016}, 0},
      {"0.3 s", 0.3f, {10.1, 10.2, 10.3, 10.4}, 2},
      {"exactly due", 0.5f, {10.25, 10.5}, 1},
      {"negative counts as none", -1.0f, {10.0}, 0},
  };
  for (const auto& c : cases) {
    // A new scene for each row, so the clock and the pending requests of the row before do not
    // carry over.
    Scene::ResetActive();
    // Sets the scene's clock to 10; delays are counted from the latest frame time.
    Scene::Active().EndFrame(10.0);
    GameObject* parent = GameObject::Create("Parent");
    GameObject* doomed = GameObject::Create("Doomed", parent->GetTransform());
    doomed->AddComponent<Recorder>(&journal);
    journal.clear();
    GameObject::Destroy(doomed, c.delay);
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 1) << c.name << ": still there until the frame ends";
    int survived = 0;
    for (double t : c.frames) {
      Scene::Active().EndFrame(t);
      // Leaves before counting, so survived holds just the frames after which the object was still
      // there. For the 0.5 s delay, 10.25 counts and 10.5 does not.
      if (parent->GetTransform()->ChildCount() == 0) break;
      ++survived;
    }
    EXPECT_EQ(survived, c.aliveAfterFrames) << c.name;
    EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable Doomed", "OnDestroy Doomed"})) << c.name;
  }
}

TEST_F(SceneTest, DestroyingAParentCancelsPendingDestroysBelowIt) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent->GetTransform());
  GameObject* grandchild = GameObject::Create("Grandchild", child->GetTransform());
  grandchild->AddComponent<Recorder>(&journal);
  GameObject::Destroy(grandchild, 1.0f);
  GameObject::Destroy(child, 0.5f);
  GameObject::Destroy(child, 2.0f);  // a second request for the same object is harmless
  // The child is due at 0.5 and takes the grandchild with it, ahead of the grandchild's own time
  // of 1.0.
  Scene::Active().EndFrame(0.6);
  EXPECT_EQ(parent->GetTransform()->ChildCount(), 0);
  // By now both the grandchild's request for 1.0 and the child's second one for 2.0 would be due,
  // had they not been cancelled.
  Scene::Active().EndFrame(3.0);  // must not touch the freed grandchild
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDestroy Grandchild"), 1);

  // Destroyed at once: gone before the call returns, hooks children first.
  GameObject* other = GameObject::Create("Other");
  GameObject* inner = GameObject::Create("Inner", other->GetTransform());
  other->AddComponent<Recorder>(&journal);
  inner->AddComponent<Recorder>(&journal);
  journal.clear();
  GameObject::DestroyImmediate(other);
  // No EndFrame has run since the call, so the object is already out of the path lookup.
  EXPECT_EQ(GameObject::Find("Other"), nullptr);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"OnDisable Inner", "OnDestroy Inner", "OnDisable Other", "OnDestroy Other"}));
}

TEST_F(SceneTest, ImmediateDestroyFromAHookWaitsForTheOperationToFinish) {
  GameObject* root = GameObject::Create("Root");
  GameObject* first = GameObject::Create("First", root->GetTransform());
  GameObject* second = GameObject::Create("Second", root->GetTransform());
  // Sits on the first child, so its OnDisable runs while the root's deactivation still has the
  // second child ahead.
  auto* destroyer = first->AddComponent<Destroyer>();
  destroyer->victim = second;  // a sibling the deactivation loop has yet to visit
  destroyer->journal = &journal;
  second->AddComponent<Recorder>(&journal);
  journal.clear();
  root->SetActive(false);
  // The sibling still heard its OnDisable, then went once the whole deactivation was delivered.
  EXPECT_EQ(journal, (std::vector<std::string>{"asked", "OnDisable Second", "OnDestroy Second"}));
  // Only the first child is left.
  EXPECT_EQ(root->GetTransform()->ChildCount(), 1);

  // Destroying the parent from a hook of its own child, during the child's own destroy.
  destroyer->victim = root;
  journal.clear();
  root->SetActive(true);
  // Destroying the first child runs its OnDisable, which asks for the root to be destroyed as
  // well. That has to wait until the child's own destroy is done, and then the root goes before
  // the call returns.
  GameObject::DestroyImmediate(first);
  EXPECT_TRUE(Scene::Active().Roots().empty());
  // A further frame must find no leftover request for the objects just freed.
  Scene::Active().EndFrame(1.0);
}

TEST_F(SceneTest, ComponentLookupsWalkTheSubtreeInOrder) {
  BuildRegistryScene();
  Marker* onMusic = music->AddComponent<Marker>();
  Marker* onBlocks = blocks->AddComponent<Marker>();
  EXPECT_EQ(music->GetComponent<Marker>(), onMusic);
  // GetComponent looks at the object itself and not at its children.
  EXPECT_EQ(game->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(game->GetComponentInChildren<Marker>(), onMusic);
  // Depth first in sibling order: everything below Audio comes before Blocks.
  EXPECT_EQ(game->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{onMusic, onBlocks}));
  EXPECT_EQ(Scene::Active().FindObjectOfType<Marker>(), onMusic);

  audio->SetActive(false);
  // With Audio off, the marker below it is skipped unless inactive objects are asked for, as the
  // next line does.
  EXPECT_EQ(game->GetComponentInChildren<Marker>(), onBlocks);
  EXPECT_EQ(game->GetComponentInChildren<Marker>(true), onMusic);
  EXPECT_EQ(game->GetComponentsInChildren<Marker>(), std::vector<Marker*>{onBlocks});
  EXPECT_EQ(Scene::Active().FindObjectOfType<Marker>(), onBlocks);

  blocks->RemoveComponent(onBlocks);
  // The one remaining marker sits below the inactive Audio, so the plain search finds nothing
  // while the one with true still does.
  EXPECT_EQ(Scene::Active().FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(Scene::Active().FindObjectOfType<Marker>(true), onMusic);
}

TEST_F(SceneTest, LayersStayInRange) {
  GameObject* root = GameObject::Create("Ball");
  GameObject* child = GameObject::Create("Mesh", root->GetTransform());
  root->SetLayerRecursively(8);
  EXPECT_EQ(child->Layer(), 8);
  LogCapture log;
  root->SetLayer(32);
  // The refused value leaves the layer as it was, at 8, and writes one error that names the
  // object.
  EXPECT_EQ(root->Layer(), 8);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"scene: SetLayer: layer 32 out of range 0-31 on Ball"});
}

TEST_F(SceneTest, ResetRunsDestroyHooksAndEmptiesTheScene) {
  BuildRegistryScene();
  music->AddComponent<Recorder>(&journal);
  // Leaves a request pending, so the reset has to discard it along with the object it points to.
  GameObject::Destroy(game, 5.0f);
  journal.clear();
  Scene::ResetActive();
  EXPECT_TRUE(Scene::Active().Roots().empty());
  EXPECT_EQ(GameObject::Find("Game"), nullptr);
  // The reset takes the same path as an ordinary destroy: disable first, then destroy, once each.
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable MusicSource", "OnDestroy MusicSource"}));
  Scene::Active().EndFrame(10.0);  // the old pending destroy is gone with the old scene
}

}  // namespace
}  // namespace engine
