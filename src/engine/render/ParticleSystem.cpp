/*
 * Emits, moves and draws particles for each enabled system. Enabling puts a system in a global
 * list, UpdateAll runs Simulate on that list, and AppendDrawItems turns the live particles into
 * one mesh of quads. Play resets the emission state that Simulate then advances: the cycle clock,
 * the next burst and the two fractional carries. Every new particle goes through EmitOne, which
 * holds the count to maxParticles. Stopping ends emission only, so Simulate still ages what is
 * left.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::vector<ParticleSystem*>& LiveSystems() {
  static std::vector<ParticleSystem*> live;
  return live;
}

// Takes the whole particles out of a carried fraction, never more than `room`: a huge or non-finite rate (or time
// step) fills the pool once instead of converting an out-of-range float to int.
int TakeWhole(float& carry, int room) {
  // Written as negated comparisons so that NaN lands here and is reset to 0. With no room, a valid
  // carry is kept for later.
  if (!(carry >= 1.0f) || room <= 0) {
    if (!(carry >= 0.0f)) carry = 0.0f;
    return 0;
  }
  if (carry >= static_cast<float>(room)) {
    carry = 0.0f;
    return room;
  }
  // A carry of 2.75 with room for 10 returns 2 and leaves 0.75.
  const int whole = static_cast<int>(carry);
  carry -= static_cast<float>(whole);
  return whole;
}

}  // namespace

// Each system owns its mesh, because AppendDrawItems refills it with that system's quads.
ParticleSystem::ParticleSystem() : mesh_(std::make_shared<Mesh>(MeshData{}, "particles")) {}

void ParticleSystem::Awake() {
  if (!material_) material_ = MakeMaterial("Particles", "Default-Particle");
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  LiveSystems().push_back(this);
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  auto& live = LiveSystems();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

const std::vector<ParticleSystem*>& ParticleSystem::Live() { return LiveSystems(); }

void ParticleSystem::UpdateAll(float deltaSeconds) {
  // A copy: an effect may disable systems while others update.
  std::vector<ParticleSystem*> systems = LiveSystems();
  for (ParticleSystem* system : systems) system->Simulate(deltaSeconds);
}

void ParticleSystem::Play() {
  // Calling Play while emitting changes nothing; to restart the cycle, call Stop first. Live
  // particles are kept either way.
  if (emitting_) return;
  emitting_ = true;
  cycleTime_ = 0.0f;
  nextBurst_ = 0;
  rateCarry_ = 0.0f;
  distanceCarry_ = 0.0f;
  // Forgets where the emitter was, so a move made while stopped does not count as distance
  // travelled.
  hasLastPosition_ = false;
  std::sort(settings_.bursts.begin(), settings_.bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

bool ParticleSystem::IsPlaying() const { return emitting_ || !particles_.empty(); }

// Settings can lower maxParticles below the live count, hence the floor at 0.
int ParticleSystem::Room() const { return std::max(0, settings_.maxParticles - static_cast<int>(particles_.size())); }

void ParticleSystem::Emit(int count) {
  for (int i = std::min(count, Room()); i > 0; --i) EmitOne();
}

float ParticleSystem::Random(const Range& range) {
  // A fixed range draws no random number, so changing a range to or from a single value shifts the
  // sequence that a seed produces.
  if (range.max <= range.min) return range.min;
  return std::uniform_real_distribution<float>(range.min, range.max)(random_);
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  const Transform* transform = GetTransform();
  // A direction within the cone around the emitter's up axis, uniform over the spherical cap.
  const float maxAngle = glm::radians(std::clamp(settings_.coneAngle, 0.0f, 180.0f));
  // Equal steps in cosine cover equal areas of a sphere, which makes the spread even. At 180
  // degrees this spans 1 to -1, the whole sphere; at 0 it stays 1, straight up.
  const float cosTheta = 1.0f - Random({0.0f, 1.0f}) * (1.0f - std::cos(maxAngle));
  // Rounding can push the difference just below zero, where the root would be NaN.
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = Random({0.0f, glm::two_pi<float>()});
  glm::vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  glm::vec3 offset(0.0f);
  if (settings_.shapeRadius > 0.0f) {
    glm::vec3 v(Random({-1, 1}), Random({-1, 1}), Random({-1, 1}));
    // Points in the cube's corners are pulled onto the sphere, so nearly half of the particles
    // start on its surface.
    if (glm::length(v) > 1.0f) v = glm::normalize(v);
    offset = v * settings_.shapeRadius;
  }
  Particle p;
  if (settings_.worldSpace && transform) {
    p.position = transform->TransformPoint(offset);
    p.velocity = transform->TransformDirection(direction) * Random(settings_.speed);
  } else {
    p.position = offset;
    p.velocity = direction * Random(settings_.speed);
  }
  const float mix = Random({0.0f, 1.0f});
  p.color = settings_.startColor * (1.0f - mix) + settings_.startColor2 * mix;
  p.size = Random(settings_.size);
  p.age = 0.0f;
  // Never zero, because AppendDrawItems divides the age by it.
  p.lifetime = std::max(0.001f, Random(settings_.lifetime));
  const int frames = std::max(1, settings_.sheetTiles.x * settings_.sheetTiles.y);
  // On a 4 x 2 sheet 0.5 gives frame 4, and 1.0 gives 8, which the next line limits to 7.
  const float frame = std::floor(Random(settings_.startFrame) * static_cast<float>(frames));
  p.frame = frame >= 0.0f ? std::min(static_cast<float>(frames - 1), frame) : 0.0f;  // NaN is not >= 0
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  // 1. Existing particles age, fall and move; dead ones go.
  for (Particle& p : particles_) {
    p.age += dt;
    // Acts along y of the space the particles live in, so a tilted emitter without worldSpace also
    // tilts their fall.
    p.velocity.y -= settings_.gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  // Emission comes after ageing, so new particles are first moved in the next step.
  if (!emitting_) return;

  // 2. Bursts due in this step, then the continuous rates (carrying fractions to the next frame).
  // A step of many cycles (a huge time scale) fires the bursts of two at most: the pool is full long before.
  const float cycle = std::max(settings_.duration, 0.001f);
  cycleTime_ += dt;
  // With a cycle of 1, a clock at 5.3 becomes 1.3: the loop below finishes one cycle, then starts
  // the next at 0.3.
  if (settings_.looping && cycleTime_ >= 2.0f * cycle) cycleTime_ = cycle + std::fmod(cycleTime_, cycle);
  while (true) {
    while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= cycleTime_) {
      Emit(settings_.bursts[nextBurst_++].count);
    }
    if (cycleTime_ < settings_.duration) break;
    if (!settings_.looping) {
      // The rates below still run for this last step.
      emitting_ = false;
      break;
    }
    // Uses the floored cycle, since subtracting a zero duration would never end the loop.
    cycleTime_ -= cycle;
    nextBurst_ = 0;
  }
  // At 20 per second and steps of 0.016 s this grows by 0.32, so the fourth step reaches 1.28,
  // emits one and keeps 0.28.
  rateCarry_ += settings_.rateOverTime * dt;
  Emit(TakeWhole(rateCarry_, Room()));
  if (settings_.rateOverDistance > 0.0f && GetTransform()) {
    const glm::vec3 position = GetTransform()->Position();
    if (hasLastPosition_) distanceCarry_ += glm::length(position - lastPosition_) * settings_.rateOverDistance;
    lastPosition_ = position;
    hasLastPosition_ = true;
    Emit(TakeWhole(distanceCarry_, Room()));
  }
}

void ParticleSystem::AppendDrawItems(std::vector<DrawItem>& items, const glm::vec3& cameraPosition,
                                     const glm::vec3& cameraForward) {
  if (particles_.empty() || !material_) return;
  // Quads face the camera: its right and up axes from its forward axis.
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), cameraForward);
  // Looking straight up or down makes the cross product vanish, so a fixed axis stands in.
  right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1, 0, 0);
  const glm::vec3 up = glm::normalize(glm::cross(cameraForward, right));
  const glm::mat4 toWorld = settings_.worldSpace ? glm::mat4(1.0f) : GetTransform()->LocalToWorldMatrix();
  const glm::ivec2 tiles = glm::max(settings_.sheetTiles, glm::ivec2(1));
  const int frames = tiles.x * tiles.y;

  MeshData data;
  data.vertices.reserve(particles_.size() * 4);
  data.indices.reserve(particles_.size() * 6);
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const glm::vec4 color = p.color * (glm::vec4(1.0f) * (1.0f - t) + settings_.endColor * t);
    // With size 0.3 and endSize 2, half way through life this is 0.15 * 1.5 = 0.225.
    const float half = 0.5f * p.size * (1.0f + (settings_.endSize - 1.0f) * t);
    int frame = static_cast<int>(p.frame);
    // Wraps past the end of the sheet: start frame 6 of 8 at half life gives 10 % 8 = 2.
    if (settings_.animateFrames) frame = static_cast<int>(p.frame + t * static_cast<float>(frames)) % frames;
    // Frame 0 is the top-left tile; texture v runs up from the image's bottom row.
    const float u0 = static_cast<float>(frame % tiles.x) / tiles.x, u1 = u0 + 1.0f / tiles.x;
    // Integer division gives the row. Frame 5 of a 4 x 2 sheet is column 1, row 1: u 0.25 to 0.5,
    // v 0 to 0.5.
    const float v1 = 1.0f - static_cast<float>(frame / tiles.x) / tiles.y, v0 = v1 - 1.0f / tiles.y;
    const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
    const uint32_t base = static_cast<uint32_t>(data.vertices.size());
    const glm::vec3 normal = -cameraForward;
    data.vertices.push_back({centre + (-right - up) * half, normal, {u0, v0}, color});
    data.vertices.push_back({centre + (right - up) * half, normal, {u1, v0}, color});
    data.vertices.push_back({centre + (right + up) * half, normal, {u1, v1}, color});
    data.vertices.push_back({centre + (-right + up) * half, normal, {u0, v1}, color});
    data.indices.insert(data.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh_->SetData(std::move(data));
  DrawItem item;
  item.mesh = mesh_.get();
  item.material = material_.get();
  item.overrides = overrides_.IsEmpty() ? nullptr : &overrides_;
  // The whole system has one depth, taken at the emitter, even when its particles have drifted
  // away. The model matrix is not set, as the vertices are already in world space.
  item.viewDepth = glm::dot(GetTransform()->Position() - cameraPosition, cameraForward);
  items.push_back(item);
}

}  // namespace engine
