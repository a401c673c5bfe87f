/*
 * Builds a cat as a small tree of objects from a skin name, and takes it down again when the skin
 * changes. Awake and SetSkin both end in Build, which fetches the skin and its meshes, hangs the
 * parts below one body object and puts a particle trail beside it. When drawn, the other parts
 * take over whatever material the body's renderer has at that moment. Build registers the
 * materials itself if they are missing, but the default animator controller comes only from
 * CatModel::Register, which therefore has to run first.
 */
#include "game/presentation/CatModel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SoftDot.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Transform.h"
#include "game/presentation/CatClips.h"
#include "game/presentation/CatMeshes.h"
#include "game/presentation/CatRig.h"

namespace pawbeat {
namespace {

constexpr const char* kCatMaterial = "Cat";
constexpr const char* kTrailMaterial = "CatTrail";

void RegisterMaterials() {
  // The Has checks let Build call this for each cat: a material already in the library is kept,
  // not replaced.
  if (!engine::MaterialLibrary::Has(kCatMaterial)) {
    // White: the parts carry their colours in the vertices. A soft lilac rim reads well on night tracks.
    engine::MaterialPtr cat = engine::MakeMaterial("Lit", kCatMaterial);
    cat->SetColor("_RimColor", {0.78f, 0.7f, 1.0f, 0.45f});
    cat->SetFloat("_RimPower", 2.6f);
    engine::MaterialLibrary::Register(kCatMaterial, cat);
  }
  if (!engine::MaterialLibrary::Has(kTrailMaterial)) {
    engine::MaterialPtr trail = engine::MakeMaterial("Particles", kTrailMaterial);
    trail->SetTexture("_MainTex", engine::SoftDotTexture());
    engine::MaterialLibrary::Register(kTrailMaterial, trail);
  }
}

engine::GameObject* Part(const std::string& name, engine::Transform* parent, const glm::vec3& position,
                         const glm::vec3& euler = glm::vec3(0.0f)) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->GetTransform()->SetLocalPosition(position);
  object->GetTransform()->SetLocalEulerAngles(euler);
  // Copied from the parent, so the root's layer passes down the tree as each level is created.
  object->SetLayer(parent->GetGameObject()->Layer());
  return object;
}

}  // namespace

void CatPartRenderer::AppendDrawItems(std::vector<engine::DrawItem>& items, const glm::vec3& cameraPosition,
                                      const glm::vec3& cameraForward) {
  // Materials are compared by pointer, so a colour changed inside the shared material needs no
  // work here; only a body given another material makes the part switch.
  if (body_ != nullptr && body_->SharedMaterial() != SharedMaterial()) SetSharedMaterial(body_->SharedMaterial());
  MeshRenderer::AppendDrawItems(items, cameraPosition, cameraForward);
}

void CatModel::Register() {
  engine::ComponentRegistry::Register<CatModel>("CatModel");
  engine::AnimatorControllers::Register(kCatController, MakeCatController());
  RegisterMaterials();
}

bool CatModel::ReadFields(const nlohmann::json& fields, std::string& error) {
  // Stores the name only. Build is what uses it, so the fields have to be read before Awake.
  return engine::fields::ReadString(fields, "skin", skinName_, error);
}

void CatModel::Awake() { Build(); }

void CatModel::SetSkin(const std::string& skin) {
  skinName_ = skin;
  // Rebind comes while the old parts still exist. Afterwards pointers taken earlier from Body() or
  // Trail() are stale, and the new body starts on the library's material.
  if (auto* animator = GetComponent<engine::Animator>()) animator->Rebind();
  DestroyParts();
  Build();
}

void CatModel::DestroyParts() {
  engine::Transform* root = GetTransform();
  // Head, paws and the rest go with "body". They are destroyed at once because Build reuses both
  // names straight away.
  for (const char* name : {"body", "tuowei"}) {
    if (engine::Transform* child = root->Find(name)) engine::GameObject::DestroyImmediate(child->GetGameObject());
  }
  body_ = nullptr;
  trail_ = nullptr;
}

