/*
 * Generates the meshes of a food bowl and its three heaps of kibble, and a component that shows
 * them as child objects. The bowl is a profile turned about the y axis by Lathe, while each heap
 * is one small sphere mesh appended many times with different transforms and colours. Meshes are
 * made on first request and kept in one cache that all bowls share, until the release callback
 * registered with GameReset empties it. Awake only fetches these meshes and the shared material
 * and creates one object for each mesh.
 */
#include "game/presentation/CatPen.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/GameReset.h"

namespace pawbeat {
namespace {

using engine::MeshData;
using engine::Vertex;
using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr const char* kMaterial = "CatPen";
constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 36;

// One step of the outline that Lathe turns; the colour is given to the whole ring made from it.
struct ProfilePoint {
  vec2 at;  // radius, height
  vec4 color;
};

// A surface of revolution about y. `outward` says which side of the walk along the profile the surface faces:
// the normal is the profile's tangent turned by -90 degrees (right-hand side) or +90 (left-hand side).
MeshData Lathe(const std::vector<ProfilePoint>& profile, bool rightHand) {
  MeshData data;
  // The profile needs at least two points, because the v coordinate divides by rows - 1.
  const int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r) {
    // The tangent runs from the point before to the point after, which smooths the shading across
    // corners. At either end the point stands in for its missing neighbour.
    const vec2 prev = profile[static_cast<size_t>(r > 0 ? r - 1 : r)].at;
    const vec2 next = profile[static_cast<size_t>(r + 1 < rows ? r + 1 : r)].at;
    vec2 tangent = next - prev;
    // Neighbours at the same place give a zero vector, which normalize would turn into NaN.
    if (glm::length(tangent) < 1e-6f) tangent = {1.0f, 0.0f};
    tangent = glm::normalize(tangent);
    // The bowl's first point has the tangent (1, 0), so with rightHand the normal is (0, -1): the
    // underside faces down. Where the walk comes back along the inner floor the tangent is (-1, 0)
    // and the normal points up.
    const vec2 normal2 = rightHand ? vec2(tangent.y, -tangent.x) : vec2(-tangent.y, tangent.x);
    for (int s = 0; s < kSegments; ++s) {
      const float angle = 2.0f * kPi * static_cast<float>(s) / kSegments;
      const float cx = std::cos(angle), sz = std::sin(angle);
      Vertex v;
      v.position = {profile[static_cast<size_t>(r)].at.x * cx, profile[static_cast<size_t>(r)].at.y,
                    profile[static_cast<size_t>(r)].at.x * sz};
      v.normal = glm::normalize(vec3(normal2.x * cx, normal2.y, normal2.x * sz));
      v.uv = {static_cast<float>(s) / kSegments, static_cast<float>(r) / static_cast<float>(rows - 1)};
      v.color = profile[static_cast<size_t>(r)].color;
      data.vertices.push_back(v);
    }
  }
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      // The last column joins back to the first (35 + 1 becomes 0), so the ring closes without a
      // second set of seam vertices.
      const uint32_t s1 = static_cast<uint32_t>((s + 1) % kSegments);
      const uint32_t a = r * kSegments + s, b = r * kSegments + s1;
      const uint32_t d = (r + 1) * kSegments + s, e = (r + 1) * kSegments + s1;
      // Two triangles for each cell between neighbouring rings. The bowl's 12 profile points give
      // 12 * 36 = 432 vertices and 11 * 36 * 6 = 2376 indices. The order is the same for either
      // value of rightHand.
      data.indices.insert(data.indices.end(), {a, d, b, b, d, e});
    }
  }
  data.FixWinding();
  return data;
}

