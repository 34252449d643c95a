/*
 * Answers the start of a collision with a short-lived spark and a call for the scrape sound. It
 * looks at the first contact only and ignores cars without a driver.
 */
#include "game/vehicles/audio/CollisionSpark.h"

#include "engine/physics/Collision.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/audio/CarCrashSounds.h"

namespace Dravik {

namespace {
// Metres above the collider's bottom: lower contacts are the wheels' business.
constexpr float AboveWheels = 0.5f;
constexpr float CharacterPause = 3;
// The effect is a short burst; its copy goes once it has played.
constexpr float SparkLife = 2;
}  // namespace

void CollisionSpark::Describe(engine::Fields<CollisionSpark>& f) { f.Add("_spark", &CollisionSpark::_spark); }

void CollisionSpark::Awake() { _levelItemCar = GetComponent<LevelItemCar>(); }

void CollisionSpark::OnCollisionEnter(const engine::Collision& collision) {
    const LevelItemCar* car = _levelItemCar.Get();
    const double now = GetWorld().Time().Time();
    if (!_enable || now < _ignoreEffectsTime || !car || !car->HasDriver() || collision.contacts.empty()) return;
    const engine::Vec3 point = collision.contacts.front().point;
    // With the collider's bottom at height 0.2, contacts at 0.7 or lower are ignored.
    if (point.y <= car->ColliderBottomPoint().y + AboveWheels) return;
    if (collision.gameObject && collision.gameObject->GetComponent<LevelCharacterPartSelfHealth>()) {
        // The pause holds back sparks and scrape for every later collision, walls included, until
        // it runs out.
        _ignoreEffectsTime = now + CharacterPause;
        return;
    }
    if (!_spark.empty())
        if (engine::Object* spark = GetWorld().Instantiate(_spark, point, engine::Quat(1, 0, 0, 0)))
            GetWorld().Destroy(*spark, SparkLife);
    // Asked for even when no spark template is set. CarCrashSounds decides for itself and stays
    // quiet under AI, where sparks still appear.
    if (auto* sounds = GetComponent<CarCrashSounds>()) sounds->PlayMetalSlidingSound();
}

}  // namespace Dravik
