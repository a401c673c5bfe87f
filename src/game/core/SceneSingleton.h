#pragma once
// A singleton that is a component on an object of the scene. Instance finds an existing component of type T in
// the scene, or creates an object named after T and adds one (its creation hook runs Init there). Lookup and
// creation happen under a lock created on the first call. The engine has a single scene that is never unloaded,
// so the created object needs no mark to survive scene loads: it lives until it is destroyed.
//
// Destroying the component empties the instance; the next Instance finds or creates another.

#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>

#include <cstdlib>
#endif

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameReset.h"

namespace pawbeat {

// The unqualified name of a type ("FrameUpdateManager"), used to name the object a scene singleton creates.
template <typename T>
std::string SceneSingletonTypeName() {
  std::string name = typeid(T).name();
#if __has_include(<cxxabi.h>)
  int status = 0;
  char* demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  if (status == 0 && demangled) name = demangled;
  std::free(demangled);
#endif
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

template <typename T>
class SceneSingleton : public engine::Component {
 public:
  static T* Instance() {
    // The lock is reentrant: an Init that runs inside the creation may reach Instance again.
    if (!lockObj) lockObj = std::make_unique<std::recursive_mutex>();
    std::lock_guard<std::recursive_mutex> guard(*lockObj);
    static bool registered = (GameReset::RegisterRelease([] { ReleaseForReset(); }), true);
    (void)registered;
    if (!instance) instance = engine::Scene::Active().FindObjectOfType<T>();
    if (!instance) {
      engine::GameObject* object = engine::GameObject::Create(SceneSingletonTypeName<T>());
      T* created = object ? object->AddComponent<T>() : nullptr;
      instance = created;
    }
    return instance;
  }

  // Does nothing; calling it on Instance() merely forces the creation.
  void Startup() {}
  virtual void Init() {}

  // Whether the instance exists, without looking it up or creating it.
  static bool HasInstance() { return instance != nullptr; }

 protected:
  static bool IsInstance(const SceneSingleton* component) { return instance != nullptr && instance == component; }

  // The creation hook: the first component becomes the instance; a duplicate runs Init but does not replace it.
  void Awake() override {
    if (!instance) instance = static_cast<T*>(this);
    Init();
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 private:
  // Between tests: destroy the singleton's object (its OnDestroy hooks run) and forget it.
  static void ReleaseForReset() {
    if (instance) engine::GameObject::DestroyImmediate(instance->GetGameObject());
    instance = nullptr;
  }

  static inline T* instance = nullptr;
  static inline std::unique_ptr<std::recursive_mutex> lockObj;
};

}  // namespace pawbeat