void CatModel::Build() {
  using namespace catrig;
  RegisterMaterials();
  skin_ = CatSkins::Get(skinName_);
  meshes_ = MeshesForSkin(skin_);
  const CatMeshes& meshes = *meshes_;
  engine::MaterialPtr material = engine::MaterialLibrary::Get(kCatMaterial);
  engine::Transform* root = GetTransform();

  engine::GameObject* body = Part("body", root, kBodyPos);
  // body_ must be set before the lambda below runs, since each part is handed this pointer.
  body_ = body->AddComponent<engine::MeshRenderer>(meshes.body, material);
  auto part = [&](const std::string& name, engine::Transform* parent, const engine::MeshPtr& mesh,
                  const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
    engine::GameObject* object = Part(name, parent, position, euler);
    object->AddComponent<CatPartRenderer>(mesh, material, body_);
    return object->GetTransform();
  };
  engine::Transform* bodyT = body->GetTransform();
  engine::Transform* head = part("head", bodyT, meshes.head, kHeadPos);
  part("earL", head, meshes.earL, kEarLPos, {0, 0, -kEarRoll});
  part("earR", head, meshes.earR, kEarRPos, {0, 0, kEarRoll});
  part("eyeL", head, meshes.eyeL, kEyeLPos, {0, kEyeYaw, 0});
  part("eyeR", head, meshes.eyeR, kEyeRPos, {0, -kEyeYaw, 0});
  for (auto [name, position] : {std::pair{"tearL", kTearLPos}, std::pair{"tearR", kTearRPos}}) {
    part(name, head, meshes.tear, position)->SetLocalScale(glm::vec3(0.0f));
  }
  part("tail", bodyT, meshes.tail, kTailPos);
  part("pawFL", bodyT, meshes.pawFL, kPawFLPos);
  part("pawFR", bodyT, meshes.pawFR, kPawFRPos);
  part("pawBL", bodyT, meshes.pawBL, kPawBLPos);
  part("pawBR", bodyT, meshes.pawBR, kPawBRPos);
  if (meshes.accessory) part("accessory", meshes.accessoryOnHead ? head : bodyT, meshes.accessory, glm::vec3(0.0f));

  // The trail: soft dots left behind by distance, in the world, so they stay where the cat passed.
  engine::GameObject* trail = Part("tuowei", root, {0.0f, 0.15f, -0.1f});
  trail_ = trail->AddComponent<engine::ParticleSystem>();
  // playOnAwake can only be cleared once the component exists, hence the stop right after adding
  // it. Nothing here starts the trail.
  trail_->Stop(true);
  engine::ParticleSettings& s = trail_->Settings();
  s.playOnAwake = false;
  s.looping = true;
  s.worldSpace = true;
  s.maxParticles = 200;
  s.lifetime = {0.3f, 0.5f};
  s.speed = {0.0f, 0.1f};
  s.size = {0.2f, 0.32f};
  s.endSize = 0.25f;
  s.rateOverDistance = 20.0f;
  s.shapeRadius = 0.05f;
  // A trail alpha of 0 means the skin names no trail colour, so the eye colour is used, 45% of the
  // way to white: a channel of 0.2 becomes 0.56.
  const glm::vec4 tint = skin_->trail.a > 0.0f ? skin_->trail : glm::mix(skin_->eyes, glm::vec4(1.0f), 0.45f);
  s.startColor = {tint.r, tint.g, tint.b, 0.55f};
  s.startColor2 = {glm::mix(glm::vec3(tint), glm::vec3(1.0f), 0.6f), 0.45f};
  s.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
  trail_->SetSharedMaterial(engine::MaterialLibrary::Get(kTrailMaterial));

  // An animator that already has a controller keeps it, also when SetSkin builds again.
  if (auto* animator = GetComponent<engine::Animator>(); animator && !animator->Controller()) {
    animator->SetController(engine::AnimatorControllers::Get(kCatController));
  }
}

}  // namespace pawbeat
