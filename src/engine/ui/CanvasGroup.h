#pragma once
// A fade group: multiplies the alpha of everything below it, and decides whether that subtree takes input.
// Groups nest: alphas multiply, and input is refused when any group on the way up refuses it.
//   blocksRaycasts false: pointers pass through the subtree to whatever lies below.
//   interactable false:   the subtree still catches pointers (nothing below reacts) but its buttons ignore them.

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

  // Product of the alphas of the enabled groups on `object` and its ancestors.
  static float EffectiveAlpha(const GameObject* object);
  static bool AllowsRaycasts(const GameObject* object);
  static bool IsInteractable(const GameObject* object);

  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine
