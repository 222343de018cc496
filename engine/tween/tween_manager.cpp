/*
 * Steps all tweens once per frame and carries out kills. A step walks the records in order: each
 * tween counts down its delay, takes its start value once, then turns its time into loops, eased
 * progress and a written value, and the last loop goes through Finish. Handles reach a record
 * through a slot, which holds its current index and generation. Steps and kills both count as
 * walks; while one is open, the main vectors neither grow nor shrink, so references into them
 * survive callbacks. New tweens join when the outermost walk ends, and only then does a step
 * compact the list.
 */
#include "engine/tween/internal/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/internal/tween_shapes.h"

namespace Engine {

using detail::TweenActions;
using detail::TweenKind;
using detail::TweenRecord;
using detail::TweenStatus;
using detail::TweenValueType;

namespace {

// Process-wide, so that a handle kept from an earlier world never matches a tween of the next one.
uint32_t lastGeneration = 0;

// Skips 0 when the counter wraps, because generation 0 marks a free slot.
uint32_t NewGeneration() {
  if (++lastGeneration == 0) ++lastGeneration;
  return lastGeneration;
}

// The glm constructor takes w first, while the records keep x, y, z, w; both conversions must
// agree on that order.
glm::quat AsQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 AsVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// This form returns `b` exactly at p = 1 and `a` exactly at p = 0, so that tweens land on their end values.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float p) { return a * (1 - p) + b * p; }
float Mix(float a, float b, float p) { return a * (1 - p) + b * p; }

// The ends are returned untouched, so a finished rotation is exactly its end value and not a
// rounded one. Eases that leave 0..1 pass their progress on to glm::slerp.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float p) {
  if (p == 0) return a;
  if (p == 1) return b;
  return glm::slerp(a, b, p);  // takes the shorter arc
}

// Angle of the turn between two unit quaternions. The absolute value is there because q and -q are
// the same rotation, and the cap at 1 keeps rounding from handing acos a value outside its range.
// A dot product of 0.7071 gives acos 45 degrees, so a turn of 90.
float AngleDegrees(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return glm::degrees(2.0f * std::acos(d));
}

template <class V>
V Snap(const V& v, bool snapping) {
  return snapping ? glm::round(v) : v;
}
float Snap(float v, bool snapping) { return snapping ? std::round(v) : v; }

// The cast is unchecked: it relies on transform kinds having a Transform as target, which is why
// SetTarget refuses to rebind them. Advance and CompleteNow test that the target is alive before
// they get here.
Transform* TransformOf(const TweenRecord& r) { return static_cast<Transform*>(ObjectRegistry::Get(r.target)); }

glm::vec3 GetPosition(const Transform& t, bool local) { return local ? t.GetLocalPosition() : t.GetPosition(); }
void SetPosition(Transform& t, bool local, const glm::vec3& v) { local ? t.SetLocalPosition(v) : t.SetPosition(v); }
glm::quat GetRotation(const Transform& t, bool local) { return local ? t.GetLocalRotation() : t.GetRotation(); }
void SetRotation(Transform& t, bool local, const glm::quat& q) { local ? t.SetLocalRotation(q) : t.SetRotation(q); }

bool IsPunch(TweenKind kind) { return kind == TweenKind::PunchScale || kind == TweenKind::PunchPosition; }

// Brings its own leading space, so the messages read well with and without an id.
std::string Named(const TweenActions& a) { return a.id.empty() ? std::string() : " '" + a.id + "'"; }

void ReportThrow(const TweenActions& a, const char* what) { Log::Error("tween{} threw{}; it stops", Named(a), what); }

}  // namespace

TweenManager::~TweenManager() = default;

// Both times are passed on, since each tween picks its clock by its own `unscaled` flag.
void TweenManager::AfterUpdate() { Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

// Gives the tween a slot, reusing a free one if there is one, and a new generation, so that old
// handles to a reused slot do not match. Record and actions go in at the same index of their two
// lists, and that pairing must hold everywhere.
Tween TweenManager::Add(const TweenRecord& record, TweenActions&& act) {
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
    // Room for every slot to come free, so that sweeping finished tweens never allocates.
    if (freeSlots.capacity() < slots.capacity()) freeSlots.reserve(slots.capacity());
  }
  const uint32_t generation = NewGeneration();
  if (walking > 0) {
    // Computed before the push: with 10 records and 2 already waiting, the new tween gets index
    // 12, which Locate reads as entry 2 of the side list.
    slots[slot] = {static_cast<uint32_t>(records.size() + incomingRecords.size()), generation};
    incomingRecords.PushBack(record).slot = slot;
    incomingActions.PushBack(std::move(act));
  } else {
    slots[slot] = {static_cast<uint32_t>(records.size()), generation};
    records.push_back(record);
    records.back().slot = slot;
    actions.push_back(std::move(act));
  }
  return Tween(slot, generation);
}

