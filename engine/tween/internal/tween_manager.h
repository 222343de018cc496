#pragma once
// TweenManager: the engine subsystem that owns and steps every tween of the world, in AfterUpdate (after
// components' Update and routines, before LateUpdate). Game code reaches it through tweens.h.
//
// Storage is dense and in creation order, so a step walks memory once and later tweens on the same value
// win. While the manager walks its tweens (a step, a kill that completes), tweens made by callbacks wait in
// a side list and join after the walk: they run from the next step. Killed and finished tweens are only
// marked during a walk and swept after it, so callbacks may kill anything, themselves included.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/internal/tween_record.h"
#include "engine/tween/tween.h"

namespace Engine {

namespace detail {

/// A list whose elements never move and whose storage outlives a clear: the tweens that callbacks make
/// during a walk wait here while the walk may hold references into it, and a busy frame after a quiet
/// one fills storage that is already there.
template <class T>
class StableList {
 public:
  size_t size() const { return count; }
  T& operator[](size_t i) { return chunks[i / CHUNK][i % CHUNK]; }
  const T& operator[](size_t i) const { return chunks[i / CHUNK][i % CHUNK]; }
  T& PushBack(T value) {
    if (count == chunks.size() * CHUNK) chunks.push_back(std::make_unique<T[]>(CHUNK));
    T& slot = (*this)[count++];
    slot = std::move(value);
    return slot;
  }
  /// Empties the list; what the elements held (callbacks and their captures) goes now, their storage stays.
  void Clear() {
    for (size_t i = 0; i < count; ++i) (*this)[i] = T{};
    count = 0;
  }

 private:
  static constexpr size_t CHUNK = 32;
  std::vector<std::unique_ptr<T[]>> chunks;
  size_t count = 0;
};

}  // namespace detail

class TweenManager final : public Subsystem {
 public:
  TweenManager() = default;
  ~TweenManager() override;

  void AfterUpdate() override;

  /// Advances every live tween by `scaledSeconds` (real-time tweens by `unscaledSeconds`).
  void Step(float scaledSeconds, float unscaledSeconds);

  /// Kills the tweens of `target`; returns how many. With `complete` each jumps to its end and completes.
  int Kill(ObjectId target, bool complete);
  int KillById(std::string_view id, bool complete);
  int KillById(ObjectId id, bool complete);
  int KillAll(bool complete);
  /// Whether an active tween (waiting, playing or paused) has this target.
  bool IsTweening(ObjectId target) const;
  /// Active tweens, including ones made during the current step.
  size_t ActiveCount() const;

  /// Takes a new tween; engine-internal (tweens.h builds the record).
  Tween Add(const detail::TweenRecord& record, detail::TweenActions&& actions);
  detail::TweenRecord* FindRecord(Tween handle);
  detail::TweenActions* FindActions(Tween handle);
  /// Ends one tween, completing it first when asked; engine-internal (Tween::Kill).
  void KillOne(Tween handle, bool complete);

 private:
  struct Slot {
    uint32_t dense = 0;       ///< index in `records`, or past its end into `incomingRecords`
    uint32_t generation = 0;  ///< 0 while free
  };

  template <class Match>
  int KillMatching(bool complete, Match&& match);
  bool Locate(Tween handle, detail::TweenRecord** record, detail::TweenActions** actions);
  void BeginWalk() { ++walking; }
  void EndWalk();
  void Advance(size_t i, float scaledSeconds, float unscaledSeconds);
  void Start(detail::TweenRecord& r, detail::TweenActions& a);
  void Apply(detail::TweenRecord& r, detail::TweenActions& a, float progress);
  void Finish(detail::TweenRecord& r, detail::TweenActions& a);
  void CompleteNow(detail::TweenRecord& r, detail::TweenActions& a);
  float Progress(const detail::TweenRecord& r, const detail::TweenActions& a, float loopTime) const;
  void CallUpdate(detail::TweenRecord& r, detail::TweenActions& a);
  void MarkDone(detail::TweenRecord& r);
  void Sweep();

  std::vector<detail::TweenRecord> records;
  std::vector<detail::TweenActions> actions;
  // A callback may add tweens while a kill holds a reference into the side list.
  detail::StableList<detail::TweenRecord> incomingRecords;
  detail::StableList<detail::TweenActions> incomingActions;
  std::vector<Slot> slots = std::vector<Slot>(1);  ///< slot 0 is never used, so a zero handle is none
  std::vector<uint32_t> freeSlots;
  int walking = 0;
  bool anyDone = false;
};

}  // namespace Engine
