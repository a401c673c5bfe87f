#pragma once
// Base of every behaviour that sits on a GameObject. A component lives exactly as long as its object; the object
// owns it. Hooks run on the main thread in this order: Awake (right after it was added, or after a template filled
// its fields), OnEnable/OnDisable (whenever "enabled and active in hierarchy" changes), Start (once, at the scene's
// next RunStarts, if it is live then), OnDestroy (when the object or the component is destroyed).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* GetGameObject() const { return owner_; }
  Transform* GetTransform() const;
  // First component of type T on the same object (defined in GameObject.h).
  template <typename T>
  T* GetComponent() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in hierarchy.
  bool IsActiveAndEnabled() const;

  // Fills the component from the fields of a template entry (the entry object itself, "type" included).
  // Returns false and sets `error` when a field is unusable; the template then fails as a whole.
  virtual bool ReadFields(const nlohmann::json& fields, std::string& error);
  // A new, unattached component of the same type holding what ReadFields put into this one, and nothing else
  // (no owner, hooks not run, enabled). A template reads a type that can do this from JSON once and copies the
  // result for every later copy; nullptr (the default) means the type reads its fields for every copy.
  virtual std::unique_ptr<Component> CopyFields() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class ComponentHooks;

  static constexpr std::size_t kNoStartSlot = static_cast<std::size_t>(-1);

  GameObject* owner_ = nullptr;
  std::size_t startSlot_ = kNoStartSlot;  // place in the scene's start queue while waiting for Start
  std::uint64_t startOrder_ = 0;          // when it first joined that queue: Starts run in this order
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool liveNotified_ = false;  // OnEnable was the last of OnEnable/OnDisable delivered
};

}  // namespace engine