// Resolves a handle to its record and actions, or returns false for an empty, outdated or finished
// one. Callers must use the pointers only on true, and not beyond the next change to the lists.
bool TweenManager::Locate(Tween handle, TweenRecord** record, TweenActions** act) {
  if (handle.slot == 0 || handle.slot >= slots.size() || slots[handle.slot].generation != handle.generation)
    return false;
  size_t dense = slots[handle.slot].dense;
  if (dense < records.size()) {
    *record = &records[dense];
    *act = &actions[dense];
  } else {
    dense -= records.size();
    *record = &incomingRecords[dense];
    *act = &incomingActions[dense];
  }
  // A finished tween keeps its slot until the sweep but already counts as gone.
  return (*record)->status != TweenStatus::Done;
}

TweenRecord* TweenManager::FindRecord(Tween handle) {
  TweenRecord* r = nullptr;
  TweenActions* a = nullptr;
  return Locate(handle, &r, &a) ? r : nullptr;
}

TweenActions* TweenManager::FindActions(Tween handle) {
  TweenRecord* r = nullptr;
  TweenActions* a = nullptr;
  return Locate(handle, &r, &a) ? a : nullptr;
}

void TweenManager::Step(float scaledSeconds, float unscaledSeconds) {
  // A callback that steps the manager again would walk the list it is being called from.
  if (walking > 0) return;
  BeginWalk();
  // Stays right for the whole loop, because tweens added by callbacks go to the side list while
  // `walking` is set.
  const size_t n = records.size();
  for (size_t i = 0; i < n; ++i) {
    if (records[i].status == TweenStatus::Done || records[i].paused) continue;
    // An exception ends only the tween that threw; the rest of the frame's tweens still run.
    try {
      Advance(i, scaledSeconds, unscaledSeconds);
    } catch (const std::exception& e) {
      ReportThrow(actions[i], (std::string(": ") + e.what()).c_str());
      MarkDone(records[i]);
    } catch (...) {
      ReportThrow(actions[i], "");
      MarkDone(records[i]);
    }
  }
  // The side list joins first, so the sweep also frees tweens that were made and killed within
  // this step. Kills made between steps only mark their tweens, and those are swept here too.
  EndWalk();
  if (anyDone) Sweep();
}

// Only the outermost walk merges; a kill made inside a step leaves the side list for the step to
// take in. Appending in order keeps creation order, and each tween lands on the index that Add
// already gave it.
void TweenManager::EndWalk() {
  if (--walking > 0) return;
  for (size_t k = 0; k < incomingRecords.size(); ++k) {
    slots[incomingRecords[k].slot].dense = static_cast<uint32_t>(records.size());
    records.push_back(incomingRecords[k]);
    actions.push_back(std::move(incomingActions[k]));
  }
  incomingRecords.Clear();
  incomingActions.Clear();
}

void TweenManager::Sweep() {
  // Stable, so that creation order (later tweens win on a shared value) survives.
  size_t kept = 0;
  // Closes the gaps in place: of A, B, C with B done, C moves to index 1 and its slot is pointed
  // there, so handles to C keep working. Must not run during a walk, as it moves the records that
  // the walk refers to.
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].status == TweenStatus::Done) {
      // Generation 0 makes handles to this tween fail to match even before the slot is reused.
      slots[records[i].slot].generation = 0;
      freeSlots.push_back(records[i].slot);
      // Drops the callbacks and what they captured, even if nothing is moved into this place.
      actions[i] = TweenActions{};
      continue;
    }
    // Skipped while there is no gap yet, which avoids moving an element onto itself.
    if (kept != i) {
      records[kept] = records[i];
      actions[kept] = std::move(actions[i]);
    }
    slots[records[kept].slot].dense = static_cast<uint32_t>(kept);
    ++kept;
  }
  records.resize(kept);
  actions.resize(kept);
  anyDone = false;
}

void TweenManager::MarkDone(TweenRecord& r) {
  r.status = TweenStatus::Done;
  anyDone = true;
}

