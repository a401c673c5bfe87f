/*
 * Turns a CatSkin into the coloured meshes of a cat: body, head, ears, eyes, tail, paw, tear and
 * accessory. MeshesForSkin first looks in a cache keyed by the skin's address; on a miss it builds
 * one Painter for the skin and passes it to the part builders that need coat colours. The builders
 * place simple shapes with At and append them through Add, which writes a colour into the
 * vertices, so the coat pattern is baked into geometry and is as fine as the mesh. Painter works
 * on unit directions, so builders turn a vertex back into a direction before asking for its body
 * or head colour. The cache refers to the meshes weakly, and the caller's pointer is what keeps
 * them alive.
 */
#include "game/presentation/CatMeshes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <vector>

#include "engine/render/MeshShapes.h"
#include "game/core/GameReset.h"
#include "game/presentation/CatRig.h"

namespace pawbeat {
namespace {

using engine::MeshData;
using engine::Vertex;
using glm::mat4;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265358979f;

// ---- geometry helpers ----

mat4 At(vec3 position, vec3 scale = vec3(1.0f), vec3 eulerDegrees = vec3(0.0f)) {
  // GLM multiplies on the right, so the last call acts on a vertex first: it is scaled along the
  // shape's own axes, then rotated, and moved to its position at the end. Scaling after the
  // rotation would skew a turned ellipsoid.
  mat4 m = glm::translate(mat4(1.0f), position);
  // Same order as the transforms: Z, then X, then Y.
  m = glm::rotate(m, glm::radians(eulerDegrees.y), vec3(0, 1, 0));
  m = glm::rotate(m, glm::radians(eulerDegrees.x), vec3(1, 0, 0));
  m = glm::rotate(m, glm::radians(eulerDegrees.z), vec3(0, 0, 1));
  return glm::scale(m, scale);
}

// A grid of rows x cols vertices (row-major) closed around each row when `wrap`.
void GridIndices(MeshData& data, uint32_t first, int rows, int cols, bool wrap) {
  // A wrapped row has as many quads as vertices, an open row one fewer. With 12 wrapped columns
  // the quad at c = 11 takes c1 = 0 and closes the ring. Rows are not joined to each other round
  // the end; a closed Torus adds that strip itself.
  const int spanCols = wrap ? cols : cols - 1;
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c < spanCols; ++c) {
      const uint32_t c1 = static_cast<uint32_t>((c + 1) % cols);
      const uint32_t a = first + r * cols + c, b = first + r * cols + c1;
      const uint32_t d = first + (r + 1) * cols + c, e = first + (r + 1) * cols + c1;
      data.indices.insert(data.indices.end(), {a, d, b, b, d, e});
    }
  }
}

// With unit radius, the scale given to At is directly the three half axes of the resulting
// ellipsoid.
MeshData Sphere(int rings = 16, int segments = 28) { return engine::SphereMesh(1.0f, rings, segments); }

// A ring around the y axis; `arc` < 2 pi leaves it open (the band of headphones).
MeshData Torus(float major, float minor, float arc = 2.0f * kPi, int majorSegments = 32, int minorSegments = 10) {
  MeshData data;
  // The small tolerance lets a full circle that suffered rounding still count as closed.
  const bool closed = arc >= 2.0f * kPi - 1e-3f;
  // An open arc needs a vertex row at both ends: 24 segments take 25 rows. On a closed ring the
  // extra row would lie on top of row 0, so it is left out and the strip is stitched below.
  const int rows = closed ? majorSegments : majorSegments + 1;
  for (int i = 0; i < rows; ++i) {
    const float u = arc * static_cast<float>(i) / majorSegments;
    for (int j = 0; j < minorSegments; ++j) {
      const float v = 2.0f * kPi * static_cast<float>(j) / minorSegments;
      // The unit direction from the tube's centre line to the surface, so it serves both as the
      // normal and, times minor, as the offset from the ring. v = 0 points away from the ring's
      // axis.
      const vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
      Vertex vertex;
      vertex.position = vec3(major * std::cos(u), 0.0f, major * std::sin(u)) + minor * n;
      vertex.normal = n;
      vertex.uv = {static_cast<float>(i) / majorSegments, static_cast<float>(j) / minorSegments};
      data.vertices.push_back(vertex);
    }
  }
  GridIndices(data, 0, rows, minorSegments, true);
  if (closed) {  // join the last row to the first
    // Same triangle pattern as GridIndices, with row 0 standing in as the row after the last.
    const uint32_t last = static_cast<uint32_t>((rows - 1) * minorSegments);
    for (int j = 0; j < minorSegments; ++j) {
      const uint32_t j1 = static_cast<uint32_t>((j + 1) % minorSegments);
      data.indices.insert(data.indices.end(),
                          {last + j, static_cast<uint32_t>(j), last + j1, last + j1, static_cast<uint32_t>(j), j1});
    }
  }
  data.FixWinding();
  return data;
}

