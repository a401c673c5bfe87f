#pragma once
// A lazily created, process-wide manager. Instance stores the new object before calling its Init, so Init (and
// whatever it calls) may use Instance again and gets the object under construction. Main thread only, no lock.

#include <memory>

#include "game/core/GameReset.h"

namespace pawbeat {

template <typename T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  static T* Instance() {
    if (!instance) {
      instance.reset(new T());
      static bool registered = (GameReset::RegisterRelease([] { instance.reset(); }), true);
      (void)registered;
      instance->Init();
    }
    return instance.get();
  }

  // Whether the instance exists, without creating it.
  static bool HasInstance() { return instance != nullptr; }

  // Empties the instance without calling Dispose; the next Instance creates a fresh object.
  virtual void Release() { instance.reset(); }
  virtual void Init() {}
  virtual void Dispose() {}

 protected:
  Singleton() = default;

 private:
  static inline std::unique_ptr<T> instance;
};

}  // namespace pawbeat
