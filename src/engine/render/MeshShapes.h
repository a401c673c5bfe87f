#pragma once
// Procedural shapes, centred on the origin, with outward normals, UVs and white vertex colours. Compose them with
// MeshData::Append (a tile = a rounded slab plus a marker quad, a cat = spheres, capsules and cones).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

MeshData BoxMesh(const glm::vec3& size = glm::vec3(1.0f));
// A box whose four vertical edges are rounded with `radius` (a tile seen from above is a rounded rectangle).
MeshData RoundedSlabMesh(const glm::vec3& size, float radius, int cornerSegments = 4);
MeshData SphereMesh(float radius = 0.5f, int rings = 12, int segments = 24);
// Along y; `height` is the whole length, caps included (at least 2 x radius).
MeshData CapsuleMesh(float radius = 0.5f, float height = 2.0f, int capRings = 6, int segments = 24);
MeshData CylinderMesh(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Base at -height/2, apex at +height/2.
MeshData ConeMesh(float radius = 0.5f, float height = 1.0f, int segments = 24);
// In the x-y plane, facing -z (towards a camera that looks along +z). UV (0,0) at the bottom-left.
MeshData QuadMesh(const glm::vec2& size = glm::vec2(1.0f));

// Built-in shapes by name for templates: "Box", "RoundedSlab", "Sphere", "Capsule", "Cylinder", "Cone", "Quad"
// with their default sizes. One shared Mesh per name; nullptr for an unknown name (callers log it).
MeshPtr BuiltinMesh(const std::string& name);

}  // namespace engine
