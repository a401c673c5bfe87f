#pragma once
// The scenery of one scene id: a two-colour backdrop, a road that glows during a perfect streak, props that rush
// past the ball, a speed-lines particle system and a burst when the palette changes. It travels with the ball.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace pawbeat {

class BlockScene {
 public:
  static constexpr const char* kFolder = "Prefab/Scene/";
  static constexpr float kPropSpeed = 5.0f;
  static constexpr float kPropWrapZ = 30.0f;

  explicit BlockScene(int sceneId);
  ~BlockScene();
  BlockScene(const BlockScene&) = delete;
  BlockScene& operator=(const BlockScene&) = delete;

  // Back to the scene's first colour row, at the origin, road dark (each time a track is built).
  void ResetScene();
  // Applies colour row `ColorIndex` (with the burst when `playState`) and steps to the next of the three rows.
  void ChangeColor(bool playState);
  void ScenePerfectX5(bool isOpen);
  // Follows the ball (`dis` its z) and the camera rig's x (`left`); props run back and wrap.
  void UpdateScenePos(float left, float dis);
  void Dispose();

  bool IsRoadLit() const { return roadLit; }

  int SceneID = 0;
  engine::GameObject* sceneObj = nullptr;
  engine::Transform* sceneTrans = nullptr;
  engine::Transform* moveTrans = nullptr;
  engine::Transform* bgTrans = nullptr;
  engine::Transform* bgPictureTrans = nullptr;
  engine::ParticleSystem* changeColorEffect = nullptr;
  engine::ParticleSystem* speedStartPicture = nullptr;
  engine::Transform* road = nullptr;
  engine::Transform* roadStar = nullptr;
  engine::Material* bgMaterial = nullptr;
  engine::Material* roadMat = nullptr;
  std::vector<engine::Material*> roadLineMats;  // the road's children: lines lit with it
  glm::vec3 bgLocalPos{0.0f};
  std::vector<engine::Transform*> motionArr;
  std::vector<engine::MeshRenderer*> renderArr;
  int ColorIndex = 0;
  int originColorIndex = 0;

 private:
  void RefreshProp(engine::Transform* prop);
  bool roadLit = false;
};

}  // namespace pawbeat
