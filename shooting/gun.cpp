/*
 * Builds, reshapes and feeds the grid of barrels. SetBarrel is the way in for resizing: it checks
 * the template, then takes one column or row step at a time, recentring the parent and refreshing
 * the total power text after each. New barrels go from MakeBarrel into barrelList and on to
 * PlaceBarrel, which derives their position from their indices. Reading and writing powers walk
 * that list in the same order, so a list from GetBarrelDamageList fits back through
 * SetBarrelDamages on a grid of the same shape.
 */
#include "shooting/gun.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "feedback/haptic_manager.h"
#include "shooting/collectable_barrel.h"
#include "shooting/gun_animation_event_controller.h"
#include "shooting/gun_controller.h"
#include "shooting/shooter.h"

REFLECT_TYPE(Gun) {
  type.Field("gunData", &Gun::gunData)
      .Field("initialBarrel", &Gun::initialBarrel)
      .Field("barrels", &Gun::barrels)
      .Field("barrelsHolder", &Gun::barrelsHolder)
      .Field("gunAnimationEventController", &Gun::gunAnimationEventController)
      .Method("ClearAllBarrels", &Gun::ClearAllBarrels)
      .Method("IncreaseBarrelsPower", &Gun::IncreaseBarrelsPower)
      .Method("ShootingEnabled", &Gun::ShootingEnabled)
      .Method("SpawnFireParticle", &Gun::SpawnFireParticle)
      .Method("OnTransportableFinished", &Gun::OnTransportableFinished);
}

namespace {

const std::string COLLECT_BARREL_HAPTIC = "CollectBarrel";

}  // namespace

void Gun::Awake() {
  shooter = GetComponent<Corvale::CorvaleShootSystem::Shooter>();
  initialScale = GetTransform()->GetLocalScale();
  if (!initialBarrel) Engine::Log::Warning("Gun '{}': no initialBarrel is set", GetGameObject()->GetName());
  // Entered even when it is null, so that the row and column counts start at 1; loops over the
  // grid therefore test each entry.
  barrelList.push_back({initialBarrel});
}

float Gun::Spacing() const { return gunData ? gunData->barrelDistance : 0.0f; }

int Gun::GetGunLevel() const { return gunData ? gunData->gunLevel : 0; }

// Dereferences the template, its Barrel and the data unchecked: SetBarrel must have tested them
// before any growing step.
Barrel& Gun::MakeBarrel() {
  Engine::GameObject* made = Engine::Instantiate(*gunData->barrel, barrelsHolder.Get());
  made->GetTransform()->SetParent(barrels.Get(), true);
  return *made->GetComponent<Barrel>();
}

void Gun::PlaceBarrel(Barrel& barrel, int row, int column, bool isAnimated) {
  const float d = Spacing();
  // Rows run downwards: with a spacing of 0.5, row 1, column 2 sits at (1, -0.5, 0).
  const glm::vec3 target{d * static_cast<float>(column), -d * static_cast<float>(row), 0};
  Engine::Transform* transform = barrel.GetTransform();
  if (isAnimated) {
    Engine::Tweens::LocalMove(transform, target, BARREL_MOVE_SECONDS).SetEase(Engine::Ease::Linear);
  } else {
    transform->SetLocalPosition(target);
  }
}

void Gun::AddBarrelToColumn(bool isAnimated) {
  const int rows = GetRowCount();
  for (int r = 0; r < rows; ++r) {
    Barrel& barrel = MakeBarrel();
    auto& row = barrelList[static_cast<size_t>(r)];
    row.push_back(&barrel);
    // The barrel is already in the row, so its column is the new length less one.
    PlaceBarrel(barrel, r, static_cast<int>(row.size()) - 1, isAnimated);
  }
}

void Gun::AddBarrelToRow(bool isAnimated) {
  const int columns = GetColumnCount();
  barrelList.emplace_back();
  // Counted after the empty row was appended, which makes this the index of the new row.
  const int a = GetRowCount() - 1;
  for (int c = 0; c < columns; ++c) {
    Barrel& barrel = MakeBarrel();
    barrelList.back().push_back(&barrel);
    PlaceBarrel(barrel, a, c, isAnimated);
  }
}

