/*
 * Composes a fixed 3D scene from primitive shapes, a few materials and one generated texture. Mesh
 * objects go through AddMesh, while At places the parts that CatMesh merges into a single mesh.
 * Objects share materials, and one that must differ gets its own property block. Two cameras split
 * the scene by layer 9: one draws a copy of the cat into a texture, the other draws the remaining
 * layers, including the quad that shows this texture. Fog is set through RenderSettings, outside
 * the returned struct.
 */
#include "render/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"

namespace rendertest {
namespace {

using engine::GameObject;
using engine::MeshRenderer;

GameObject* AddMesh(const std::string& name, engine::MeshPtr mesh, engine::MaterialPtr material, glm::vec3 position,
                    glm::vec3 scale = glm::vec3(1.0f), engine::Transform* parent = nullptr) {
  GameObject* object = GameObject::Create(name, parent);
  object->GetTransform()->SetLocalPosition(position);
  object->GetTransform()->SetLocalScale(scale);
  object->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return object;
}

// The product applies scale first, then the turn about z in degrees, then the move, so a part
// turns about its own origin and not the cat's. A positive angle leans the top towards -x: at 15
// degrees the point (0, 1, 0) goes to about (-0.26, 0.97, 0).
glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f), float angleZ = 0.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(angleZ), glm::vec3(0, 0, 1));
  return glm::scale(m, scale);
}

// A round spark, bright in the middle and fading to the edge.
engine::TexturePtr SoftDot() {
  const int n = 32;
  std::vector<uint8_t> pixels(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // The added half samples pixel centres, which keeps the dot symmetric: columns 15 and 16
      // give -0.016 and +0.016.
      float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
      // Falls from 1 at the centre to 0 at distance 0.5. The clamp matters in the corners, where
      // the value would be about -0.37 and squaring it below would bring back an alpha of about
      // 34.
      float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) * 2.0f);
      uint8_t* p = &pixels[(y * n + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Squaring steepens the falloff: halfway to the edge the alpha is 63, where a linear one
      // would be 127.
      p[3] = static_cast<uint8_t>(255.0f * a * a);
    }
  }
  return std::make_shared<engine::Texture>(n, n, std::move(pixels), "spark");
}

}  // namespace

