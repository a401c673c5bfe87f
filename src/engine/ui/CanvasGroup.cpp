/*
 * Answers questions about nested groups by walking from an object up its Transform parents. The
 * three static queries share ForEachGroup and differ in how they combine the values and when they
 * stop.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"

namespace engine {

namespace {
// Disabled groups are skipped, and a visitor that returns false ends the whole walk. A null object
// visits nothing, so callers keep their starting value.
template <typename F>
void ForEachGroup(const GameObject* object, F&& visit) {
  for (const Transform* t = object ? object->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
    for (CanvasGroup* group : t->GetGameObject()->GetComponents<CanvasGroup>()) {
      if (group->Enabled() && !visit(*group)) return;
    }
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
  bool allows = true;
  // The assignment doubles as the return value, so the first refusing group ends the walk and its
  // false stands.
  ForEachGroup(object, [&](const CanvasGroup& g) { return allows = g.BlocksRaycasts(); });
  return allows;
}

bool CanvasGroup::IsInteractable(const GameObject* object) {
  bool interactable = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return interactable = g.Interactable(); });
  return interactable;
}

bool CanvasGroup::ReadFields(const nlohmann::json& fields, std::string& error) {
  float alpha = alpha_;
  if (!fields::ReadFloat(fields, "alpha", alpha, error) ||
      !fields::ReadBool(fields, "interactable", interactable_, error) ||
      !fields::ReadBool(fields, "blocksRaycasts", blocksRaycasts_, error)) {
    return false;
  }
  SetAlpha(alpha);
  return true;
}

}  // namespace engine