namespace {

void DestroyBarrel(const Engine::Ref<Barrel>& barrel) {
  if (barrel) Engine::Destroy(barrel->GetGameObject());
}

}  // namespace

void Gun::RemoveBarrelFromColumn() {
  if (barrelList.empty()) return;
  if (barrelList[0].size() == 1) {
    // One column wide already: the rows go instead, down to the initial barrel.
    while (barrelList.size() > 1) {
      // Each row holds a single barrel here, and erasing row 1 moves the next one up into its
      // place, so the index stays the same.
      DestroyBarrel(barrelList[1][0]);
      barrelList.erase(barrelList.begin() + 1);
    }
    return;
  }
  // One barrel leaves every row, which keeps the rows equally long.
  for (auto& row : barrelList) {
    DestroyBarrel(row.back());
    row.pop_back();
  }
}

void Gun::RemoveBarrelFromRow() {
  if (barrelList.empty()) return;
  if (barrelList.size() >= 2) {
    for (const auto& barrel : barrelList.back()) DestroyBarrel(barrel);
    barrelList.pop_back();
    return;
  }
  // One row high already: the columns go instead, down to the initial barrel.
  auto& row = barrelList[0];
  // Starts at column 1 to spare the initial barrel; with one column left it does nothing.
  for (size_t c = 1; c < row.size(); ++c) DestroyBarrel(row[c]);
  row.resize(1);
}

void Gun::SetBarelsPosition(bool isAnimated) {
  if (!barrels || barrelList.empty()) return;
  const float d = Spacing();
  const float columns = static_cast<float>(GetColumnCount());
  const float rows = static_cast<float>(GetRowCount());
  // Half the grid's extent back along each axis: 3 columns and 2 rows at spacing 1 give (-1, 0.5,
  // 0).
  const glm::vec3 target{-(columns - 1) * 0.5f * d, (rows - 1) * 0.5f * d, 0};
  // A resize of several steps comes here once per step, so the move begun by the step before must
  // give way to the new target.
  Engine::Tweens::Kill(barrels);
  if (isAnimated) {
    Engine::Tweens::LocalMove(barrels, target, BARREL_MOVE_SECONDS).SetEase(Engine::Ease::Linear);
  } else {
    barrels->SetLocalPosition(target);
  }
}

void Gun::SetBarrel(bool isWidth, int value, bool isAnimated) {
  if (value == 0) return;
  // Checked before anything is made, so that the grid stays rectangular.
  if (value > 0 && (!gunData || !gunData->barrel || !gunData->barrel->GetComponent<Barrel>() || !barrels)) {
    Engine::Log::Warning("Gun '{}': no barrel template with a Barrel, or no barrels parent; the grid cannot grow",
                         GetGameObject()->GetName());
    return;
  }
  // Widened before taking the absolute value, because that of the lowest int does not fit an int.
  const long long steps = std::llabs(static_cast<long long>(value));
  for (long long i = 0; i < steps; ++i) {
    if (isWidth) {
      value > 0 ? AddBarrelToColumn(isAnimated) : RemoveBarrelFromColumn();
    } else {
      value > 0 ? AddBarrelToRow(isAnimated) : RemoveBarrelFromRow();
    }
    SetBarelsPosition(isAnimated);
    GunController::I()->SetTotalPowerText(true);
  }
}

void Gun::ClearAllBarrels() {
  // The column count is enough steps to reach 1 x 1: from 3 columns and 2 rows, two steps leave
  // one column and the third drops the extra row.
  SetBarrel(true, -GetColumnCount(), false);
  SetBarrel(false, -GetRowCount(), false);
}

void Gun::IncreaseBarrelsPower(int value) {
  const int count = GetBarrelCount();
  if (count <= 0) return;
  // Truncates toward zero: 7 over 4 barrels gives 1 each, -7 gives -1, 3 gives nothing.
  const int share = value / count;
  for (auto& row : barrelList)
    for (auto& barrel : row)
      if (barrel) barrel->IncreasePower(share);
  GunController::I()->SetTotalPowerText(true);
}

