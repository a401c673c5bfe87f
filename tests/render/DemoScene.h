#pragma once
// A small scene of the game's kinds of objects, built in code for the rendering tests: a gradient backdrop,
// a row of rounded tiles sharing one gradient material (one fading through a property block), a cat of spheres,
// cones and a capsule with a rim-lit material, props with fog, a magenta-placeholder cube and an icon quad that
// shows a render texture, and a burst of sparks.

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace rendertest {

struct DemoScene {
  engine::Camera* camera = nullptr;      // the in-run view
  engine::Camera* iconCamera = nullptr;  // renders the cat into `icon`
  engine::GameObject* cat = nullptr;
  engine::GameObject* missing = nullptr;  // uses a shader that does not exist
  engine::GameObject* iconQuad = nullptr;
  std::shared_ptr<engine::RenderTexture> icon;
  engine::MaterialPtr tileMaterial;
  engine::ParticleSystem* sparks = nullptr;  // a burst, simulated half a second in
};

// Builds into the active scene (reset it first).
DemoScene BuildDemoScene();

// The cat: body, head, ears, tail, composed into one mesh.
engine::MeshData CatMesh();

}  // namespace rendertest
