#pragma once
// Delegate and Event: multicast callbacks with delegate-style identity. An event is a plain list used
// from the main loop: raising it allocates nothing and takes no locks, and handlers may subscribe or
// unsubscribe while it runs.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// One counter for every callable type: a counter per lambda type would make the first lambda of each
/// type equal to the first of every other, and removing one would remove another's handler.
inline uint64_t NextCallableId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

template <class... Args>
class Delegate {
 public:
  /// A free function; two delegates of the same function are equal.
  Delegate(void (*function)(Args...)) : call(function), target(nullptr) { StoreKey(function); }

  /// A member function bound to an object; equal when object and method are the same.
  template <class T>
  Delegate(T* object, void (T::*method)(Args...))
      : call([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }), target(object) {
    StoreKey(method);
  }

  /// Any callable; equal only to copies of this delegate.
  template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_same_v<std::decay_t<F>, void (*)(Args...)>)
  Delegate(F&& function) : call(std::forward<F>(function)), target(nullptr) {
      StoreKey(NextCallableId());
  }

  void operator()(Args... args) const { call(std::forward<Args>(args)...); }
  friend bool operator==(const Delegate& a, const Delegate& b) { return a.target == b.target && a.key == b.key; }

 private:
  template <class K>
  void StoreKey(const K& value) {
    static_assert(sizeof(K) <= sizeof(key));
    std::memcpy(key.data(), &value, sizeof(K));
  }

  std::function<void(Args...)> call;
  const void* target;
  std::array<unsigned char, 2 * sizeof(void*)> key{};
};

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Adds a handler; returns it so that a lambda can be removed later.
  Delegate<Args...> Add(Delegate<Args...> handler) {
    entries.push_back({handler, ALIVE});
    ++live;
    return handler;
  }
  /// Removes the most recently added handler equal to `handler`; returns whether one was found.
  bool Remove(const Delegate<Args...>& handler) {
    auto it = std::find_if(entries.rbegin(), entries.rend(),
                           [&](const Entry& entry) { return entry.removedAt == ALIVE && entry.handler == handler; });
    if (it == entries.rend()) return false;
    Retire(*it);
    if (raising == 0) entries.erase(std::next(it).base());
    return true;
  }
  void Clear() {
    for (Entry& entry : entries)
      if (entry.removedAt == ALIVE) Retire(entry);
    if (raising == 0) entries.clear();
  }
  /// Calls, in subscription order, the handlers present when the raise began: one removed meanwhile is
  /// still called, one added meanwhile waits for the next raise. Nested raises follow the same rule.
  void Raise(Args... args) const {
    const size_t count = entries.size();  // later additions go to the end, past this raise
    const uint64_t began = removals;
    RaiseScope scope{*this};
    for (size_t i = 0; i < count; ++i) {
      const Entry& entry = entries[i];
      if (entry.removedAt > began) entry.handler(args...);
    }
  }
  bool HasHandlers() const { return live > 0; }
  size_t Count() const { return live; }

 private:
  static constexpr uint64_t ALIVE = UINT64_MAX;
  struct Entry {
    Delegate<Args...> handler;
    uint64_t removedAt;  ///< the removal's stamp, ALIVE until then; raises begun before it still call it
  };

  void Retire(Entry& entry) {
    entry.removedAt = ++removals;
    --live;
  }

  /// Removed entries stay in place while any raise runs, so that indices and the handler being called
  /// stay valid; the outermost raise drops them when it ends, even when a handler throws.
  struct RaiseScope {
    const Event& event;
    explicit RaiseScope(const Event& e) : event(e) { ++event.raising; }
    ~RaiseScope() {
      if (--event.raising == 0 && event.entries.size() != event.live)
        std::erase_if(event.entries, [](const Entry& entry) { return entry.removedAt != ALIVE; });
    }
  };

  // A deque keeps the handler being called in place while it adds another one.
  mutable std::deque<Entry> entries;
  mutable int raising = 0;
  uint64_t removals = 0;
  size_t live = 0;
};

}  // namespace Engine