// Moves one tween on by one step. The references stay valid through every callback below, since
// nothing is added to or removed from the main vectors during a walk.
void TweenManager::Advance(size_t i, float scaledSeconds, float unscaledSeconds) {
  TweenRecord& r = records[i];
  TweenActions& a = actions[i];
  // Tested before anything touches the target; the tween ends without an update or on-complete
  // call.
  if (r.target && !ObjectRegistry::IsAlive(r.target)) {
    MarkDone(r);
    return;
  }
  float dt = r.unscaled ? unscaledSeconds : scaledSeconds;
  if (r.status == TweenStatus::Waiting) {
    if (r.delay > 0) {
      // With 0.1 s of delay left and a step of 0.25 s, `delay` becomes -0.15 and the tween starts
      // with 0.15 s already played.
      r.delay -= dt;
      if (r.delay > 0) return;
      dt = -r.delay;  // the part of this step past the delay already counts
      r.delay = 0;
    }
    Start(r, a);
    // The getter called by Start may have killed the tween.
    if (r.status == TweenStatus::Done) return;
  }
  const bool forever = r.loops < 0;
  // Read after Start, which may have turned a speed into seconds.
  const float d = r.duration;
  if (d <= 0) {
    // An instant tween plays one loop per step, so that a zero-length loop forever cannot hang the frame.
    if (forever || r.loopsDone + 1 < r.loops) {
      Apply(r, a, Progress(r, a, 0));
      // Counted before the update callback, which therefore sees the finished loop in
      // CompletedLoops.
      ++r.loopsDone;
      CallUpdate(r, a);
    } else {
      Finish(r, a);
    }
    return;
  }
  r.time += dt;
  // Takes off whole loops at once but leaves the last one of a finite tween to Finish. With a
  // duration of 1 s, 3 loops and 2.5 s on the clock, `skip` is 2, leaving 0.5 s in the third loop;
  // at 5.5 s it is again held to 2, and the 3.5 s left lead to Finish.
  while (r.time >= d && (forever || r.loopsDone + 1 < r.loops)) {
    // The cap keeps the conversion to int in range; whatever is left over is taken by the next
    // round.
    int skip = static_cast<int>(std::min(std::floor(r.time / d), 1e6f));
    // At least one loop per round, so rounding in the division cannot keep the loop from ending.
    skip = std::max(skip, 1);
    if (!forever) skip = std::min(skip, r.loops - 1 - r.loopsDone);
    r.time = std::max(0.0f, r.time - static_cast<float>(skip) * d);
    r.loopsDone += skip;
    // Only the parity matters for a yoyo that runs forever.
    if (forever && r.loopsDone > (1 << 30)) r.loopsDone -= 1 << 30;
  }
  if (!forever && r.time >= d) {
    Finish(r, a);
    return;
  }
  Apply(r, a, Progress(r, a, r.time));
  CallUpdate(r, a);
}

