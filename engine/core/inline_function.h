#pragma once
// InlineFunction<R(Args...), Bytes>: a move-only callable holder that keeps its callable inside itself,
// never on the heap. A std::function keeps only the smallest captures (two pointers' worth) in place and
// asks the heap for the rest, which costs an allocation per callback made in a steady frame (a tween's
// on-complete, an accessor pair). A callable larger than `Bytes` does not compile: capture a pointer to
// a larger state instead.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Bytes = 48>
class InlineFunction;

namespace detail {
/// Holders that may be empty: an empty one given to an InlineFunction leaves it empty.
template <class F>
inline constexpr bool MAY_BE_EMPTY = std::is_pointer_v<F> || std::is_member_pointer_v<F>;
template <class Signature>
inline constexpr bool MAY_BE_EMPTY<std::function<Signature>> = true;
template <class Signature, std::size_t Bytes>
inline constexpr bool MAY_BE_EMPTY<InlineFunction<Signature, Bytes>> = true;
}  // namespace detail

template <class R, class... Args, std::size_t Bytes>
class InlineFunction<R(Args...), Bytes> {
 public:
  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::function

  template <class F, class Stored = std::decay_t<F>>
  requires(!std::is_same_v<Stored, InlineFunction> && std::is_invocable_r_v<R, Stored&, Args...>)
      InlineFunction(F&& callable) {  // NOLINT(google-explicit-constructor): lambdas convert as to std::function
    static_assert(sizeof(Stored) <= Bytes,
                  "this callable's captures are larger than the holder's inline storage: capture less, or a "
                  "pointer to the state");
    static_assert(alignof(Stored) <= alignof(std::max_align_t), "over-aligned captures cannot be held inline");
    static_assert(std::is_nothrow_move_constructible_v<Stored>, "captures must move without throwing");
    if constexpr (detail::MAY_BE_EMPTY<Stored>) {
      if (!callable) return;
    }
    ::new (static_cast<void*>(storage)) Stored(std::forward<F>(callable));
    ops = &OpsFor<Stored>;
  }

  InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const noexcept { return ops != nullptr; }
  friend bool operator==(const InlineFunction& f, std::nullptr_t) noexcept { return !f; }

  /// Calls the held callable; throws std::bad_function_call when there is none, as std::function does.
  R operator()(Args... args) const {
    if (!ops) throw std::bad_function_call();
    return ops->call(const_cast<void*>(static_cast<const void*>(storage)), std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*call)(void* callable, Args&&... args);
    void (*move)(void* to, void* from) noexcept;  ///< move-constructs into `to` and destroys `from`
    void (*destroy)(void* callable) noexcept;
  };

  template <class F>
  static constexpr Ops OpsFor{
      [](void* callable, Args&&... args) -> R {
        return std::invoke(*static_cast<F*>(callable), std::forward<Args>(args)...);
      },
      [](void* to, void* from) noexcept {
        ::new (to) F(std::move(*static_cast<F*>(from)));
        static_cast<F*>(from)->~F();
      },
      [](void* callable) noexcept { static_cast<F*>(callable)->~F(); },
  };

  void MoveFrom(InlineFunction& other) noexcept {
    if (!other.ops) return;
    other.ops->move(storage, other.storage);
    ops = std::exchange(other.ops, nullptr);
  }
  void Reset() noexcept {
    if (ops) std::exchange(ops, nullptr)->destroy(storage);
  }

  alignas(std::max_align_t) unsigned char storage[Bytes];
  const Ops* ops = nullptr;
};

}  // namespace Engine
