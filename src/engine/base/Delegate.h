#pragma once
// A callback with identity. Lists of callbacks remove "the last entry equal to the callback", so a callback must
// compare equal to another made from the same receiver and method. A bare std::function cannot do that.
//
//   auto d = Delegate<void(int)>::Bind<&Panel::OnHandleHit>(panel);   // identity: (panel, &Panel::OnHandleHit)
//   auto f = Delegate<void()>::Bind<&FreeFunction>();                 // identity: the function
//   auto l = Delegate<void()>::FromCallable([&] { ... });             // identity: this delegate and its copies

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
 public:
  using Thunk = R (*)(void*, Args...);

  Delegate() = default;

  template <auto Method, typename T>
  static Delegate Bind(T* receiver) {
    Delegate d;
    d.receiver_ = const_cast<void*>(static_cast<const void*>(receiver));
    d.thunk_ = &MethodThunk<Method, T>;
    return d;
  }

  template <auto Function>
  static Delegate Bind() {
    Delegate d;
    d.thunk_ = &FunctionThunk<Function>;
    return d;
  }

  template <typename F>
  static Delegate FromCallable(F&& callable) {
    using Stored = std::decay_t<F>;
    auto holder = std::make_shared<Stored>(std::forward<F>(callable));
    Delegate d;
    d.receiver_ = holder.get();
    d.thunk_ = &CallableThunk<Stored>;
    d.owner_ = std::move(holder);
    return d;
  }

  explicit operator bool() const { return thunk_ != nullptr; }

  R operator()(Args... args) const { return thunk_(receiver_, std::forward<Args>(args)...); }

  // Equal when made from the same receiver and method (or the same callable object).
  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.receiver_ == b.receiver_ && a.thunk_ == b.thunk_;
  }

  const void* Receiver() const { return receiver_; }

 private:
  template <auto Method, typename T>
  static R MethodThunk(void* receiver, Args... args) {
    return (static_cast<T*>(receiver)->*Method)(std::forward<Args>(args)...);
  }
  template <auto Function>
  static R FunctionThunk(void*, Args... args) {
    return Function(std::forward<Args>(args)...);
  }
  template <typename F>
  static R CallableThunk(void* receiver, Args... args) {
    return (*static_cast<F*>(receiver))(std::forward<Args>(args)...);
  }

  void* receiver_ = nullptr;
  Thunk thunk_ = nullptr;
  std::shared_ptr<void> owner_;
};

}  // namespace engine