// Takes the start value, makes a relative end absolute and turns a speed into a duration, in that
// order: the distance needs the final end value. Must run once per tween, or a relative offset
// would be added twice.
void TweenManager::Start(TweenRecord& r, TweenActions& a) {
  // Set before the getter runs, so that a kill from inside it is not overwritten.
  r.status = TweenStatus::Playing;
  r.delay = 0;
  float distance = 0;
  switch (r.kind) {
    case TweenKind::Position:
    case TweenKind::Jump: {
      r.start = glm::vec4(GetPosition(*TransformOf(r), r.local), 0);
      if (r.relative) r.end += r.start;
      // The straight line only; the hops of a jump do not lengthen a speed-based duration.
      distance = glm::length(glm::vec3(r.end - r.start));
      break;
    }
    case TweenKind::PositionAxis:
      r.start.x = GetPosition(*TransformOf(r), r.local)[r.axis];
      if (r.relative) r.end.x += r.start.x;
      distance = std::abs(r.end.x - r.start.x);
      break;
    case TweenKind::Rotation: {
      // `end` changes meaning here, from Euler angles in degrees to a quaternion. A relative
      // offset is therefore added while both are still angles.
      const glm::quat from = GetRotation(*TransformOf(r), r.local);
      glm::vec3 euler(r.end);
      if (r.relative) euler += QuatToEuler(from);
      const glm::quat to = EulerToQuat(euler);
      r.start = AsVec4(from);
      r.end = AsVec4(to);
      distance = AngleDegrees(from, to);
      break;
    }
    case TweenKind::RotationEuler:
      r.start = glm::vec4(QuatToEuler(GetRotation(*TransformOf(r), r.local)), 0);
      if (r.relative) r.end += r.start;
      // Measured on the angles themselves, so 0 to 720 on one axis counts as 720 degrees and takes
      // 8 s at a speed of 90.
      distance = glm::length(glm::vec3(r.end - r.start));
      break;
    case TweenKind::Scale:
      r.start = glm::vec4(TransformOf(r)->GetLocalScale(), 0);
      if (r.relative) r.end += r.start;
      distance = glm::length(glm::vec3(r.end - r.start));
      break;
    case TweenKind::PunchScale:
      r.start = glm::vec4(TransformOf(r)->GetLocalScale(), 0);
      break;
    case TweenKind::PunchPosition:
      r.start = glm::vec4(TransformOf(r)->GetLocalPosition(), 0);
      break;
    case TweenKind::Value:
      r.start = a.get();
      if (r.valueType == TweenValueType::Quat) {
        // Quaternions combine by multiplying; with the offset on the right, it turns about the
        // start orientation's own axes.
        if (r.relative) r.end = AsVec4(AsQuat(r.start) * AsQuat(r.end));
        distance = AngleDegrees(AsQuat(r.start), AsQuat(r.end));
      } else {
        if (r.relative) r.end += r.start;
        distance = glm::length(r.end - r.start);
      }
      break;
    case TweenKind::Alpha:
      // The getter returns the whole colour, with alpha in w; only that number is tweened, and it
      // is kept in x.
      r.start.x = a.get().w;
      if (r.relative) r.end.x += r.start.x;
      distance = std::abs(r.end.x - r.start.x);
      break;
    case TweenKind::Float:
      // No getter here: the start value came with the record.
      if (r.relative) r.end.x += r.start.x;
      distance = std::abs(r.end.x - r.start.x);
      break;
  }
  // A punch has no distance to cover: its duration is always seconds.
  if (r.speedBased && !IsPunch(r.kind)) {
    // A distance of 10 at speed 5 gives 2 s. If the target is already at the end value, the
    // duration is 0 and the tween counts as instant.
    const float speed = r.duration;
    if (speed > 0) {
      r.duration = distance / speed;
    } else {
      Log::Warning("speed-based tween{} has speed {}; it ends at once", Named(a), speed);
      r.duration = 0;
    }
  }
  // Done here because the number of swings depends on the duration, which SetSpeedBased leaves in
  // seconds for punches.
  if (IsPunch(r.kind)) r.count = PunchHalfSwings(r.vibrato, r.duration);
}

// Eased progress at a time within the current loop. A duration of 0 counts as the loop's end.
float TweenManager::Progress(const TweenRecord& r, const TweenActions& a, float loopTime) const {
  float u = r.duration > 0 ? std::clamp(loopTime / r.duration, 0.0f, 1.0f) : 1.0f;
  // Odd loops run backwards by mirroring the time and not the result, so they retrace the same
  // eased path: a quarter into a backward loop gives the value at 0.75.
  if (r.loopType == LoopType::Yoyo && (r.loopsDone & 1) != 0) u = 1 - u;
  // Ease::Custom can be set without a curve; EvaluateEase then handles it.
  if (r.ease == Ease::Custom && a.curve) return a.curve->Evaluate(u);
  return EvaluateEase(r.ease, u);
}

