/*
 * Steps an Animator by hand and checks the pose it leaves on a small transform tree, along with
 * its state name, normalised time and fade flag. The fixture builds a controller in code; a test
 * then picks a state with Play or CrossFade, moves time with Step or UpdateAll, and reads the
 * transforms back. Expected numbers are worked out from the fixture's keys, so changing a clip
 * there changes the sums below. The later tests leave the fixture aside and cover parsing a
 * controller from JSON and loading it by name from the resource folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/Animator.h"
#include "engine/scene/Scene.h"
#include "support/TestTempFolder.h"

namespace {

using namespace engine;

// A cat with a body and a head; "Jump" lifts the body 1 unit at mid-clip, "Turn" spins the head to 90 degrees,
// "Up" holds the body at 2.5 and then hands over to "Idel", which scales it and has a variant chosen by "IdleState".
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::ResetActive();
    cat_ = GameObject::Create("cat");
    body_ = GameObject::Create("body", cat_->GetTransform())->GetTransform();
    head_ = GameObject::Create("head", body_)->GetTransform();
    // This 0.5 is the rest height that Rebind and the fade to "Idel" are expected to bring back.
    body_->SetLocalPosition({0, 0.5f, 0});
    auto controller = std::make_shared<AnimatorController>();
    // Key times are fractions of the clip, not seconds. With a length of 0.4 s, the middle key at
    // 0.5 is reached after 0.2 s.
    controller->AddClip(
        {"Jump",
         0.4f,
         false,
         {{"body", AnimChannel::Position, {{0, {0, 0.5f, 0}}, {0.5f, {0, 1.5f, 0}}, {1, {0, 0.5f, 0}}}, {}}}});
    AnimationClip turn{"Turn", 1.0f, true, {}};
    AnimationTrack spin;
    spin.path = "body/head";
    spin.channel = AnimChannel::Rotation;
    // The function receives the wrapped, normalised time: 1.5 s into this looping 1 s clip gives t
    // = 0.5 and so 45 degrees.
    spin.function = [](float t) { return glm::vec3(0, 90.0f * t, 0); };
    turn.tracks.push_back(spin);
    controller->AddClip(turn);
    controller->AddClip({"Idel", 1.0f, true, {{"body", AnimChannel::Scale, {{0, {1, 1, 1}}}, {}}}});
    controller->AddClip({"Idel16", 1.0f, true, {{"body", AnimChannel::Scale, {{0, {2, 2, 2}}}, {}}}});
    controller->AddClip({"Up", 1.0f, false, {{"body", AnimChannel::Position, {{0, {0, 2.5f, 0}}}, {}}}});
    // While "IdleState" is 16, playing "Idel" samples the clip "Idel16", yet CurrentState still
    // answers "Idel". Any other value keeps the plain clip.
    controller->variants["Idel"].push_back({"IdleState", 16, "Idel16"});
    // "Up" does not loop, so it has an end at which this hand-over can happen.
    controller->next["Up"] = "Idel";
    animator_ = cat_->AddComponent<Animator>();
    animator_->SetController(controller);
  }
  void TearDown() override { Scene::ResetActive(); }

  // The scene owns these objects, so the pointers hold until TearDown resets it.
  GameObject* cat_;
  Transform* body_;
  Transform* head_;
  Animator* animator_;
};

TEST_F(AnimatorTest, PlayRunsTheClipAndHoldsItsLastPose) {
  animator_->Play("Jump");
  // 0.1 s of 0.4 s is normalised 0.25, halfway between the keys at 0 and 0.5, so y is halfway from
  // 0.5 to 1.5.
  animator_->Step(0.1f);
  EXPECT_NEAR(body_->LocalPosition().y, 1.0f, 1e-5);
  EXPECT_NEAR(animator_->NormalizedTime(), 0.25f, 1e-5);
  animator_->Step(0.1f);
  EXPECT_NEAR(body_->LocalPosition().y, 1.5f, 1e-5);
  animator_->Step(1.0f);  // past the end of a clip that does not loop
  EXPECT_NEAR(body_->LocalPosition().y, 0.5f, 1e-5);
  // "Jump" has no entry in the next table, so it stays the current state after it ends.
  EXPECT_EQ(animator_->CurrentState(), "Jump");
}

TEST_F(AnimatorTest, AClipWithANextStateHandsOverWhenItEndsButNotWhileScrubbed) {
  // Set before "Up" ends, so that the hand-over to "Idel" resolves to the variant.
  animator_->SetInteger("IdleState", 16);
  animator_->SetSpeed(0.0f);
  // Starts at the very end of the clip. At speed 0 that alone must not trigger the hand-over, or a
  // scrubbed clip would slip away from the caller.
  animator_->Play("Up", 0, 1.0f);
  animator_->Step(0.5f);
  EXPECT_EQ(animator_->CurrentState(), "Up");
  animator_->SetSpeed(1.0f);
  animator_->Step(0.5f);  // ends "Up": the idle variant fades in
  EXPECT_EQ(animator_->CurrentState(), "Idel");
  EXPECT_TRUE(animator_->IsInTransition());
  animator_->Step(0.5f);
  EXPECT_FALSE(animator_->IsInTransition());
  // The scale of 2 comes from "Idel16", which proves the variant was used even though the state is
  // called "Idel".
  EXPECT_NEAR(body_->LocalScale().x, 2.0f, 1e-5);
}

TEST_F(AnimatorTest, SpeedZeroScrubsAtTheGivenNormalisedTime) {
  for (float progress : {0.25f, 0.5f, 0.75f}) {
    // Clears the state and pose left by the previous pass, so every progress value starts from
    // rest.
    animator_->Rebind();
    animator_->SetSpeed(0.0f);
    animator_->Play("Jump", 0, progress);
    animator_->Step(0.5f);  // time does not move at speed 0
    // The keys form a tent with its peak at 0.5. Progress 0.25 gives 0.5 + 2 x 0.25 = 1.0, 0.5
    // gives 1.5, and 0.75 gives 1.0 again.
    EXPECT_NEAR(body_->LocalPosition().y, 0.5f + 2.0f * (0.5f - std::abs(progress - 0.5f)), 1e-5) << progress;
    EXPECT_FLOAT_EQ(animator_->NormalizedTime(), progress);
  }
}

TEST_F(AnimatorTest, LoopingClipsWrapAndCodeClipsDriveDeepParts) {
  animator_->Play("Turn");
  animator_->Step(1.5f);
  // NormalizedTime keeps counting whole loops, so it reads 1.5; the wrapping applies to the time
  // at which the tracks are sampled.
  EXPECT_NEAR(animator_->NormalizedTime(), 1.5f, 1e-5);
  EXPECT_NEAR(head_->LocalEulerAngles().y, 45.0f, 1e-3);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheOldPoseToTheNewOne) {
  animator_->Play("Up");
  // A zero step writes the pose without moving time, so the fade below has a known starting
  // height.
  animator_->Step(0.0f);
  EXPECT_NEAR(body_->LocalPosition().y, 2.5f, 1e-5);
  // Into "Jump" at its middle (y 1.5) over 0.5 x its 0.4 s: 0.2 s.
  animator_->CrossFade("Jump", 0.5f, -1, 0.25f);
  EXPECT_TRUE(animator_->IsInTransition());
  animator_->Step(0.05f);                   // a quarter of the fade; the jump has moved on to normalised time 0.375
  const float jumpY = 0.5f + 1.0f * 0.75f;  // three quarters of the way up
  // With jumpY at 1.25, a quarter of the way from 2.5 is 2.5 - 1.25 x 0.25 = 2.1875.
  EXPECT_NEAR(body_->LocalPosition().y, 2.5f + (jumpY - 2.5f) * 0.25f, 1e-4);
  // The fade has now had 0.25 s, more than its 0.2 s.
  animator_->Step(0.2f);
  EXPECT_FALSE(animator_->IsInTransition());
  EXPECT_EQ(animator_->CurrentState(), "Jump");
}

TEST_F(AnimatorTest, PartsOnlyTheOldStateMovedEaseBackToRest) {
  animator_->Play("Up");
  animator_->Step(0.0f);
  // A fade of 1.0 times the 1 s clip takes one second, so each half-second step below covers half
  // of it.
  animator_->CrossFade("Idel", 1.0f);  // Idel moves only the scale
  animator_->Step(0.5f);
  EXPECT_NEAR(body_->LocalPosition().y, 1.5f, 1e-4);  // halfway between 2.5 and the rest 0.5
  // At speed 0 nothing advances, the fade included.
  animator_->SetSpeed(0.0f);
  animator_->Step(1.0f);
  EXPECT_TRUE(animator_->IsInTransition());
  EXPECT_NEAR(body_->LocalPosition().y, 1.5f, 1e-4);
  animator_->SetSpeed(1.0f);
  // The speed 0 step added nothing, so this second half completes the fade and the body is back at
  // 0.5.
  animator_->Step(0.5f);
  EXPECT_NEAR(body_->LocalPosition().y, 0.5f, 1e-4);
}

TEST_F(AnimatorTest, IntegerParameterChoosesTheVariantAndSurvivesRebind) {
  animator_->Play("Idel");
  animator_->Step(0.1f);
  // "IdleState" has not been set yet, matches no variant, and the plain clip is used.
  EXPECT_FLOAT_EQ(body_->LocalScale().x, 1.0f);
  animator_->SetInteger("IdleState", 16);
  animator_->Rebind();
  // A fade of zero length shows the new pose in full at the next step, so the scale is 2 and not a
  // blend.
  animator_->CrossFade("Idel", 0.0f);
  animator_->Step(0.1f);
  EXPECT_FLOAT_EQ(body_->LocalScale().x, 2.0f);
  EXPECT_EQ(animator_->GetInteger("IdleState"), 16);
  // A parameter that was never set reads as 0 instead of failing.
  EXPECT_EQ(animator_->GetInteger("Missing"), 0);
}

TEST_F(AnimatorTest, RebindRestoresTheRestPoseAndUnknownStatesLogOnce) {
  animator_->Play("Jump", 0, 0.5f);
  animator_->Step(0.0f);
  // "Jump" has moved the body and "Turn" now moves the head, so Rebind has to restore parts
  // touched by an earlier state as well as by the current one.
  animator_->Play("Turn", 0, 0.5f);
  animator_->Step(0.0f);
  animator_->Rebind();
  EXPECT_NEAR(body_->LocalPosition().y, 0.5f, 1e-6);
  EXPECT_NEAR(head_->LocalEulerAngles().y, 0.0f, 1e-4);
  EXPECT_EQ(animator_->CurrentState(), "");
  LogCapture log;
  // Silences the echo for an error the test expects; the capture still receives the line.
  Log::SetEcho(false);
  animator_->Play("Fly");
  Log::SetEcho(true);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Animator cat: no state Fly"});
  // A failed Play does not leave the unknown name behind as the current state.
  EXPECT_EQ(animator_->CurrentState(), "");
}

TEST_F(AnimatorTest, UpdateAllStepsOnlyLiveAnimators) {
  animator_->Play("Jump");
  cat_->SetActive(false);
  Animator::UpdateAll(0.1f);
  // The inactive object was passed over, so its time has not moved; once active again, 0.1 s of
  // 0.4 s gives 0.25.
  EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0.0f);
  cat_->SetActive(true);
  Animator::UpdateAll(0.1f);
  EXPECT_NEAR(animator_->NormalizedTime(), 0.25f, 1e-5);
}

TEST(AnimatorControllerTest, ReadsClipsAndVariantsFromJsonAndRejectsBadTracks) {
  std::string error;
  // The keys are listed with time 1 before time 0 on purpose, and "Idel" has neither length nor
  // tracks, which must still parse.
  auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "default": "Idel",
      "clips": [{"name": "Jump", "length": 0.4, "tracks": [{"path": "body", "channel": "position",
                 "keys": [[1, [0, 0, 0]], [0, [0, 1, 0]]]}]},
                {"name": "Idel", "loop": true}],
      "variants": [{"state": "Idel", "parameter": "IdleState", "value": 8, "clip": "Jump"}]})"),
                                                 error);
  ASSERT_TRUE(controller.has_value()) << error;
  EXPECT_EQ(controller->defaultState, "Idel");
  const AnimationClip* jump = controller->Resolve("Jump", {});
  ASSERT_NE(jump, nullptr);
  EXPECT_FLOAT_EQ(jump->length, 0.4f);
  EXPECT_EQ(jump->tracks[0].Sample(0.0f), glm::vec3(0, 1, 0));  // keys sorted by time
  // Halfway between y 1 at time 0 and y 0 at time 1.
  EXPECT_EQ(jump->tracks[0].Sample(0.5f), glm::vec3(0, 0.5f, 0));
  // The variant yields the very clip that "Jump" resolves to, the same pointer and not a copy.
  EXPECT_EQ(controller->Resolve("Idel", {{"IdleState", 8}}), jump);
  EXPECT_EQ(controller->Resolve("Idel", {{"IdleState", 1}})->name, "Idel");
  EXPECT_TRUE(controller->HasState("Idel"));

  EXPECT_FALSE(AnimatorController::FromJson(
      nlohmann::json::parse(
          R"({"clips": [{"name": "A", "tracks": [{"channel": "colour", "keys": [[0, [0, 0, 0]]]}]}]})"),
      error));
  EXPECT_EQ(error, "clip A: unknown channel colour");
  // A clip without a name is refused, since states and variants refer to clips by name.
  EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(R"({"clips": [{"length": 1}]})"), error));
}

}  // namespace

namespace {

TEST(AnimatorControllersTest, LoadsFromTheAnimFolderOnceAndNamesWhatIsMissing) {
  namespace fs = std::filesystem;
  // The resource root is shared by the whole process, so it is kept here and put back at the end.
  const std::string previous = engine::Resources::Root();
  fs::path root = pawbeat::testsupport::TestTempPath("anim");
  fs::create_directories(root / "Anim");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything reads it.
  std::ofstream(root / "Anim" / "Cat.json") << R"({"default": "Idel", "clips": [{"name": "Idel", "loop": true}]})";
  std::ofstream(root / "Anim" / "Broken.json") << "{";
  engine::Resources::SetRoot(root.string());
  // Drops controllers cached by earlier tests, which could otherwise answer for "Cat".
  engine::AnimatorControllers::Clear();

  auto cat = engine::AnimatorControllers::Get("Cat");
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(engine::AnimatorControllers::Get("Cat"), cat);
  engine::Animator animator;
  std::string error;
  EXPECT_TRUE(animator.ReadFields(nlohmann::json::parse(R"({"controller": "Cat", "speed": 0.5})"), error)) << error;
  EXPECT_EQ(animator.Controller(), cat);
  EXPECT_FLOAT_EQ(animator.Speed(), 0.5f);

  engine::LogCapture log;
  engine::Log::SetEcho(false);
  EXPECT_EQ(engine::AnimatorControllers::Get("Dog"), nullptr);
  EXPECT_EQ(engine::AnimatorControllers::Get("Broken"), nullptr);
  EXPECT_FALSE(animator.ReadFields(nlohmann::json::parse(R"({"controller": "Dog"})"), error));
  engine::Log::SetEcho(true);
  // Two lines come from the direct lookups and the third from ReadFields asking for "Dog" again: a
  // failed lookup is reported each time.
  ASSERT_EQ(log.Errors().size(), 3u);
  EXPECT_EQ(log.Errors()[0], "render: animator controller not found: Dog");
  EXPECT_EQ(log.Errors()[1], "render: animator controller Broken: malformed JSON");
  EXPECT_EQ(error, "no animator controller Dog");

  // Clears the cache before the root goes back, so this folder's "Cat" cannot reach a later test.
  engine::AnimatorControllers::Clear();
  engine::Resources::SetRoot(previous);
  fs::remove_all(root);
}

}  // namespace
