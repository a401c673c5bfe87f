/*
 * Keeps an interactable and a pressed flag, and derives the tint of the target graphic from them
 * together with the enclosing canvas groups. Pointer down and up move the pressed flag and reapply
 * the tint, while a click goes through Press, the same path code uses.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Button::TargetGraphic() const { return target_ ? target_ : GetComponent<Graphic>(); }

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // Otherwise a button disabled in mid-press would return with the pressed tint.
  if (!interactable) pressed_ = false;
  ApplyTint();
}

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::IsInteractable(GetGameObject()); }

void Button::SetColors(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled) {
  normalColor_ = normal;
  pressedColor_ = pressed;
  disabledColor_ = disabled;
  ApplyTint();
}

void Button::ApplyTint() {
  Graphic* target = TargetGraphic();
  if (target == nullptr) return;
  // Disabled wins over pressed.
  target->SetTint(!IsInteractable() ? disabledColor_ : pressed_ ? pressedColor_ : normalColor_);
}

void Button::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

bool Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  onClick_.Invoke();
  return true;
}

void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
  // Not gated on interactability, unlike pointer down: a release must clear the flag even if the
  // button was blocked meanwhile.
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

bool Button::ReadFields(const nlohmann::json& fields, std::string& error) {
  // Stops at the first reader that fails; the fields after it keep their values.
  return fields::ReadBool(fields, "interactable", interactable_, error) &&
         fields::ReadColor(fields, "normalColor", normalColor_, error) &&
         fields::ReadColor(fields, "pressedColor", pressedColor_, error) &&
         fields::ReadColor(fields, "disabledColor", disabledColor_, error);
}

}  // namespace engine