MeshData MakeBowl() {
  const vec4 outer{1.0f, 0.56f, 0.78f, 1.0f};  // candy pink
  const vec4 foot{0.78f, 0.36f, 0.62f, 1.0f};  // darker where it meets the floor
  const vec4 rim{1.0f, 0.94f, 0.98f, 1.0f};    // a pale rolled lip
  const vec4 inner{1.0f, 0.8f, 0.9f, 1.0f};
  const vec4 floorTint{0.93f, 0.7f, 0.84f, 1.0f};
  // Walked from the centre of the underside out and up the flared wall, over the lip and down into the bowl.
  MeshData bowl = Lathe({{{0.0f, 0.0f}, foot},
                         {{0.14f, 0.0f}, foot},
                         {{0.15f, 0.008f}, foot},
                         {{0.18f, 0.05f}, outer},
                         {{0.21f, 0.095f}, outer},
                         {{0.222f, 0.112f}, rim},
                         {{0.218f, 0.124f}, rim},
                         {{0.205f, 0.126f}, rim},
                         {{0.196f, 0.112f}, inner},
                         {{0.165f, 0.06f}, inner},
                         {{0.135f, 0.03f}, floorTint},
                         {{0.0f, 0.03f}, floorTint}},
                        true);
  // A paw print on the front: three toes and a pad, flat on the wall.
  const vec4 paw{1.0f, 1.0f, 1.0f, 1.0f};
  const MeshData dot = engine::SphereMesh(0.5f, 6, 12);
  const auto put = [&](float x, float y, float size) {
    const float r = 0.185f + 0.2f * (y - 0.03f);  // the wall's radius at that height, a touch outside it
    const glm::mat4 m =
        glm::scale(glm::translate(glm::mat4(1.0f), vec3(x, y, -std::sqrt(std::max(0.0f, r * r - x * x)))),
                   vec3(size, size, size * 0.3f));
    bowl.Append(dot, m, paw);
  };
  put(0.0f, 0.055f, 0.032f);
  put(-0.024f, 0.082f, 0.014f);
  put(0.0f, 0.09f, 0.014f);
  put(0.024f, 0.082f, 0.014f);
  return bowl;
}

// One portion: a mound of kibble, drawn from a fixed little generator so the bowl looks the same every time.
MeshData MakePortion(int portion) {
  static const std::array<vec4, 4> kColors = {vec4{0.72f, 0.42f, 0.2f, 1.0f}, vec4{0.86f, 0.56f, 0.26f, 1.0f},
                                              vec4{0.58f, 0.3f, 0.16f, 1.0f}, vec4{1.0f, 0.78f, 0.45f, 1.0f}};
  struct Mound {
    vec2 centre;
    float radius, base, height;
    int pieces;
  };
  // Left, right, then a heap on top that fills the bowl over its lip.
  static const std::array<Mound, 3> kMounds = {Mound{{-0.06f, 0.01f}, 0.1f, 0.045f, 0.035f, 16},
                                               Mound{{0.065f, -0.02f}, 0.1f, 0.045f, 0.035f, 16},
                                               Mound{{0.0f, 0.0f}, 0.15f, 0.08f, 0.06f, 26}};
  // Not checked here: portion must be 0..2, which PortionMesh ensures before it calls.
  const Mound& mound = kMounds[static_cast<size_t>(portion)];
  // The seed must not be 0, as the shifts and xors below would then give 0 for ever. Multiplying
  // by portion + 1 keeps it nonzero for the three portions and gives each its own sequence.
  uint32_t state = 0x9e3779b9u * static_cast<uint32_t>(portion + 1);
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits over 2^24 give a value from 0 up to but not including 1, and a float holds
    // each of them exactly.
    return static_cast<float>(state & 0xffffff) / static_cast<float>(0x1000000);
  };
  const MeshData kibble = engine::SphereMesh(0.5f, 6, 10);
  MeshData data;
  for (int i = 0; i < mound.pieces; ++i) {
    // Each piece draws four numbers in a fixed order: angle, distance, size, turn. Adding or
    // moving a draw changes the look of the pieces after it.
    const float angle = 2.0f * kPi * next();
    // The square root spreads the pieces evenly over the disc's area; without it they would crowd
    // the centre. A draw of 0.25 lands at half the radius.
    const float dist = mound.radius * std::sqrt(next());
    const vec2 p = mound.centre + dist * vec2(std::cos(angle), std::sin(angle));
    // 1 at the centre and 0 at the edge, falling as a parabola. In the top heap a piece at half
    // the radius gets 0.75, so y = 0.08 + 0.06 * 0.75 = 0.125, just about level with the lip.
    const float fall = 1.0f - (dist / mound.radius) * (dist / mound.radius);
    const float y = mound.base + mound.height * fall;
    const float size = 0.034f + 0.012f * next();
    // The matrices apply in reverse: the piece is flattened first, then turned, then moved, so it
    // keeps its shape whichever way it lies.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), vec3(p.x, y, p.y));
    m = glm::rotate(m, 2.0f * kPi * next(), vec3(0.3f, 1.0f, 0.2f));
    m = glm::scale(m, vec3(size, size * 0.6f, size * 0.85f));
    data.Append(kibble, m, kColors[static_cast<size_t>(i) % kColors.size()]);
  }
  return data;
}