// A tube through `points` with a radius per point and round ends; uv.x runs 0..1 along it.
MeshData Tube(const std::vector<vec3>& points, const std::vector<float>& radii, int sides = 12) {
  MeshData data;
  const int n = static_cast<int>(points.size());
  vec3 normal(1, 0, 0);
  for (int i = 0; i < n; ++i) {
    // The direction comes from the two neighbours, and at the ends from the one neighbour there
    // is, because the indices are clamped. The tiny offset keeps normalize from getting a zero
    // vector when the two points coincide, as with a single point.
    const vec3 tangent =
        glm::normalize(points[std::min(i + 1, n - 1)] - points[std::max(i - 1, 0)] + vec3(0, 1e-6f, 0));
    // Parallel transport keeps the rings from twisting.
    normal = glm::normalize(normal - tangent * glm::dot(normal, tangent) + vec3(1e-6f, 0, 0));
    const vec3 binormal = glm::cross(tangent, normal);
    for (int j = 0; j < sides; ++j) {
      const float a = 2.0f * kPi * static_cast<float>(j) / sides;
      const vec3 dir = std::cos(a) * normal + std::sin(a) * binormal;
      Vertex vertex;
      vertex.position = points[i] + radii[i] * dir;
      vertex.normal = dir;
      // TailMesh reads uv.x as the position along the tail, so it must run from 0 at the first
      // point to 1 at the last. With 18 points, point 9 gets 9/17, about 0.53. The max avoids
      // dividing by zero for a single point.
      vertex.uv = {static_cast<float>(i) / std::max(1, n - 1), static_cast<float>(j) / sides};
      data.vertices.push_back(vertex);
    }
  }
  GridIndices(data, 0, n, sides, true);
  for (int end : {0, n - 1}) {
    MeshData cap = Sphere(8, sides);
    // The sphere's own uv would restart the run along the tube. Giving the whole cap the value of
    // its end, 0 or 1, makes it take the same position along the tube as the ring it closes.
    for (Vertex& v : cap.vertices) v.uv = {static_cast<float>(end) / std::max(1, n - 1), 0.0f};
    data.Append(cap, At(points[end], vec3(radii[end])));
  }
  data.FixWinding();
  return data;
}

// The upper part of a unit sphere down to `polar` radians from the top, closed by a flat disc.
MeshData Dome(float polar, int rings = 10, int segments = 28) {
  MeshData data;
  for (int r = 0; r <= rings; ++r) {
    // theta runs from 0 at the top to polar at the rim. With r = 0 the whole first row falls on
    // one point, so half of the first strip's triangles have no area.
    const float theta = polar * static_cast<float>(r) / rings;
    for (int s = 0; s < segments; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / segments;
      const vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      Vertex vertex;
      vertex.position = n;
      vertex.normal = n;
      data.vertices.push_back(vertex);
    }
  }
  GridIndices(data, 0, rings + 1, segments, true);
  const uint32_t centre = static_cast<uint32_t>(data.vertices.size());
  Vertex bottom;
  bottom.position = {0.0f, std::cos(polar), 0.0f};
  bottom.normal = {0, -1, 0};
  data.vertices.push_back(bottom);
  // The rim is duplicated with downward normals, because sharing the dome's vertices would shade
  // the flat disc as if it were round. With 10 rings of 28 segments, vertices 280 to 307 are the
  // rim being copied.
  const uint32_t ring = static_cast<uint32_t>(data.vertices.size());
  for (int s = 0; s < segments; ++s) {
    Vertex v = data.vertices[rings * segments + s];
    v.normal = {0, -1, 0};
    data.vertices.push_back(v);
  }
  for (int s = 0; s < segments; ++s) {
    data.indices.insert(data.indices.end(), {centre, ring + s, ring + static_cast<uint32_t>((s + 1) % segments)});
  }
  data.FixWinding();
  return data;
}

using Paint = std::function<vec4(const vec3& position, const vec3& normal)>;

// Colours the new vertices after the transform is applied, so paint sees positions in the space of
// the part, not of the unit shape. Starting at first leaves the shapes added earlier with the
// colours they have.
void Add(MeshData& out, const MeshData& shape, const mat4& transform, const Paint& paint) {
  const size_t first = out.vertices.size();
  out.Append(shape, transform);
  for (size_t i = first; i < out.vertices.size(); ++i) {
    out.vertices[i].color = paint(out.vertices[i].position, out.vertices[i].normal);
  }
}

void Add(MeshData& out, const MeshData& shape, const mat4& transform, const vec4& color) {
  out.Append(shape, transform, color);
}

// An S-shaped ramp from 0 at edge0 to 1 at edge1. The edges may be given in falling order, which
// makes the ramp rise as x drops: Smooth(-0.3, -0.9, -0.6) has t = 0.5 and returns 0.5. Equal
// edges would divide by zero.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