std::vector<int> Gun::GetBarrelDamageList() const {
  std::vector<int> powers;
  powers.reserve(static_cast<size_t>(GetBarrelCount()));
  // A missing barrel still adds a 0, so that every later power keeps its row-major place.
  for (const auto& row : barrelList)
    for (const auto& barrel : row) powers.push_back(barrel ? barrel->GetPower() : 0);
  return powers;
}

void Gun::SetBarrelDamages(const std::vector<int>* barrelDamageList) {
  size_t j = 0;
  for (auto& row : barrelList) {
    for (auto& barrel : row) {
      if (barrel) {
        barrel->SetPower(barrelDamageList && j < barrelDamageList->size() ? (*barrelDamageList)[j] : 0);
        barrel->SetBarrelProperties(barrel->GetPower());
      }
      // Advances past missing barrels too: in a grid two columns wide, index 2 is always row 1,
      // column 0.
      ++j;
    }
  }
}

void Gun::ShootingEnabled(bool status) {
  if (!gunAnimationEventController) return;
  // glm's quaternion constructor takes w first, so this is the identity: any turn left on the
  // object is cleared before the animators switch.
  gunAnimationEventController->GetTransform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
  gunAnimationEventController->ShootingEnabled(status);
}

int Gun::GetTotalPower() const {
  int total = 0;
  for (const auto& row : barrelList)
    for (const auto& barrel : row)
      if (barrel) total += barrel->GetPower();
  return total;
}

void Gun::SpawnFireParticle() {
  if (gunData && gunData->fireParticle) Engine::Instantiate(*gunData->fireParticle, barrelsHolder.Get());
}

Barrel* Gun::BarrelForPickup(int pickupPower) const {
  Barrel* weakest = nullptr;  // the largest gap below the pickup's power
  Barrel* lowest = nullptr;
  for (const auto& row : barrelList) {
    for (const auto& barrel : row) {
      if (!barrel) continue;
      // Widened: the gap between two large powers of opposite sign does not fit an int.
      const int64_t gap = static_cast<int64_t>(pickupPower) - barrel->GetPower();
      // For a pickup of 10 and barrels of 4, 7 and 12 the gaps are 6, 3 and -2, so the 4 is
      // chosen. The strict comparison leaves a tie with the barrel met first.
      if (gap > 0 && (!weakest || gap > static_cast<int64_t>(pickupPower) - weakest->GetPower()))
        weakest = barrel.Get();
      // Used when no barrel is below the pickup: a pickup of 3 against 4 and 7 goes to the 4.
      if (!lowest || barrel->GetPower() < lowest->GetPower()) lowest = barrel.Get();
    }
  }
  return weakest ? weakest : lowest;
}

void Gun::CollectBarrel(const std::vector<Engine::Ref<CollectableBarrel>>& collectableBarrelList) {
  const size_t count = collectableBarrelList.size();
  // The count taken at the start leaves out pickups added during the loop, and the live size
  // guards the index should the caller's list shrink while mounting raises events.
  for (size_t i = 0; i < count && i < collectableBarrelList.size(); ++i) {
    CollectableBarrel* pickup = collectableBarrelList[i].Get();
    if (!pickup) continue;
    Barrel* target = BarrelForPickup(pickup->GetPower());
    if (!target) return;
    // With barrels of 1 and 2 and pickups of 5 and 4, the 5 replaces the 1, and the 4 then goes to
    // the 2 instead of the same barrel.
    pickup->CollectBarrel(target);
    GunController::I()->SetTotalPowerText(true);
    HapticManager::I()->Haptic(COLLECT_BARREL_HAPTIC);
  }
}

void Gun::OnTransportableFinished() { Engine::Destroy(GetGameObject()); }

void Gun::GunPunchAnim(float animTime) {
  Engine::Transform* transform = GetTransform();
  transform->SetLocalScale(initialScale);
  Engine::Tweens::Kill(transform);
  // The punch is a tenth of the rest scale on each axis, so a gun that is not scaled to 1 swells
  // in proportion.
  Engine::Tweens::PunchScale(transform, initialScale * 0.1f, animTime, {.vibrato = 1, .elasticity = 1})
      .OnComplete([transform = Engine::Ref<Engine::Transform>(transform), rest = initialScale] {
        if (transform) transform->SetLocalScale(rest);
      });
}
