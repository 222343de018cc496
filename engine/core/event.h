#pragma once
// Delegate and Event: multicast callbacks with delegate-style identity. Adding and removing publish a
// new handler list with compare-and-swap, so subscription is lock-free; raising walks the list that was
// current when it began, so handlers may subscribe or unsubscribe while it runs.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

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
    static std::atomic<uint64_t> nextId{1};
    const uint64_t unique = nextId++;
    StoreKey(unique);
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
    Update([&](List& list) { list.push_back(handler); });
    return handler;
  }
  /// Removes the most recently added handler equal to `handler`; returns whether one was found.
  bool Remove(const Delegate<Args...>& handler) {
    bool found = false;
    Update([&](List& list) {
      auto it = std::find(list.rbegin(), list.rend(), handler);
      found = it != list.rend();
      if (found) list.erase(std::next(it).base());
    });
    return found;
  }
  void Clear() {
    Update([](List& list) { list.clear(); });
  }
  /// Calls every handler in subscription order.
  void Raise(Args... args) const {
    std::shared_ptr<const List> current = handlers.load();
    if (!current) return;
    for (const auto& handler : *current) handler(args...);
  }
  bool HasHandlers() const {
    auto current = handlers.load();
    return current && !current->empty();
  }
  size_t Count() const {
    auto current = handlers.load();
    return current ? current->size() : 0;
  }

 private:
  using List = std::vector<Delegate<Args...>>;

  template <class Change>
  void Update(Change&& change) {
    std::shared_ptr<const List> expected = handlers.load();
    std::shared_ptr<const List> desired;
    do {
      auto next = expected ? std::make_shared<List>(*expected) : std::make_shared<List>();
      change(*next);
      desired = std::move(next);
    } while (!handlers.compare_exchange_weak(expected, desired));
  }

  std::atomic<std::shared_ptr<const List>> handlers;
};

}  // namespace Engine
