#pragma once
// A clickable widget. Its target graphic (the Graphic on the same object unless set) is tinted while pressed and
// when not interactable; a click runs the onClick listeners in the order they were added. Buttons under a fade
// group that is not interactable ignore pointers (but still hide what lies below).

#include <functional>
#include <glm/vec4.hpp>

#include "engine/base/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  CallbackList<void()>& OnClick() { return onClick_; }
  // Adds a listener made from any callable (its identity is the returned delegate).
  template <typename F>
  Delegate<void()> AddListener(F&& callable) {
    auto delegate = Delegate<void()>::FromCallable(std::forward<F>(callable));
    onClick_.Add(delegate);
    return delegate;
  }
  void RemoveAllListeners() { onClick_.Clear(); }

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable itself and under no fade group that refuses interaction.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }
  glm::vec4 NormalColor() const { return normalColor_; }
  glm::vec4 PressedColor() const { return pressedColor_; }
  glm::vec4 DisabledColor() const { return disabledColor_; }
  void SetColors(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled);

  // Clicks from code (scripted taps): runs the listeners when the button is live and interactable.
  bool Press();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;

  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 protected:
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;

 private:
  void ApplyTint();

  CallbackList<void()> onClick_;
  bool interactable_ = true;
  bool pressed_ = false;
  Graphic* target_ = nullptr;
  glm::vec4 normalColor_{1.0f};
  glm::vec4 pressedColor_{0.784f, 0.784f, 0.784f, 1.0f};
  glm::vec4 disabledColor_{0.784f, 0.784f, 0.784f, 0.5f};
};

}  // namespace engine