vec4 Mix(const vec4& a, const vec4& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// ---- coat patterns ----

// Deterministic directions for blobs (patches, spots): a small generator seeded per skin and part.
struct Blobs {
  // The three lists run in parallel: index i in each describes the same blob.
  std::vector<vec3> centres;
  // Cover compares these with an angle in radians. AddSpots multiplies them by its scale and uses
  // the result as a length.
  std::vector<float> radii;
  std::vector<int> tone;  // 0: first pattern colour, 1: second

  // `even`: spread over the sphere (a spiral with a little jitter) rather than at random, for spots.
  Blobs(uint32_t seed, int count, float radius, float minY, bool even = false) {
    // The sequence depends on the seed alone, so a skin gets the same markings on each build. One
    // number is drawn for spin and three per blob in both modes; an extra draw would shift the
    // blobs that follow and change existing cats.
    uint32_t state = seed * 2654435761u + 12345u;
    auto next = [&state] {
      state = state * 1664525u + 1013904223u;
      // Drops the low 8 bits, the least random ones of such a generator, and scales the remaining
      // 24 to the range from 0 up to but not including 1. A float holds 24 bits exactly, so no
      // value rounds up to 1.
      return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    const float spin = 2.0f * kPi * next();
    for (int i = 0; i < count; ++i) {
      // Midpoints of equal slices: four blobs get 0.125, 0.375, 0.625 and 0.875. Equal steps in
      // height cut a sphere into bands of equal area, which is what spreads the even blobs
      // uniformly. With minY = -0.6 the first one sits at 1 - 1.6 * 0.125 = 0.8 before jitter.
      const float f = (static_cast<float>(i) + 0.5f) / std::max(1, count);
      const float y = even ? std::clamp(1.0f - (1.0f - minY) * f + 0.04f * (next() - 0.5f), minY, 1.0f)
                           : minY + (1.0f - minY) * next();
      // 2.39996 radians is the golden angle, about 137.5 degrees; turning by it from blob to blob
      // keeps neighbours on the spiral from lining up in columns.
      const float a = even ? spin + 2.39996f * static_cast<float>(i) + 0.3f * (next() - 0.5f) : 2.0f * kPi * next();
      // Radius of the horizontal circle at height y, which makes the centre a unit vector, as the
      // dot product in Cover requires.
      const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      centres.push_back({r * std::cos(a), y, r * std::sin(a)});
      radii.push_back(radius * (0.7f + 0.6f * next()));
      tone.push_back(i % 2);
    }
  }
  // 0..1 coverage of the nearest blob at a unit direction, and its tone.
  float Cover(const vec3& n, int& whichTone) const {
    // If no blob reaches n, whichTone is left untouched, so the caller has to initialise it.
    float best = 0.0f;
    for (size_t i = 0; i < centres.size(); ++i) {
      // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
      // the clamp prevents that.
      const float angle = std::acos(std::clamp(glm::dot(n, centres[i]), -1.0f, 1.0f));
      // Full coverage up to 85% of the radius, then a soft edge: a radius of 0.62 is solid to
      // about 0.53 and gone at 0.62.
      const float c = 1.0f - Smooth(radii[i] * 0.85f, radii[i], angle);
      // The strict comparison lets the earlier blob keep its tone where two overlap at full
      // coverage.
      if (c > best) {
        best = c;
        whichTone = tone[i];
      }
    }
    return best;
  }
};

class Painter {
 public:
  // The body and head seeds differ so their markings do not repeat each other: pattern seed 2
  // gives 15 and 31. A spotted skin with patternCount 12 gets 12 small body spots and 6 on the
  // head; other patterns get 7 large body blobs and 3 on the head. The blobs are built for any
  // pattern, but only Patches and Spots read them.
  explicit Painter(const CatSkin& skin)
      : s_(skin),
        bodyBlobs_(static_cast<uint32_t>(skin.patternSeed) * 7u + 1u,
                   skin.pattern == CatPattern::Spots ? skin.patternCount : std::max(2, skin.patternCount / 2 + 1),
                   (skin.pattern == CatPattern::Spots ? 0.22f : 0.62f) * skin.patternSize,
                   skin.pattern == CatPattern::Spots ? -0.6f : -0.35f, skin.pattern == CatPattern::Spots),
        headBlobs_(static_cast<uint32_t>(skin.patternSeed) * 13u + 5u,
                   skin.pattern == CatPattern::Spots ? std::max(1, skin.patternCount / 2) : 3,
                   (skin.pattern == CatPattern::Spots ? 0.2f : 0.6f) * skin.patternSize,
                   skin.pattern == CatPattern::Spots ? -0.2f : 0.1f, skin.pattern == CatPattern::Spots) {}

  const Blobs& BodyBlobs() const { return bodyBlobs_; }
  const Blobs& HeadBlobs() const { return headBlobs_; }
  bool Spotted() const { return s_.pattern == CatPattern::Spots; }
  // Uses the same slanted measure as Body, growing towards the front and downwards. The limit of
  // 0.3 is just below 0.32, where the belly colour starts, so no spot is centred on the belly
  // patch.
  bool OnBelly(const vec3& n) const { return n.z * 0.75f - n.y * 0.55f > 0.3f; }
  // The coat's base before markings.
  vec4 Fur() const { return s_.fur; }
  vec4 Dark() const { return s_.patternColor; }

  // Expects a unit direction. The case below changes the coat colour c, or for Tuxedo the belly's
  // extent, and the belly colour is blended over the result last, so markings end at its edge.
  vec4 Body(const vec3& n) const {
    const float bellyShape = n.z * 0.75f - n.y * 0.55f;
    float belly = Smooth(0.32f, 0.46f, bellyShape);
    vec4 c = s_.fur;
    switch (s_.pattern) {
      case CatPattern::Solid:
        break;
      case CatPattern::Tabby: {
        // Bands along the body from front to back, bent by the squared x term. A larger
        // patternSize lowers the frequency and widens the stripes: at 1 they repeat every 0.52 of
        // n.z, at 2 every 1.05. It must not be zero.
        const float wave = std::sin((n.z + 0.35f * n.x * n.x) * 12.0f * (1.0f / s_.patternSize));
        const float stripe = Smooth(0.35f, 0.55f, wave) * Smooth(-0.35f, -0.1f, n.y);
        const float spine = (1.0f - Smooth(0.12f, 0.2f, std::abs(n.x))) * Smooth(0.45f, 0.6f, n.y);
        // Taking the larger of the two keeps the colour even where a stripe crosses the spine
        // line.
        c = Mix(c, s_.patternColor, std::max(stripe, spine));
        break;
      }
      case CatPattern::Patches: {
        int tone = 0;
        const float cover = bodyBlobs_.Cover(n, tone);
        c = Mix(c, tone == 0 ? s_.patternColor : s_.patternColor2, cover);
        break;
      }
      case CatPattern::Spots:  // spots are shapes of their own (see AddSpots): crisp at any size
        break;
      case CatPattern::Tuxedo:
        // Replaces the usual belly with lower limits and more weight on the front, so the white
        // reaches further up the chest.
        belly = Smooth(0.12f, 0.24f, n.z * 0.8f - n.y * 0.4f);
        break;
      case CatPattern::Points:
        // The falling edges darken the rear only, up to 35% of the pattern colour at n.z = -0.9
        // and beyond.
        c = Mix(c, s_.patternColor, 0.35f * Smooth(-0.3f, -0.9f, n.z));
        break;
      case CatPattern::Cap:
        // An odd seed adds the van's spot on the back.
        if (s_.patternSeed % 2 == 1) {
          const float angle = std::acos(std::clamp(glm::dot(n, glm::normalize(vec3(0.25f, 0.8f, -0.4f))), -1.0f, 1.0f));
          c = Mix(c, s_.patternColor, 1.0f - Smooth(0.35f, 0.42f, angle));
        }
        break;
    }
    return Mix(c, s_.belly, belly);
  }

  vec4 Head(const vec3& n) const {
    vec4 c = s_.fur;
    switch (s_.pattern) {
      case CatPattern::Solid:
        break;
      case CatPattern::Tabby: {
        // Three forehead stripes and two on each cheek.
        float mark = 0.0f;
        // The outer stripes lean towards the middle as they rise: at n.y = 0.5 the factor is 0.85
        // and they sit at 0.17 instead of 0.2.
        for (float x : {-0.2f, 0.0f, 0.2f}) {
          mark = std::max(mark, (1.0f - Smooth(0.045f, 0.07f, std::abs(n.x - x * (1.0f - n.y * 0.3f)))) *
                                    Smooth(0.38f, 0.5f, n.y) * Smooth(-0.3f, 0.0f, n.z));
        }
        const float cheek = Smooth(0.62f, 0.72f, std::abs(n.x)) * Smooth(0.4f, 0.7f, std::sin(n.y * 16.0f + 1.0f)) *
                            Smooth(-0.5f, -0.1f, n.y) * (1.0f - Smooth(0.0f, 0.3f, n.y));
        const float back =
            Smooth(0.3f, 0.55f, std::sin(n.z * 10.0f)) * Smooth(-0.2f, -0.5f, n.z) * Smooth(0.1f, 0.3f, n.y);
        c = Mix(c, s_.patternColor, std::max({mark, cheek, back}));
        break;
      }
      case CatPattern::Patches: {
        int tone = 0;
        const float cover = headBlobs_.Cover(n, tone);
        c = Mix(c, tone == 0 ? s_.patternColor : s_.patternColor2, cover);
        break;
      }
      case CatPattern::Spots:
        break;
      case CatPattern::Tuxedo: {
        // A white blaze widening from the brow down over the muzzle and chin.
        const float width = 0.05f + 0.6f * std::max(0.0f, 0.2f - n.y);
        // The half width stays at 0.05 from n.y = 0.2 upwards and reaches 0.35 at n.y = -0.3. The
        // other two factors confine the blaze to the front and end it at the brow.
        const float blaze = (1.0f - Smooth(width, width + 0.03f, std::abs(n.x))) * Smooth(0.3f, 0.4f, n.z) *
                            (1.0f - Smooth(0.3f, 0.36f, n.y));
        const float chin = Smooth(-0.3f, -0.45f, n.y) * Smooth(0.0f, 0.2f, n.z);
        c = Mix(c, s_.belly, std::max(blaze, chin));
        break;
      }
      case CatPattern::Points:
        // A mask on the face that fades towards the sides. Subtracting part of the height pulls
        // its edge in above and below, which rounds it.
        c = Mix(c, s_.patternColor, Smooth(0.45f, 0.8f, n.z - std::abs(n.y) * 0.35f));
        break;
      case CatPattern::Cap: {
        // The n.z term slants the cap's edge, so it comes down lower on the face than at the back
        // of the head.
        const float cap = Smooth(0.0f, 0.15f, n.y + 0.25f * n.z - 0.05f);
        const float blaze = 1.0f - Smooth(0.06f, 0.11f, std::abs(n.x));
        // The blaze cuts a narrow strip out of the cap, but only where n.z is large enough, so the
        // back of the head stays covered.
        c = Mix(c, s_.patternColor, cap * (1.0f - blaze * Smooth(0.2f, 0.5f, n.z)));
        break;
      }
    }
    return c;
  }

  vec4 Muzzle() const {
    if (s_.pattern == CatPattern::Points) return Mix(s_.patternColor, s_.fur, 0.15f);
    return s_.belly;
  }

  // For Patches the seed's parity decides, as it does in Tail: an even seed gives ears in the
  // second colour and a tail in the first, an odd one gives fur-coloured ears and a tail in the
  // second.
  vec4 EarOuter() const {
    if (s_.pattern == CatPattern::Points || s_.pattern == CatPattern::Cap) return s_.patternColor;
    if (s_.pattern == CatPattern::Patches && s_.patternSeed % 2 == 0) return s_.patternColor2;
    return s_.fur;
  }

  // along is 0 at the root and 1 at the tip. The tip colour goes on after the pattern so that it
  // covers the rings.
  vec4 Tail(float along, const vec3& n) const {
    vec4 c = s_.fur;
    switch (s_.pattern) {
      case CatPattern::Tabby:
        c = Mix(c, s_.patternColor, Smooth(0.2f, 0.5f, std::sin(along * 2.0f * kPi * 4.5f / s_.patternSize)));
        break;
      case CatPattern::Points:
      case CatPattern::Cap:
        c = s_.patternColor;
        break;
      case CatPattern::Patches:
        c = s_.patternSeed % 2 == 0 ? s_.patternColor : s_.patternColor2;
        break;
      case CatPattern::Spots:
        c = Mix(c, s_.patternColor, Smooth(0.55f, 0.75f, std::sin(along * 2.0f * kPi * 3.0f + n.x * 3.0f)));
        break;
      default:
        break;
    }
    // Alpha doubles as the switch: a tip colour with alpha 0 means the skin has none.
    if (s_.tailTip.a > 0.0f) c = Mix(c, s_.tailTip, Smooth(0.7f, 0.8f, along));
    return c;
  }

  // The first match wins: a paw colour set on the skin, recognised by its alpha, goes before what
  // the pattern would give.
  vec4 Paw() const {
    if (s_.paws.a > 0.0f) return s_.paws;
    if (s_.pattern == CatPattern::Tuxedo) return s_.belly;
    if (s_.pattern == CatPattern::Points) return s_.patternColor;
    return s_.fur;
  }

 private:
  // Held by reference, so the skin must outlive the painter. MeshesForSkin uses the painter only
  // within its own call, while the caller holds the skin.
  const CatSkin& s_;
  Blobs bodyBlobs_, headBlobs_;
};

// ---- parts ----

// Round spots lying on an ellipsoid of `radii` (centred at `centre`), at the blobs' directions, except where
// `skip` says (the belly, the eyes).
void AddSpots(MeshData& data, const Blobs& blobs, const vec3& centre, const vec3& radii, float scale, const vec4& color,
              const std::function<bool(const vec3&)>& skip) {
  for (size_t i = 0; i < blobs.centres.size(); ++i) {
    const vec3 dir = blobs.centres[i];
    if (skip(dir)) continue;
    // The normal of an ellipsoid at radii * dir is dir divided by the radii, not dir itself; using
    // dir would tilt the spots off a stretched body.
    const vec3 normal = glm::normalize(dir / radii);
    // The cross product vanishes when both vectors are parallel, so near the top and bottom the x
    // axis replaces the y axis as reference.
    const vec3 tangent = glm::normalize(glm::cross(std::abs(normal.y) > 0.9f ? vec3(1, 0, 0) : vec3(0, 1, 0), normal));
    const vec3 bitangent = glm::cross(normal, tangent);
    const float r = blobs.radii[i] * scale;
    // The columns squash a sphere into a disc lying on the surface. With a blob radius of 0.22 and
    // scale 0.15, r is 0.033: the disc is 0.0073 thick on either side of its centre and sunk by
    // 0.0026, so about 0.0046 stands out.
    mat4 m(vec4(tangent * r, 0.0f), vec4(bitangent * r * 0.85f, 0.0f), vec4(normal * r * 0.22f, 0.0f),
           vec4(centre + radii * dir - normal * r * 0.08f, 1.0f));
    Add(data, Sphere(8, 14), m, color);
  }
}

MeshData BodyMesh(const CatSkin& skin, const Painter& painter) {
  MeshData data;
  const vec3 radii = catrig::kBodyRadii * vec3(skin.bodyWidth, skin.bodyHeight, 1.0f);
  // Dividing by the radii takes a vertex back to the unit sphere, so the pattern stretches along
  // with the body's width and height.
  Add(data, Sphere(32, 56), At({0, 0, 0}, radii),
      [&](const vec3& p, const vec3&) { return painter.Body(glm::normalize(p / radii)); });
  // A round chest under the chin makes the cat look chubbier from the front.
  const vec3 chest(0.1f * skin.bodyWidth, 0.09f * skin.bodyHeight, 0.085f);
  // The chest looks up its colour with the body's radii, not its own, so markings run on across
  // the seam between the two shapes.
  Add(data, Sphere(16, 28), At({0, 0.02f, 0.075f}, chest),
      [&](const vec3& p, const vec3&) { return painter.Body(glm::normalize(p / radii)); });
  if (painter.Spotted()) {
    AddSpots(data, painter.BodyBlobs(), vec3(0.0f), radii, 0.15f, skin.patternColor,
             [&](const vec3& n) { return painter.OnBelly(n) || n.y < -0.6f; });
  }
  return data;
}

MeshData HeadMesh(const CatSkin& skin, const Painter& painter) {
  MeshData data;
  const vec3 radii = catrig::kHeadRadii;
  auto coat = [&](const vec3& p, const vec3&) { return painter.Head(glm::normalize(p / radii)); };
  // Fine enough for crisp markings drawn in vertex colours.
  Add(data, Sphere(44, 72), At({0, 0, 0}, radii), coat);
  // Chubby cheeks.
  for (float side : {1.0f, -1.0f}) {
    // Coloured through the same coat function as the skull, so the pattern continues over the
    // cheeks.
    Add(data, Sphere(20, 32), At({side * 0.095f, -0.06f, 0.065f}, {0.095f, 0.078f, 0.09f}), coat);
  }
  // Muzzle, chin, nose, blush.
  const vec4 muzzle = painter.Muzzle();
  for (float side : {1.0f, -1.0f}) {
    Add(data, Sphere(10, 16), At({side * 0.034f, -0.058f, 0.147f}, {0.047f, 0.037f, 0.04f}), muzzle);
    Add(data, Sphere(8, 14), At({side * 0.128f, -0.052f, 0.143f}, {0.03f, 0.017f, 0.01f}, {0, side * 25.0f, 0}),
        skin.blush);
  }
  Add(data, Sphere(8, 14), At({0, -0.092f, 0.128f}, {0.034f, 0.022f, 0.03f}), muzzle);
  Add(data, Sphere(8, 14), At({0, -0.028f, 0.178f}, {0.024f, 0.016f, 0.014f}), skin.nose);
  if (painter.Spotted()) {
    // The skip keeps spots off the face, the front below n.y = 0.55, and leaves the forehead free
    // to have them.
    AddSpots(data, painter.HeadBlobs(), vec3(0.0f), radii, 0.17f, skin.patternColor,
             [](const vec3& n) { return n.z > 0.35f && n.y < 0.55f; });
  }
  return data;
}

MeshData EarMesh(const CatSkin& skin, const Painter& painter, float side) {
  MeshData data;
  const float k = skin.earSize;
  // Multiplied in front of the placement of each piece, so the ear turns as a whole about its
  // origin. The sign follows side, so a positive earTilt leans both ears outwards.
  const mat4 tilt = At({0, 0, 0}, vec3(1.0f), {0, 0, -side * skin.earTilt});
  const vec4 outer = painter.EarOuter();
  switch (skin.ears) {
    case CatEars::Pointy:
    case CatEars::Tufted: {
      const float h = (skin.ears == CatEars::Tufted ? 0.13f : 0.115f) * k, r = 0.066f * k;
      Add(data, engine::ConeMesh(1.0f, 1.0f, 20), tilt * At({0, h * 0.5f, 0}, {r, h, r * 0.55f}), outer);
      Add(data, engine::ConeMesh(1.0f, 1.0f, 16), tilt * At({0, h * 0.44f, r * 0.2f}, {r * 0.62f, h * 0.78f, r * 0.3f}),
          skin.innerEar);
      if (skin.ears == CatEars::Tufted) {
        Add(data, engine::ConeMesh(1.0f, 1.0f, 8), tilt * At({0, h + 0.018f * k, 0}, {0.012f, 0.05f * k, 0.008f}),
            painter.Dark());
      }
      break;
    }
    case CatEars::Round: {
      const vec3 r = vec3(0.062f, 0.07f, 0.03f) * k;
      Add(data, Sphere(12, 20), tilt * At({0, r.y * 0.6f, 0}, r), outer);
      // The inner disc is centred at 0.55 of the ear's depth and is half as deep, so it ends at
      // 1.05 and just breaks through the front of the outer shape. Much less offset would hide it.
      Add(data, Sphere(10, 16), tilt * At({0, r.y * 0.6f, r.z * 0.55f}, r * vec3(0.65f, 0.65f, 0.5f)), skin.innerEar);
      break;
    }
    case CatEars::Folded: {
      // Folded forward and down, close to the head.
      const vec3 r = vec3(0.06f, 0.04f, 0.035f) * k;
      Add(data, Sphere(12, 20), tilt * At({side * -0.01f, 0.012f, 0.03f}, r, {55, 0, 0}), outer);
      break;
    }
  }
  return data;
}

MeshData EyeMesh(const CatSkin& skin) {
  MeshData data;
  const vec4 iris = skin.eyes;
  const vec4 light = Mix(iris, vec4(1.0f), 0.45f);
  // The iris lightens downwards, from its own colour at mid-height to 45% white near the lower
  // edge.
  Add(data, Sphere(12, 20), At({0, 0, 0}, {0.04f, 0.048f, 0.018f}),
      [&](const vec3& p, const vec3&) { return Mix(iris, light, Smooth(0.0f, -0.045f, p.y)); });
  Add(data, Sphere(10, 16), At({0, 0.002f, 0.011f}, {0.022f, 0.035f, 0.01f}), vec4(0.05f, 0.04f, 0.09f, 1.0f));
  Add(data, Sphere(6, 10), At({0.013f, 0.02f, 0.018f}, vec3(0.011f)), vec4(1.0f));
  Add(data, Sphere(6, 10), At({-0.012f, -0.016f, 0.016f}, vec3(0.006f)), vec4(1.0f));
  return data;
}

MeshData TailMesh(const CatSkin& skin, const Painter& painter) {
  if (skin.tail == CatTail::Short) {
    MeshData data;
    // The ball has no length to measure along, so it takes the colour halfway down a tail; the tip
    // colour, which begins at 0.7, does not show on it.
    Add(data, Sphere(12, 20), At({0, 0.02f, -0.02f}, vec3(0.05f)),
        [&](const vec3&, const vec3& n) { return painter.Tail(0.5f, n); });
    return data;
  }
  std::vector<vec3> points;
  std::vector<float> radii;
  const int count = 18;
  const bool curl = skin.tail == CatTail::Curl;
  const float length = (curl ? 0.42f : 0.34f) * skin.tailLength;
  vec3 p(0.0f);
  for (int i = 0; i < count; ++i) {
    const float s = static_cast<float>(i) / (count - 1);
    points.push_back(p);
    float r = 0.028f - 0.006f * s;
    // The sine term thickens the tail most at about 40% of its length, where the radius is near
    // 0.059. Capping its argument at 1 ends the bulge at s = 0.83 instead of letting the sine go
    // negative.
    if (skin.tail == CatTail::Fluffy) r = 0.045f + 0.018f * std::sin(kPi * std::min(1.0f, s * 1.2f)) - 0.01f * s;
    radii.push_back(r);
    // Back and up, bending over at the tip like a question mark; a curl keeps turning.
    const float angle = curl ? glm::radians(15.0f + 300.0f * s * s) : glm::radians(18.0f + 95.0f * std::pow(s, 1.4f));
    const float step = length / (count - 1);
    // The point is stored before this step, so the tail starts exactly at the origin. The angle
    // rises from 18 to 113 degrees, or from 15 to 315 for a curl; past 90 the z step turns
    // forward. Only tails without a curl sway sideways.
    p += step * vec3(0.25f * std::sin(kPi * s) * (curl ? 0.0f : 1.0f), std::sin(angle), -std::cos(angle));
  }
  MeshData data = Tube(points, radii, 14);
  // Done after Tube because the colour depends on uv.x, which Tube assigns, caps included.
  for (Vertex& v : data.vertices) v.color = painter.Tail(v.uv.x, v.normal);
  return data;
}

MeshData TearMesh() {
  MeshData data;
  const vec4 water(0.6f, 0.88f, 1.0f, 1.0f);
  Add(data, Sphere(8, 12), At({0, 0, 0}, {0.016f, 0.018f, 0.01f}), water);
  Add(data, engine::ConeMesh(1.0f, 1.0f, 12), At({0, 0.02f, 0}, {0.0145f, 0.025f, 0.009f}), water);
  return data;
}

MeshData PawMesh(const Painter& painter) {
  MeshData data;
  Add(data, Sphere(12, 20), At({0, 0, 0}, catrig::kPawRadii), painter.Paw());
  return data;
}

// ---- accessories (in the head's or the body's space) ----

MeshData Bow(const vec4& color, const vec4& knot) {
  MeshData data;
  for (float side : {1.0f, -1.0f}) {
    // Turning the cones by 90 degrees with the sign of side points both tips at the knot.
    Add(data, engine::ConeMesh(1.0f, 1.0f, 16), At({side * 0.03f, 0, 0}, {0.032f, 0.06f, 0.014f}, {0, 0, side * 90.0f}),
        color);
  }
  Add(data, Sphere(8, 12), At({0, 0, 0.004f}, vec3(0.017f)), knot);
  return data;
}

MeshData Accessory(const CatSkin& skin, bool& onHead) {
  MeshData data;
  const vec4 a = skin.accessoryColor, b = skin.accessoryColor2;
  // Set before the switch so that the caller gets a defined value for any accessory. The neck and
  // back pieces change it to false, which tells the caller to treat the mesh as being in the
  // body's space.
  onHead = true;
  switch (skin.accessory) {
    case CatAccessory::None:
      break;
    case CatAccessory::Bow:
      data.Append(Bow(a, b), At({0.1f, 0.125f, 0.07f}, vec3(1.15f), {-10, 20, -25}));
      break;
    case CatAccessory::Collar:
      onHead = false;
      // Round the top of the body, just under the chin.
      // Round the neck: under the chin at the front, rising to the nape behind the head.
      Add(data, Torus(0.142f, 0.016f), At({0, 0.07f, 0.02f}, {1.0f, 1.0f, 1.12f}, {22, 0, 0}), a);
      Add(data, Sphere(10, 16), At({0, 0.0f, 0.18f}, vec3(0.026f)), b);
      Add(data, Sphere(6, 10), At({0, -0.008f, 0.203f}, {0.012f, 0.005f, 0.006f}), vec4(0.25f, 0.18f, 0.05f, 1.0f));
      break;
    case CatAccessory::Scarf: {
      onHead = false;
      auto stripes = [&](const vec3& p, const vec3&) {
        // The angle around the neck gives six pairs of stripes, and the height term slants them.
        // The angle is taken about z = 0.05, so it is measured in the body's space after the ring
        // has been placed.
        return std::sin(std::atan2(p.z - 0.05f, p.x) * 6.0f + p.y * 40.0f) > 0.0f ? a : b;
      };
      Add(data, Torus(0.142f, 0.028f, 2.0f * kPi, 40, 12), At({0, 0.075f, 0.02f}, {1.0f, 1.0f, 1.12f}, {22, 0, 0}),
          stripes);
      Add(data, engine::CapsuleMesh(1.0f, 2.0f, 6, 16),
          At({0.075f, -0.025f, 0.165f}, {0.032f, 0.055f, 0.014f}, {-15, 25, -10}),
          [&](const vec3& p, const vec3&) { return std::sin(p.y * 90.0f) > 0.0f ? a : b; });
      break;
    }
    case CatAccessory::BowTie:
      onHead = false;
      data.Append(Bow(a, b), At({0, 0.075f, 0.178f}, vec3(1.1f), {-15, 0, 0}));
      break;
    case CatAccessory::Wings:
      onHead = false;
      for (float side : {1.0f, -1.0f}) {
        for (int f = 0; f < 3; ++f) {
          // Successive feathers shrink to 1, 0.8 and 0.6 of the length while their colour moves 0,
          // 35 and 70% towards b.
          const float k = 1.0f - 0.2f * f;
          Add(data, Sphere(10, 16),
              At({side * (0.1f + 0.035f * f), 0.09f + 0.02f * f, -0.09f}, {0.08f * k, 0.028f, 0.022f},
                 {0, side * -25.0f, side * (35.0f + 12.0f * f)}),
              Mix(a, b, 0.35f * f));
        }
      }
      break;
    case CatAccessory::TopHat:
      Add(data, engine::CylinderMesh(1.0f, 1.0f, 28), At({0.01f, 0.158f, -0.005f}, {0.1f, 0.012f, 0.1f}, {0, 0, -8}),
          a);
      Add(data, engine::CylinderMesh(1.0f, 1.0f, 28),
          At({0.022f, 0.225f, -0.005f}, {0.066f, 0.13f, 0.066f}, {0, 0, -8}), a);
      // The band is slightly wider than the crown of the hat, 0.068 against 0.066; at equal width
      // the two surfaces would coincide and flicker.
      Add(data, engine::CylinderMesh(1.0f, 1.0f, 28),
          At({0.015f, 0.185f, -0.005f}, {0.068f, 0.028f, 0.068f}, {0, 0, -8}), b);
      break;
    case CatAccessory::PartyHat: {
      // Colour changes about every 0.035 of height. The height is the head's, not the hat's, so
      // the bands stay level although the cone is tilted by 12 degrees.
      auto stripes = [&](const vec3& p, const vec3&) { return std::sin(p.y * 90.0f) > 0.0f ? a : b; };
      Add(data, engine::ConeMesh(1.0f, 1.0f, 24), At({0.02f, 0.235f, 0.0f}, {0.065f, 0.16f, 0.065f}, {0, 0, -12}),
          stripes);
      Add(data, Sphere(8, 12), At({0.037f, 0.315f, 0.0f}, vec3(0.024f)), b);
      break;
    }
    case CatAccessory::Beanie:
      Add(data, Dome(1.35f), At({0, 0.105f, -0.01f}, {0.125f, 0.085f, 0.13f}), a);
      // The ring covers heights 0.115 to 0.155, which hides the dome's flat underside edge at
      // about 0.124.
      Add(data, Torus(0.118f, 0.02f), At({0, 0.135f, -0.01f}, {1.0f, 1.0f, 1.08f}), b);
      Add(data, Sphere(10, 14), At({0, 0.205f, -0.01f}, vec3(0.035f)), b);
      break;
    case CatAccessory::Glasses:
    case CatAccessory::Sunglasses: {
      const bool dark = skin.accessory == CatAccessory::Sunglasses;
      for (float side : {1.0f, -1.0f}) {
        const vec3 at(side * 0.072f, 0.014f, 0.182f);
        // Torus lies flat around the y axis; the 90 degrees about x stand it up to face forward,
        // and the turn about y then follows the curve of the face.
        Add(data, Torus(0.046f, 0.007f), At(at, vec3(1.0f), {90, side * 18.0f, 0}), a);
        if (dark)
          Add(data, Sphere(10, 16), At(at - vec3(0, 0, 0.004f), {0.044f, 0.04f, 0.008f}, {0, side * 18.0f, 0}), b);
        Add(data, engine::CylinderMesh(1.0f, 1.0f, 8),
            At({side * 0.13f, 0.03f, 0.11f}, {0.006f, 0.09f, 0.006f}, {90, side * 60.0f, 0}), a);
      }
      Add(data, engine::CylinderMesh(1.0f, 1.0f, 8), At({0, 0.03f, 0.19f}, {0.006f, 0.05f, 0.006f}, {0, 0, 90}), a);
      break;
    }
    case CatAccessory::Crown:
      Add(data, engine::CylinderMesh(1.0f, 1.0f, 28), At({0, 0.175f, -0.005f}, {0.075f, 0.04f, 0.075f}, {0, 0, -6}), a);
      for (int i = 0; i < 6; ++i) {
        const float angle = 2.0f * kPi * i / 6.0f;
        const vec3 rim(0.066f * std::sin(angle), 0.212f, 0.066f * std::cos(angle) - 0.005f);
        Add(data, engine::ConeMesh(1.0f, 1.0f, 10), At(rim, {0.02f, 0.04f, 0.02f}, {0, 0, -6}), a);
        Add(data, Sphere(6, 8), At(rim + vec3(0, 0.024f, 0), vec3(0.009f)), b);
      }
      Add(data, Sphere(8, 12), At({0, 0.175f, 0.074f}, {0.018f, 0.018f, 0.01f}), b);
      break;
    case CatAccessory::Headphones:
      Add(data, Torus(0.195f, 0.015f, kPi, 24, 8), At({0, 0.02f, -0.01f}, vec3(1.0f), {90, 0, 0}), a);
      for (float side : {1.0f, -1.0f}) {
        Add(data, engine::CylinderMesh(1.0f, 1.0f, 24),
            At({side * 0.19f, 0.005f, -0.01f}, {0.06f, 0.04f, 0.06f}, {0, 0, 90}), a);
        Add(data, engine::CylinderMesh(1.0f, 1.0f, 24),
            At({side * 0.215f, 0.005f, -0.01f}, {0.045f, 0.012f, 0.045f}, {0, 0, 90}), b);
      }
      break;
    case CatAccessory::Flower: {
      const vec3 centre(-0.11f, 0.115f, 0.085f);
      // Places the flower as a whole, so the petals can be laid out in a flat plane around the
      // origin.
      const mat4 place = At(centre, vec3(1.0f), {-20, -25, 0});
      for (int i = 0; i < 5; ++i) {
        const float angle = 2.0f * kPi * i / 5.0f;
        // Each petal is rotated by its own angle, so its long axis points away from the centre;
        // the five stand 72 degrees apart.
        Add(data, Sphere(8, 12),
            place * At({0.028f * std::cos(angle), 0.028f * std::sin(angle), 0}, {0.026f, 0.016f, 0.008f},
                       {0, 0, glm::degrees(angle)}),
            a);
      }
      Add(data, Sphere(8, 12), place * At({0, 0, 0.006f}, vec3(0.016f)), b);
      break;
    }
    case CatAccessory::Halo:
      Add(data, Torus(0.085f, 0.013f), At({0, 0.25f, -0.02f}, vec3(1.0f), {-12, 0, 0}), a);
      break;
    case CatAccessory::Horns:
      for (float side : {1.0f, -1.0f}) {
        Add(data, engine::ConeMesh(1.0f, 1.0f, 14),
            At({side * 0.055f, 0.165f, 0.05f}, {0.022f, 0.07f, 0.022f}, {-10, 0, -side * 18.0f}), a);
      }
      break;
  }
  return data;
}

// The key is a raw address, so the entry also holds the skin: that keeps the address from being
// reused by another skin while the entry exists. The meshes are only weakly held and are freed
// once nobody uses them.
std::map<const CatSkin*, std::pair<CatSkinPtr, std::weak_ptr<const CatMeshes>>>& Cache() {
  static std::map<const CatSkin*, std::pair<CatSkinPtr, std::weak_ptr<const CatMeshes>>> cache;
  // The static initialiser runs once, so the release callback is registered a single time however
  // often Cache is called.
  static bool registered = (GameReset::RegisterRelease([] { cache.clear(); }), true);
  (void)registered;
  return cache;
}

engine::MeshPtr Make(MeshData data, const std::string& name) {
  return std::make_shared<engine::Mesh>(std::move(data), name);
}

}  // namespace

// The skin must not be null, since a miss dereferences it. Cats that share a skin share the meshes
// as long as one of them holds the result.
std::shared_ptr<const CatMeshes> MeshesForSkin(const CatSkinPtr& skin) {
  auto& cache = Cache();
  if (auto it = cache.find(skin.get()); it != cache.end()) {
    // An entry may outlive its meshes; then lock returns null and the code below rebuilds them and
    // overwrites the entry.
    if (std::shared_ptr<const CatMeshes> held = it->second.second.lock()) return held;
  }
  const Painter painter(*skin);
  CatMeshes m;
  const std::string n = skin->name + "/";
  m.body = Make(BodyMesh(*skin, painter), n + "body");
  m.head = Make(HeadMesh(*skin, painter), n + "head");
  m.earL = Make(EarMesh(*skin, painter, 1.0f), n + "earL");
  m.earR = Make(EarMesh(*skin, painter, -1.0f), n + "earR");
  // Both eyes use one mesh, so the glints lie on the same side in each instead of being mirrored.
  m.eyeL = m.eyeR = Make(EyeMesh(*skin), n + "eye");
  m.tail = Make(TailMesh(*skin, painter), n + "tail");
  m.pawFL = m.pawFR = m.pawBL = m.pawBR = Make(PawMesh(painter), n + "paw");
  m.tear = Make(TearMesh(), n + "tear");
  MeshData accessory = Accessory(*skin, m.accessoryOnHead);
  // CatAccessory::None yields no vertices, and m.accessory is then left unset, so users have to
  // check it.
  if (!accessory.vertices.empty()) m.accessory = Make(std::move(accessory), n + "accessory");
  auto meshes = std::make_shared<const CatMeshes>(std::move(m));
  // Only a weak reference is stored, so the returned pointer is the sole owner at first; a caller
  // that drops it frees the meshes and pays for a rebuild next time.
  cache[skin.get()] = std::make_pair(skin, std::weak_ptr<const CatMeshes>(meshes));
  return meshes;
}

}  // namespace pawbeat
