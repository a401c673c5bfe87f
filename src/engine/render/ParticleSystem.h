#pragma once
// Particle systems: bursts and continuous emission (per second, and per unit travelled, for the ball's trail),
// simulated in world space (particles stay where they were born as the emitter moves) or in the emitter's space,
// drawn as camera-facing quads with a sprite-sheet frame each. Play, Stop, Clear, IsPlaying as effects use them.
//
// Systems advance in ParticleSystem::UpdateAll(deltaSeconds), which the frame loop calls once per frame on the
// game clock, after the tweens and before rendering. A stopped system emits nothing more; its live particles
// finish their lives unless it is also cleared.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <random>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Range {
  float min = 0.0f;
  float max = 0.0f;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
};

struct ParticleSettings {
  float duration = 1.0f;  // one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  bool worldSpace = true;
  int maxParticles = 500;
  Range lifetime{1.0f, 1.0f};
  Range speed{2.0f, 2.0f};
  Range size{0.3f, 0.3f};
  glm::vec4 startColor{1.0f};
  glm::vec4 startColor2{1.0f};                 // each particle starts at a random mix of the two
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // multiplies over the life: fades out by default
  float endSize = 1.0f;                        // size multiplier at the end of the life
  float gravity = 0.0f;                        // units per second squared, downwards
  float rateOverTime = 0.0f;                   // particles per second
  float rateOverDistance = 0.0f;               // particles per unit the emitter moved (trails)
  std::vector<ParticleBurst> bursts;
  float shapeRadius = 0.0f;  // particles start inside this sphere
  float coneAngle = 180.0f;  // degrees off the emitter's up axis; 180 = every direction
  // Sprite sheet: tiles across and down; the first frame is a random fraction of the frames in startFrame
  // (0 = first frame); with animate, frames run through the sheet over the life.
  glm::ivec2 sheetTiles{1, 1};
  Range startFrame{0.0f, 0.0f};
  bool animateFrames = false;
};

class ParticleSystem : public Renderer {
 public:
  ParticleSystem();

  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }

  void Play();
  // Emission ends; with `clear` the live particles vanish too.
  void Stop(bool clear = false);
  void Clear();
  // From Play until stopped and every particle has died (a looping system plays until stopped).
  bool IsPlaying() const;
  bool IsEmitting() const { return emitting_; }
  // Emits `count` particles now, whether playing or not; none past maxParticles.
  void Emit(int count);
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Fixes the random sequence (tests, deterministic effects).
  void SetSeed(uint32_t seed) { random_.seed(seed); }

  // Advances this system; UpdateAll advances every live one.
  void Simulate(float deltaSeconds);
  static void UpdateAll(float deltaSeconds);
  static const std::vector<ParticleSystem*>& Live();

  // Template fields: "duration", "looping", "playOnAwake", "worldSpace", "maxParticles", "lifetime", "speed",
  // "size", "startFrame" ([min, max]), "startColor", "startColor2", "endColor", "endSize", "gravity",
  // "rateOverTime", "rateOverDistance", "bursts" ([[time, count], ...]), "shapeRadius", "coneAngle",
  // "sheetTiles" ([x, y]), "animateFrames", and "material"/"properties" as every renderer.
  bool ReadFields(const nlohmann::json& fields, std::string& error) override;
  void AppendDrawItems(std::vector<DrawItem>& items, const glm::vec3& cameraPosition,
                       const glm::vec3& cameraForward) override;

  struct Particle {
    glm::vec3 position;  // world, or emitter-local when not worldSpace
    glm::vec3 velocity;
    glm::vec4 color;
    float size;
    float age;
    float lifetime;
    float frame;  // sprite-sheet frame, fractional frames round down
  };
  const std::vector<Particle>& Particles() const { return particles_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Random(const Range& range);
  int Room() const;
  void EmitOne();

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  std::mt19937 random_{12345u};
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float rateCarry_ = 0.0f;
  float distanceCarry_ = 0.0f;
  size_t nextBurst_ = 0;
  glm::vec3 lastPosition_{0.0f};
  bool hasLastPosition_ = false;
  MeshPtr mesh_;
};

}  // namespace engine