engine::MaterialPtr Material() {
  // Created on first use, so Awake works whether or not Register ran before it.
  if (!engine::MaterialLibrary::Has(kMaterial)) {
    engine::MaterialPtr material = engine::MakeMaterial("Lit", kMaterial);
    material->SetColor("_RimColor", {1.0f, 0.85f, 0.95f, 0.35f});
    material->SetFloat("_RimPower", 2.4f);
    engine::MaterialLibrary::Register(kMaterial, material);
  }
  return engine::MaterialLibrary::Get(kMaterial);
}

struct Meshes {
  engine::MeshPtr bowl;
  std::array<engine::MeshPtr, CatPenModel::kPortions> portions;
};

Meshes& Cache() {
  static Meshes meshes;
  // The static initialiser runs once, so the release callback is registered a single time, on
  // first use. Emptying the cache drops only its own references: a MeshPtr held elsewhere keeps
  // its mesh, and the next request builds a new one.
  static bool registered = (GameReset::RegisterRelease([] { Cache() = {}; }), true);
  (void)registered;
  return meshes;
}

}  // namespace

void CatPenModel::Register() {
  engine::ComponentRegistry::Register<CatPenModel>("CatPenModel");
  Material();
}

engine::MeshPtr CatPenModel::BowlMesh() {
  Meshes& cache = Cache();
  if (!cache.bowl) cache.bowl = std::make_shared<engine::Mesh>(MakeBowl(), "Cat_pen_bowl");
  return cache.bowl;
}

engine::MeshPtr CatPenModel::PortionMesh(int portion) {
  // An index outside 0..2 yields nullptr and leaves the cache untouched.
  if (portion < 0 || portion >= kPortions) return nullptr;
  Meshes& cache = Cache();
  auto& mesh = cache.portions[static_cast<size_t>(portion)];
  if (!mesh) mesh = std::make_shared<engine::Mesh>(MakePortion(portion), "Cat_pen_food" + std::to_string(portion + 1));
  return mesh;
}

void CatPenModel::Awake() {
  engine::Transform* root = GetTransform();
  const int layer = GetGameObject()->Layer();
  engine::MaterialPtr material = Material();
  const auto part = [&](const std::string& name, const engine::MeshPtr& mesh) {
    engine::GameObject* object = engine::GameObject::Create(name, root);
    object->SetLayer(layer);
    object->AddComponent<engine::MeshRenderer>(mesh, material);
  };
  // The bowl has to be created before the food to be child 0. Portion k becomes "food" + (k + 1),
  // so the names run from food1 to food3.
  part("bowl", BowlMesh());
  for (int k = 0; k < kPortions; ++k) part("food" + std::to_string(k + 1), PortionMesh(k));
}

}  // namespace pawbeat
