#pragma once
// BufferPool<T>: spare vector storage of one element type. A component that fills lists as it wakes takes
// its lists from here when it is made and gives them back when it is destroyed, so that the next one of
// its kind (a shot, an effect: made and dropped all the time) fills storage that is already there
// instead of asking the heap. The lists given back are emptied; what they held is gone.

#include <cstddef>
#include <vector>

namespace Engine {

template <class T>
class BufferPool {
 public:
  /// An empty list, with the storage of one given back before when there is one.
  static std::vector<T> Take() {
    std::vector<std::vector<T>>& spares = Spares();
    if (spares.empty()) return {};
    std::vector<T> list = std::move(spares.back());
    spares.pop_back();
    return list;
  }
  /// Keeps the storage of `list` for a later Take (up to a bound; past it the storage is freed).
  static void Give(std::vector<T>& list) {
    std::vector<std::vector<T>>& spares = Spares();
    if (list.capacity() == 0 || spares.size() >= SPARES_AT_MOST) return;
    list.clear();
    spares.push_back(std::move(list));
  }

 private:
  static constexpr size_t SPARES_AT_MOST = 128;

  // Never freed: components destroyed while the program exits may still give their lists back.
  static std::vector<std::vector<T>>& Spares() {
    static auto* spares = new std::vector<std::vector<T>>();
    return *spares;
  }
};

}  // namespace Engine