// Writes the value for progress `p`, which some eases take outside 0..1. Everything is computed
// from the stored start and end instead of the last written value, so errors do not add up over
// the steps.
void TweenManager::Apply(TweenRecord& r, TweenActions& a, float p) {
  switch (r.kind) {
    case TweenKind::Position:
      SetPosition(*TransformOf(r), r.local, Snap(glm::vec3(Mix(r.start, r.end, p)), r.snapping));
      break;
    case TweenKind::PositionAxis: {
      Transform& t = *TransformOf(r);
      // Read afresh at each step, so the other two coordinates keep what other tweens or game code
      // gave them.
      glm::vec3 v = GetPosition(t, r.local);
      v[r.axis] = Snap(Mix(r.start.x, r.end.x, p), r.snapping);
      SetPosition(t, r.local, v);
      break;
    }
    case TweenKind::Rotation:
      SetRotation(*TransformOf(r), r.local, Slerp(AsQuat(r.start), AsQuat(r.end), p));
      break;
    case TweenKind::RotationEuler:
      // Mixed as angles and only then converted: from 0 to 720, progress 0.25 is 180 degrees.
      SetRotation(*TransformOf(r), r.local, EulerToQuat(glm::vec3(Mix(r.start, r.end, p))));
      break;
    case TweenKind::Scale:
      TransformOf(r)->SetLocalScale(Snap(glm::vec3(Mix(r.start, r.end, p)), r.snapping));
      break;
    case TweenKind::PunchScale:
      // `end` holds the punch vector here, not a target value; the wave is 0 at both ends, so the
      // scale comes back to its start.
      TransformOf(r)->SetLocalScale(
          Snap(glm::vec3(r.start) + glm::vec3(r.end) * PunchWave(p, r.count, r.elasticity), r.snapping));
      break;
    case TweenKind::PunchPosition:
      TransformOf(r)->SetLocalPosition(
          Snap(glm::vec3(r.start) + glm::vec3(r.end) * PunchWave(p, r.count, r.elasticity), r.snapping));
      break;
    case TweenKind::Jump: {
      glm::vec3 v(Mix(r.start, r.end, p));
      // Added before the rounding, so a snapped jump has whole-number heights too.
      v.y += r.height * JumpArc(p, r.count);
      SetPosition(*TransformOf(r), r.local, Snap(v, r.snapping));
      break;
    }
    case TweenKind::Value: {
      glm::vec4 v;
      if (r.valueType == TweenValueType::Quat) {
        v = AsVec4(Slerp(AsQuat(r.start), AsQuat(r.end), p));
      } else {
        v = Snap(Mix(r.start, r.end, p), r.snapping);
        // An overshooting ease would otherwise push a fill amount out of range: 1.1 is written as
        // 1.
        if (r.clampUnit) v.x = std::clamp(v.x, 0.0f, 1.0f);
      }
      a.set(v);
      break;
    }
    case TweenKind::Alpha: {
      // Only alpha is written; the colour is read again so that a colour tween on the same target keeps its hue.
      glm::vec4 c = a.get();
      c.w = Mix(r.start.x, r.end.x, p);
      a.set(c);
      break;
    }
    case TweenKind::Float:
      if (a.onValue) a.onValue(Snap(Mix(r.start.x, r.end.x, p), r.snapping));
      break;
  }
}

void TweenManager::CallUpdate(TweenRecord& r, TweenActions& a) {
  if (!r.hasUpdate) return;
  // Moved out while it runs, so that it may replace or clear itself through its handle.
  TweenCallback<void()> running = std::move(a.onUpdate);
  a.onUpdate = nullptr;
  running();
  // Three outcomes: a new callback set meanwhile stays, one that was cleared (`hasUpdate` now
  // false) stays cleared, and otherwise the old one goes back for the next step.
  if (!a.onUpdate && r.hasUpdate) a.onUpdate = std::move(running);
}

// Writes the last value, calls the update and then the on-complete. Progress comes from the loop's
// end and not from `time`, which may lie past it, so the tween lands exactly. The caller must have
// set `loopsDone` to the loops before the last: a yoyo of 2 loops arrives with 1, which is odd,
// and ends on its start value.
void TweenManager::Finish(TweenRecord& r, TweenActions& a) {
  // The end of the last loop: a yoyo ending on a backward loop lands on its start.
  const float u = r.loopType == LoopType::Yoyo && (r.loopsDone & 1) != 0 ? 0.0f : 1.0f;
  const float p = r.ease == Ease::Custom && a.curve ? a.curve->Evaluate(u) : EvaluateEase(r.ease, u);
  Apply(r, a, p);
  CallUpdate(r, a);
  if (r.status == TweenStatus::Done) return;  // its own update killed it
  // Done before the action runs: the action may start a new tween on the same target, or kill this one.
  MarkDone(r);
  TweenCallback<void()> done = std::move(a.onComplete);
  a.onComplete = nullptr;
  if (done) done();
}