engine::MeshData CatMesh() {
  using namespace engine;
  MeshData cat;
  cat.Append(CapsuleMesh(0.28f, 0.9f), At({0, 0.45f, 0}, glm::vec3(1.0f), 0.0f));
  cat.Append(SphereMesh(0.3f), At({0, 1.05f, 0}));
  cat.Append(ConeMesh(0.1f, 0.22f), At({-0.17f, 1.35f, 0}, glm::vec3(1.0f), 15.0f));
  cat.Append(ConeMesh(0.1f, 0.22f), At({0.17f, 1.35f, 0}, glm::vec3(1.0f), -15.0f));
  // One material covers the whole cat, so the eyes carry their dark colour in the mesh data. They
  // lie on the -z side, which makes that the face; BuildDemoScene turns the cat by 180 degrees so
  // that it looks down the track.
  cat.Append(SphereMesh(0.05f), At({-0.1f, 1.1f, -0.27f}), glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
  cat.Append(SphereMesh(0.05f), At({0.1f, 1.1f, -0.27f}), glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
  cat.Append(CylinderMesh(0.05f, 0.7f), At({0.35f, 0.4f, 0.15f}, glm::vec3(1.0f), -40.0f));
  return cat;
}

DemoScene BuildDemoScene() {
  using namespace engine;
  DemoScene demo;

  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->GetTransform()->SetLocalPosition({0, 3.3f, -6});
  // Pitches the view 20 degrees down. From a height of 3.3 its centre line meets height 0 about 9
  // units ahead, near z = 3.
  cameraObject->GetTransform()->SetLocalEulerAngles({20, 0, 0});
  demo.camera = cameraObject->AddComponent<Camera>();
  demo.camera->SetBackgroundColor({0.1f, 0.1f, 0.15f, 1});

  // The backdrop: a big quad far behind the track.
  auto backdrop = MakeMaterial("BackgroundGradient", "Backdrop");
  backdrop->SetColor("_Color1", {0.35f, 0.55f, 0.95f, 1});
  backdrop->SetColor("_Color2", {0.98f, 0.7f, 0.8f, 1});
  AddMesh("bg", std::make_shared<Mesh>(QuadMesh({60, 90})), backdrop, {0, 10, 60});

  // The road under the track.
  auto road = MakeMaterial("Lit", "Road");
  road->SetColor("_Color", {0.45f, 0.4f, 0.6f, 1});
  AddMesh("road", std::make_shared<Mesh>(BoxMesh({9, 0.2f, 120})), road, {0, -0.35f, 50});

  // Tiles share one gradient material; the third fades through its own property block.
  demo.tileMaterial = MakeMaterial("Gradient", "Tile");
  demo.tileMaterial->SetColor("_Color", {0.2f, 0.9f, 0.8f, 1});
  demo.tileMaterial->SetColor("_Color2", {0.6f, 0.3f, 0.95f, 1});
  // Blending is set on the shared material because the fading tile uses it too; its lower alpha
  // needs blending to let the background through.
  demo.tileMaterial->SetBlend(BlendMode::Alpha);
  auto slab = std::make_shared<Mesh>(RoundedSlabMesh({1.6f, 0.24f, 1.6f}, 0.35f, 6), "tile");
  for (int i = 0; i < 8; ++i) {
    // The column cycles through x = -1.2, 0 and 1.2 while z grows by 2.6, so the last tile, i = 7,
    // is at x = 0, z = 19.7.
    GameObject* tile = AddMesh("block", slab, demo.tileMaterial, {(i % 3 - 1) * 1.2f, 0, 1.5f + i * 2.6f});
    if (i == 2) {
      // The block belongs to this renderer alone; setting _Alpha on the material would fade all
      // eight tiles.
      PropertyBlock fade;
      fade.SetFloat("_Alpha", 0.45f);
      tile->GetComponent<MeshRenderer>()->SetPropertyBlock(fade);
    }
  }

  // The cat, rim-lit.
  auto catMaterial = MakeMaterial("Lit", "Cat");
  catMaterial->SetColor("_Color", {1.0f, 0.72f, 0.35f, 1});
  catMaterial->SetColor("_RimColor", {1.0f, 1.0f, 0.8f, 1});
  catMaterial->SetFloat("_RimPower", 2.5f);
  auto catMesh = std::make_shared<Mesh>(CatMesh(), "cat");
  demo.cat = AddMesh("cat", catMesh, catMaterial, {0, 0.12f, 1.5f});
  demo.cat->GetTransform()->SetLocalEulerAngles({0, 180, 0});

  // Props along the sides, fogged with distance; one shared material, one override colour.
  auto propMaterial = MakeMaterial("Lit", "Prop");
  propMaterial->SetColor("_Color", {0.4f, 0.8f, 0.35f, 1});
  auto cone = std::make_shared<Mesh>(ConeMesh(0.6f, 1.8f), "tree");
  auto trunk = std::make_shared<Mesh>(CylinderMesh(0.15f, 0.8f), "trunk");
  auto rock = std::make_shared<Mesh>(BoxMesh({0.8f, 0.6f, 0.8f}), "rock");
  for (int i = 0; i < 10; ++i) {
    float side = i % 2 == 0 ? -3.2f : 3.2f;
    float z = 2.0f + i * 4.0f;
    AddMesh("tree", cone, propMaterial, {side, 1.3f, z});
    GameObject* t = AddMesh("trunk", trunk, propMaterial, {side, 0.1f, z});
    PropertyBlock brown;
    brown.SetColor("_Color", {0.55f, 0.35f, 0.2f, 1});
    t->GetComponent<MeshRenderer>()->SetPropertyBlock(brown);
    AddMesh("rock", rock, propMaterial, {side * 0.75f, 0.0f, z + 2.0f})
        ->GetTransform()
        ->SetLocalEulerAngles({0, 30.0f * i, 0});
  }
  RenderSettings::Fog().enabled = true;
  // Same colour as the backdrop's _Color2, so distant props fade towards a colour of the backdrop.
  RenderSettings::Fog().color = {0.98f, 0.7f, 0.8f, 1};
  // Along z the trees stand 8 to 44 units from the camera at z = -6, so this range spans the whole
  // row.
  RenderSettings::Fog().start = 8.0f;
  RenderSettings::Fog().end = 45.0f;

  // A material whose shader does not exist: the magenta placeholder.
  auto broken = std::make_shared<Material>("NoSuchShader", "Broken");
  demo.missing = AddMesh("missing", std::make_shared<Mesh>(BoxMesh({0.6f, 0.6f, 0.6f})), broken, {-1.6f, 0.6f, 4.0f});

  // The icon: a second camera renders the cat (layer 9 copy) into a texture, shown on a quad.
  demo.icon = std::make_shared<RenderTexture>(128, 128, "cat icon");
  GameObject* iconCat = AddMesh("iconCat", catMesh, catMaterial, {100, 0, 0});
  iconCat->SetLayer(9);
  iconCat->GetTransform()->SetLocalEulerAngles({0, 200, 0});
  GameObject* iconCameraObject = GameObject::Create("IconCamera");
  iconCameraObject->GetTransform()->SetLocalPosition({100, 0.8f, -2.2f});
  demo.iconCamera = iconCameraObject->AddComponent<Camera>();
  // Only layer 9 is drawn here, which also keeps the icon quad out of the pass that fills the
  // texture it samples.
  demo.iconCamera->SetCullingMask(1u << 9);
  demo.iconCamera->SetTargetTexture(demo.icon);
  demo.iconCamera->SetBackgroundColor({0.95f, 0.95f, 0.3f, 1});
  demo.camera->SetCullingMask(~(1u << 9));
  auto iconMaterial = MakeMaterial("UnlitTransparent", "Icon");
  iconMaterial->SetTexture("_MainTex", demo.icon);
  demo.iconQuad = AddMesh("icon", std::make_shared<Mesh>(QuadMesh({1.2f, 1.2f})), iconMaterial, {1.7f, 2.2f, 3.0f});
  // Matches the camera's pitch, so the quad's plane is square to the view direction.
  demo.iconQuad->GetTransform()->SetLocalEulerAngles({20, 0, 0});
  // A burst of sparks over the second tile, already a moment into its life.
  GameObject* sparks = GameObject::Create("BlockPrefectEffect");
  sparks->GetTransform()->SetLocalPosition({1.2f, 0.3f, 4.1f});
  auto burst = std::make_unique<ParticleSystem>();
  ParticleSettings& s = burst->Settings();
  s.looping = false;
  s.bursts = {{0.0f, 60}};
  s.speed = {2.0f, 3.5f};
  s.size = {0.12f, 0.3f};
  s.lifetime = {0.8f, 1.2f};
  s.coneAngle = 60.0f;
  s.gravity = 2.0f;
  s.startColor = {1.0f, 0.95f, 0.4f, 1};
  s.startColor2 = {1.0f, 0.4f, 0.7f, 1};
  s.endColor = {1, 1, 1, 0.3f};
  // A fixed seed keeps the random spread of the burst the same from build to build.
  burst->SetSeed(3);
  auto sparkMaterial = MakeMaterial("Particles", "Sparks");
  sparkMaterial->SetTexture("_MainTex", SoftDot());
  sparkMaterial->SetBlend(BlendMode::Alpha);
  burst->SetSharedMaterial(sparkMaterial);
  // The move hands the system to the object and leaves `burst` empty, so its setup comes before
  // this line. The cast restores the concrete type, which is known from the line that created it.
  demo.sparks = static_cast<ParticleSystem*>(sparks->AddComponent(std::move(burst)));
  // Thirty steps make 0.5 s, less than the shortest lifetime of 0.8 s, so no spark has expired
  // yet.
  for (int i = 0; i < 30; ++i) demo.sparks->Simulate(1.0f / 60.0f);
  return demo;
}

}  // namespace rendertest
