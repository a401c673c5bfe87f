/*
 * Checks that an audio source attached to a scene object plays on the process-wide audio output
 * and can be filled in from a JSON template. The fixture points the resource root at a temporary
 * folder and opens the virtual output, so playback time moves only when a test calls Update. One
 * test drives a component by hand and then closes the output under it; the other writes an MP3 and
 * templates to disk and instantiates them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AudioTestFiles.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

namespace fs = std::filesystem;

class AudioSourceComponentTest : public ::testing::Test {
 protected:
  // The old root is saved before it is replaced, and the component type is registered before any
  // template names it.
  void SetUp() override {
    engine::Log::SetEcho(false);
    previousRoot_ = engine::Resources::Root();
    root_ = audiotest::TempFolder() / "assets";
    fs::create_directories(root_ / "Audio");
    fs::create_directories(root_ / "Prefab");
    engine::Resources::SetRoot(root_.string());
    engine::AudioClip::ClearResourceCache();
    engine::Scene::ResetActive();
    engine::AudioSourceComponent::Register();
    engine::AudioSystem::Open(engine::AudioOutput::Virtual);
  }
  // Scene objects go first, while the output their sources play on is still open. The caches are
  // emptied too, because root, clips and templates outlive a single test.
  void TearDown() override {
    engine::Scene::ResetActive();
    engine::Templates::ClearCache();
    engine::AudioSystem::Close();
    engine::AudioClip::ClearResourceCache();
    engine::Resources::SetRoot(previousRoot_);
    engine::Log::SetEcho(true);
  }
  fs::path root_;
  std::string previousRoot_;
};

TEST_F(AudioSourceComponentTest, AComponentIsASourceOnTheOpenOutput) {
  engine::GameObject* object = engine::GameObject::Create("Music");
  auto* music = object->AddComponent<engine::AudioSourceComponent>();
  engine::AudioSource* source = music;  // the game holds it as a plain source
  source->SetClip(engine::AudioClip::FromSamples(std::vector<int16_t>(2000 * 2), 1000, 2, "two seconds"));
  source->SetPitch(1.2f);
  source->Play();
  // 60 steps of 1/60 s make 1 s, which at pitch 1.2 is 1.2 s into the clip, short of its 2 s end.
  for (int i = 0; i < 60; ++i) engine::AudioSystem::Backend().Update(1.0 / 60);
  EXPECT_NEAR(source->Time(), 1.2, 1e-6);
  // Closing the output takes the component's source with it; the next use makes a fresh one.
  engine::AudioSystem::Close();
  engine::AudioSystem::Open(engine::AudioOutput::Virtual);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Clip(), nullptr);
}

TEST_F(AudioSourceComponentTest, TemplatesFillTheFieldsAndLoadTheClip) {
  // A click frame of -1 matches no sample, so this is a plain tone.
  const std::string mp3 = audiotest::EncodeMp3("btn", audiotest::ToneWithClick(44100, 0.3, -1), 44100, "-b 128");
  ASSERT_FALSE(mp3.empty());
  fs::copy_file(mp3, root_ / "Audio" / "btn.mp3", fs::copy_options::overwrite_existing);
  std::ofstream(root_ / "Prefab" / "Sfx.json")
      << R"({"components": [{"type": "AudioSource", "clip": "Audio/btn", "loop": true, "volume": 0.5,
             "pitch": 1.1, "playOnAwake": true}]})";
  std::ofstream(root_ / "Prefab" / "Broken.json")
      << R"({"components": [{"type": "AudioSource", "clip": "Audio/none"}]})";
  engine::GameObject* object = engine::Templates::Instantiate("Prefab/Sfx");
  ASSERT_NE(object, nullptr);
  auto* source = object->GetComponent<engine::AudioSourceComponent>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->Clip(), nullptr);
  EXPECT_EQ(source->Clip()->GetKind(), engine::AudioClip::Kind::Samples);
  // 0.3 s is 13230 samples, not a whole number of 1152-sample MP3 frames, so the tight tolerance
  // fails if the encoder's padding is kept.
  EXPECT_NEAR(source->Clip()->Length(), 0.3, 0.001);
  EXPECT_TRUE(source->Loop());
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(source->Pitch(), 1.1f);
  EXPECT_TRUE(source->IsPlaying());
  // The same resource is decoded once.
  EXPECT_EQ(engine::AudioClip::LoadResource("Audio/btn"), source->Clip());
  EXPECT_EQ(engine::AudioClip::LoadResource("Audio/none"), nullptr);

  // Capturing starts after the direct load of the absent clip, so only the template's own error is
  // counted.
  engine::LogCapture capture;
  EXPECT_EQ(engine::Templates::Instantiate("Prefab/Broken"), nullptr);
  EXPECT_EQ(capture.Errors().size(), 1u);
}

}  // namespace