// Jumps to the end from any state, paused or still in its delay, and runs the same Finish as a
// normal ending.
void TweenManager::CompleteNow(TweenRecord& r, TweenActions& a) {
  if (r.status == TweenStatus::Done) return;
  if (r.target && !ObjectRegistry::IsAlive(r.target)) {
    MarkDone(r);
    return;
  }
  if (r.status == TweenStatus::Waiting) {
    // A waiting tween has no start value yet, and its end may still be relative or unconverted.
    Start(r, a);
    if (r.status == TweenStatus::Done) return;
  }
  // A tween that loops forever completes at the end of the loop it is in.
  if (r.loops < 0) {
    r.loops = r.loopsDone + 1;
  } else {
    // Puts the tween in its last loop, so that a yoyo ends on the correct side: 4 loops give 3, a
    // backward loop.
    r.loopsDone = std::max(r.loops - 1, 0);
  }
  Finish(r, a);
}

void TweenManager::KillOne(Tween handle, bool complete) {
  TweenRecord* r = nullptr;
  TweenActions* a = nullptr;
  if (!Locate(handle, &r, &a)) return;
  // Opens a walk even outside a step, so that tweens started by the on-complete go to the side
  // list and `r` and `a` stay valid. The record itself is only marked and leaves at the next
  // step's sweep.
  BeginWalk();
  if (complete) {
    // Exceptions from callbacks are logged here and do not reach the code that called the kill.
    try {
      CompleteNow(*r, *a);
    } catch (const std::exception& e) {
      ReportThrow(*a, (std::string(" while completing: ") + e.what()).c_str());
      MarkDone(*r);
    } catch (...) {
      ReportThrow(*a, " while completing");
      MarkDone(*r);
    }
  } else {
    MarkDone(*r);
  }
  EndWalk();
}

template <class Match>
int TweenManager::KillMatching(bool complete, Match&& match) {
  BeginWalk();
  int killed = 0;
  auto kill = [&](TweenRecord& r, TweenActions& a) {
    // Checked at each tween's turn and not up front, because completing one tween may have killed
    // a later one; that one is then not counted here.
    if (r.status == TweenStatus::Done || !match(r, a)) return;
    ++killed;
    if (!complete) {
      MarkDone(r);
      return;
    }
    try {
      CompleteNow(r, a);
    } catch (const std::exception& e) {
      ReportThrow(a, (std::string(" while completing: ") + e.what()).c_str());
      MarkDone(r);
    } catch (...) {
      ReportThrow(a, " while completing");
      MarkDone(r);
    }
  };
  // Counts taken first: tweens that completing starts are new and are not killed by this call.
  const size_t n = records.size();
  // Not zero only when called from within another walk. Callbacks may append to the side list
  // during this loop, since its elements never move.
  const size_t m = incomingRecords.size();
  for (size_t i = 0; i < n; ++i) kill(records[i], actions[i]);
  for (size_t k = 0; k < m; ++k) kill(incomingRecords[k], incomingActions[k]);
  EndWalk();
  return killed;
}

int TweenManager::Kill(ObjectId target, bool complete) {
  // Tweens without a target hold a zero id, so a zero argument would match all of them.
  if (!target) return 0;
  return KillMatching(complete, [&](const TweenRecord& r, const TweenActions&) { return r.target == target; });
}

int TweenManager::KillById(std::string_view id, bool complete) {
  // Tweens without an id hold an empty string and would all match.
  if (id.empty()) return 0;
  return KillMatching(complete, [&](const TweenRecord&, const TweenActions& a) { return a.id == id; });
}

int TweenManager::KillById(ObjectId id, bool complete) {
  if (!id) return 0;
  return KillMatching(complete, [&](const TweenRecord&, const TweenActions& a) { return a.idObject == id; });
}

int TweenManager::KillAll(bool complete) {
  return KillMatching(complete, [](const TweenRecord&, const TweenActions&) { return true; });
}

bool TweenManager::IsTweening(ObjectId target) const {
  if (!target) return false;
  // Tweens that are done but not yet swept are still in the lists and must be passed over.
  auto match = [&](const TweenRecord& r) { return r.status != TweenStatus::Done && r.target == target; };
  if (std::any_of(records.begin(), records.end(), match)) return true;
  for (size_t k = 0; k < incomingRecords.size(); ++k)
    if (match(incomingRecords[k])) return true;
  return false;
}

// Counts by walking both lists on every call, so its cost grows with the number of tweens.
size_t TweenManager::ActiveCount() const {
  auto live = [](const TweenRecord& r) { return r.status != TweenStatus::Done; };
  size_t count = static_cast<size_t>(std::count_if(records.begin(), records.end(), live));
  for (size_t k = 0; k < incomingRecords.size(); ++k) count += live(incomingRecords[k]) ? 1 : 0;
  return count;
}

}  // namespace Engine
