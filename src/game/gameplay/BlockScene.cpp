/*
 * Loads one scenery and keeps it around the ball during a run. Its parts are looked up by child
 * name, and most work is skipped for a part that was not found. ResetScene returns everything to
 * the first palette row, after which each ChangeColor call paints the current row and steps to the
 * next. UpdateScenePos moves the root along with the ball while the props drift towards it, and
 * RefreshProp sends those that arrive back to the far end.
 */
#include "game/gameplay/BlockScene.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "game/config/ColorListManager.h"
#include "game/config/ColorParse.h"
#include "game/config/RandomOrder.h"
#include "game/config/SceneListManager.h"
#include "game/core/GameCommons.h"
#include "game/core/GameTools.h"

namespace pawbeat {
namespace {

constexpr float kGrowSeconds = 0.3f;
constexpr int kPaletteRows = 3;

float RandomRange(float low, float high) {
  constexpr int kSteps = 10000;
  // Asking for one more than kSteps lets the top end be drawn too. Between -1 and 4, a draw of
  // 5000 gives 1.5.
  return low + (high - low) * static_cast<float>(RandomOrder::Draw(kSteps + 1)) / kSteps;
}

engine::Material* OwnMaterial(engine::Transform* trans) {
  if (!trans) return nullptr;
  auto* renderer = trans->GetGameObject()->GetComponent<engine::MeshRenderer>();
  return renderer ? renderer->GetMaterial() : nullptr;
}

engine::ParticleSystem* ParticlesOf(engine::Transform* trans) {
  return trans ? trans->GetGameObject()->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
}

}  // namespace

BlockScene::BlockScene(int sceneId) : SceneID(sceneId) {
  // The first row is kept apart from the current one, because both resetting and wrapping the
  // palette return to it.
  ColorIndex = originColorIndex = SceneListManager::Instance()->GetSceneColorId(sceneId);
  sceneObj = GameTools::ResourceLoad(kFolder + SceneListManager::Instance()->GetScenePath(sceneId),
                                     GameCommons::ScenesParentTrans());
  // Without its object the scenery has no parts to set up, and Dispose later returns at once.
  if (!sceneObj) return;
  sceneTrans = sceneObj->GetTransform();
  sceneTrans->SetPosition(glm::vec3(0.0f));
  sceneObj->SetActive(true);

  moveTrans = sceneTrans->Find("move");
  bgTrans = sceneTrans->Find("bg");
  bgPictureTrans = sceneTrans->Find("bg_picture");
  changeColorEffect = ParticlesOf(sceneTrans->Find("changeColor"));
  speedStartPicture = ParticlesOf(sceneTrans->Find("sceneSpeed"));
  road = sceneTrans->Find("road");
  roadStar = sceneTrans->Find("road_star");
  bgMaterial = OwnMaterial(bgTrans);
  roadMat = OwnMaterial(road);
  if (roadMat) roadMat->SetFloat("_Alpha", 0.0f);
  // The bright lines along the lit road light and go dark with it.
  if (road) {
    for (int i = 0; i < road->ChildCount(); ++i) {
      if (engine::Material* line = OwnMaterial(road->GetChild(i))) roadLineMats.push_back(line);
    }
  }
  for (engine::Material* line : roadLineMats) line->SetFloat("_Alpha", 0.0f);
  if (roadStar) roadStar->GetGameObject()->SetActive(false);

  if (bgTrans) {
    bgLocalPos = bgTrans->LocalPosition();
    // The background grows with the screen's aspect ratio, equally in x and y: an x scale of 2 and
    // a ratio of 1.5 give 3 by 3.
    float s = bgTrans->LocalScale().x * GameCommons::AspectRatio;
    bgTrans->SetLocalScale(glm::vec3(s, s, 1.0f));
  }
  if (moveTrans) {
    for (int i = 0; i < moveTrans->ChildCount(); ++i) {
      engine::Transform* prop = moveTrans->GetChild(i);
      motionArr.push_back(prop);
      // Only the direct children of "move" travel, but the renderers at any depth below them are
      // gathered for tinting.
      for (auto* renderer : prop->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderArr.push_back(renderer);
      }
    }
  }
}

BlockScene::~BlockScene() { Dispose(); }

void BlockScene::ResetScene() {
  // The index must go back before ChangeColor, which paints with it and then steps it on.
  ColorIndex = originColorIndex;
  if (sceneTrans) sceneTrans->SetPosition(glm::vec3(0.0f));
  if (bgTrans) bgTrans->SetLocalPosition(bgLocalPos);
  ChangeColor(false);
  ScenePerfectX5(false);
}

void BlockScene::ChangeColor(bool playState) {
  if (playState && changeColorEffect) changeColorEffect->Play();
  // An unknown row leaves the colours as they are, yet the index below still moves on.
  if (const ColorList* row = ColorListManager::Instance()->GetColorListByID(ColorIndex)) {
    if (bgMaterial) {
      bgMaterial->SetColor("_Color1", ParseHtmlColorOrWhite(row->topColor));
      bgMaterial->SetColor("_Color2", ParseHtmlColorOrWhite(row->bottomColor));
    }
    // Only sceneries 1 and 3 have their props tinted by the palette.
    if (SceneID == 1 || SceneID == 3) {
      glm::vec4 light = ParseHtmlColorOrWhite(row->propLightColor);
      for (auto* renderer : renderArr) renderer->GetMaterial()->SetColor("_Color", light);
    }
  }
  if (speedStartPicture) {
    float frame = RandomRange(0.0f, 0.75f);
    speedStartPicture->Settings().startFrame = {frame, frame};
  }
  // Cycles through three rows from the scenery's first one: starting at 7, it goes 7, 8, 9 and
  // back to 7.
  ColorIndex = ColorIndex - originColorIndex + 1 > kPaletteRows - 1 ? originColorIndex : ColorIndex + 1;
}

void BlockScene::ScenePerfectX5(bool isOpen) {
  roadLit = isOpen;
  if (roadMat) roadMat->SetFloat("_Alpha", isOpen ? 1.0f : 0.0f);
  for (engine::Material* line : roadLineMats) line->SetFloat("_Alpha", isOpen ? 1.0f : 0.0f);
  if (roadStar) roadStar->GetGameObject()->SetActive(isOpen);
}

void BlockScene::UpdateScenePos(float left, float dis) {
  if (!sceneTrans) return;
  sceneTrans->SetPosition(glm::vec3(0.0f, 0.0f, dis));
  // The sideways shift is added to the stored start position rather than the current one, so it
  // does not pile up from frame to frame.
  if (bgTrans) bgTrans->SetLocalPosition(bgLocalPos + glm::vec3(left, 0.0f, 0.0f));
  if (bgPictureTrans) {
    glm::vec3 local = bgPictureTrans->LocalPosition();
    bgPictureTrans->SetLocalPosition(glm::vec3(left, local.y, local.z));
  }
  if (moveTrans) moveTrans->SetLocalPosition(glm::vec3(left, 0.0f, 0.0f));
  float step = kPropSpeed * engine::Time::DeltaTime();
  for (engine::Transform* prop : motionArr) {
    glm::vec3 local = prop->LocalPosition();
    local.z -= step;
    prop->SetLocalPosition(local);
    // The root stands at the ball's z, so a local z of 0 means the prop has drawn level with the
    // ball.
    if (local.z <= 0.0f) RefreshProp(prop);
  }
}

void BlockScene::RefreshProp(engine::Transform* prop) {
  glm::vec3 local = prop->LocalPosition();
  local.z = kPropWrapZ;
  switch (SceneID) {
    case 3: {
      local.y = RandomRange(-1.0f, 4.0f);
      // A prop stays on its own side, and x between -3 and 3 is kept clear for the track.
      local.x = local.x > 0.0f ? RandomRange(3.0f, 5.0f) : RandomRange(-5.0f, -3.0f);
      prop->SetLocalPosition(local);
      prop->SetLocalScale(glm::vec3(RandomRange(0.5f, 0.8f)));
      break;
    }
    case 2:
      prop->SetLocalPosition(local);
      // The prop returns flat and grows to a random height, so it does not pop up at full size.
      // Scenery 1 does the same with the prop's first child.
      prop->SetLocalScale(glm::vec3(1.0f, 0.0f, 1.0f));
      engine::TweenScaleY(*prop, RandomRange(0.8f, 1.0f), kGrowSeconds);
      break;
    case 1:
      prop->SetLocalPosition(local);
      if (prop->ChildCount() > 0) {
        engine::Transform* child = prop->GetChild(0);
        child->SetLocalScale(glm::vec3(1.0f, 0.0f, 1.0f));
        engine::TweenScaleY(*child, 1.0f, kGrowSeconds);
      }
      break;
    default:
      prop->SetLocalPosition(local);
      break;
  }
}

void BlockScene::Dispose() {
  if (!sceneObj) return;
  // Growth tweens may still be running on a prop or its first child, the two targets RefreshProp
  // uses. They are stopped before the transforms they write to are destroyed. The null check above
  // lets the destructor call this again after an explicit Dispose.
  for (engine::Transform* prop : motionArr) {
    engine::KillTweens(*prop);
    if (prop->ChildCount() > 0) engine::KillTweens(*prop->GetChild(0));
  }
  motionArr.clear();
  renderArr.clear();
  roadLineMats.clear();
  engine::GameObject::DestroyImmediate(sceneObj);
  sceneObj = nullptr;
  sceneTrans = nullptr;
}

}  // namespace pawbeat
