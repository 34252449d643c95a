/*
 * Holds health and armour, turns hits and falls into damage, and brings the player back. Damage
 * spends armour before health and raises OnDamage, then OnDeath if no health is left; Update heals
 * slowly once hits have stopped for a while. DamageManager feeds falls reported by Collisions into
 * Damage. PlayerRespawn moves the player if asked, clears the old motion and calls RestoreHealth,
 * whose OnRestore event tells listeners that life goes on.
 */
#include "game/firstperson/health/HealthManager.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/movement/Collisions.h"
#include "game/firstperson/movement/Locomotion.h"
#include "game/firstperson/movement/Posture.h"
#include "game/level/items/LevelItemEquip.h"

namespace FPC {

void HealthManager::Describe(engine::Fields<HealthManager>& f) {
    f.Add("maxHealth", &HealthManager::maxHealth).Add("maxArmor", &HealthManager::maxArmor);
}

// The inner max keeps the upper bound from dropping below zero, which std::clamp does not allow.
void HealthManager::SetHealth(int h) { _health = std::clamp(h, 0, std::max(maxHealth, 0)); }
void HealthManager::SetArmor(int a) { _armor = std::clamp(a, 0, std::max(maxArmor, 0)); }

void HealthManager::Awake() {
    _health = std::max(maxHealth, 0);
    // Health per regeneration step, by integer division: a maximum of 100 gives 0 and is raised to
    // 1, while 900 gives 3.
    _regenSpeed = std::clamp(maxHealth / 300, 1, std::max(maxHealth, 1));
}

void HealthManager::Damage(int amount) {
    // A dead player takes no further hits, so OnDeath is not raised again before health returns.
    if (_isImmortal || _health <= 0) return;
    // Each accepted hit pushes regeneration back to 10 seconds from now, even if armour absorbs it
    // all.
    _regenStartTimer = GetWorld().Time().Time() + 10;
    if (_armor > 0) {
        // With 30 armour, a hit of 50 empties the armour and takes 20 from health.
        const int absorbed = std::min(_armor, amount);
        _armor -= absorbed;
        amount -= absorbed;
    }
    if (amount > 0) SetHealth(_health - amount);
    // Raised for fully absorbed hits too, and after the new values are in place, so listeners read
    // the result.
    Vexmor::detail::Raise(OnDamage, "a damage callback");
    if (_health <= 0) Vexmor::detail::Raise(OnDeath, "a death callback");
}

void HealthManager::Update() {
    // A desktop test key: the player dies at once.
    if (GetWorld().Input().GetKeyDown("M")) Damage(_health);
    if (_health <= 0 || GetWorld().Time().Time() < _regenStartTimer || _health >= maxHealth) return;
    if (_regenTmer >= 1) {
        _regenTmer = 0;
        SetHealth(_health + _regenSpeed);
        Vexmor::detail::Raise(OnHeal, "a heal callback");
    } else {
        // At a quarter per second the timer needs about four seconds to reach 1, which sets the
        // pace of the healing steps.
        _regenTmer += GetWorld().Time().DeltaTime() * 0.25f;
    }
}

void HealthManager::AddHealth(int count) {
    SetHealth(_health + count);
    Vexmor::detail::Raise(OnHeal, "a heal callback");
}

void HealthManager::RestoreHealth() {
    // Armour is left as it was; only health is refilled.
    _health = std::max(maxHealth, 0);
    Vexmor::detail::Raise(OnRestore, "a restore callback");
}

void DamageManager::Describe(engine::Fields<DamageManager>& f) {
    f.Add("fallDamage", &DamageManager::fallDamage)
        .Add("fallDamageHeightThreshold", &DamageManager::fallDamageHeightThreshold);
}

void DamageManager::Awake() {
    _player = GetObject().GetComponent<LevelItemPlayer>();
    _healthManager = GetObject().GetComponent<HealthManager>();
}

void DamageManager::Start() {
    auto* c = GetObject().GetComponent<Collisions>();
    if (!c) return;
    engine::Ref<DamageManager> self(this);
    c->onFall.emplace_back([self](float h) {
        if (auto* s = self.Get()) s->FallDamagePlayer(h);
    });
}

void DamageManager::FallDamagePlayer(float height) {
    // The threshold itself counts: with 5, a fall of exactly 5 hurts and one of 4.9 does not.
    if (static_cast<float>(fallDamageHeightThreshold) > height || !_healthManager) return;
    if (_player && _player->IsFallDamageImmunity()) return;
    _healthManager->Damage(fallDamage);
}

void PlayerRespawn::Describe(engine::Fields<PlayerRespawn>& f) {
    f.Add("defaultRespawnPosition", &PlayerRespawn::defaultRespawnPosition);
}

void PlayerRespawn::Awake() { _player = GetObject().GetComponent<LevelItemPlayer>(); }

void PlayerRespawn::OnEnable() {
    // The spawn point is only a marker, so its object is hidden when play begins.
    if (auto* spawn = LevelPlayerSpawn::Current(GetWorld())) spawn->GetObject().SetActive(false);
}

void PlayerRespawn::RespawnPlayer(bool withTeleport, bool /*withItemDestroy*/) {
    if (!_player) return;
    engine::CharacterController* cc = _player->characterController.Get();
    // The controller is off while the position is set, so that it does not resist or undo the
    // jump; it comes back on before motion is reset.
    if (cc) cc->SetEnabled(false);
    if (withTeleport) {
        if (auto* spawn = LevelPlayerSpawn::Current(GetWorld())) {
            _player->SetPosition(spawn->GetObject().Position() + engine::Vec3{0, 1, 0});
            // Only the heading comes from the spawn point; the player's own pitch and roll are
            // kept.
            const engine::Vec3 own = _player->GetObject().EulerAngles();
            _player->RotateTo(engine::Vec3{own.x, spawn->GetObject().EulerAngles().y, own.z});
        } else {
            _player->SetPosition(defaultRespawnPosition);
        }
    }
    if (cc) cc->SetEnabled(true);
    // A fall's speed does not carry over into the new life.
    if (_player->gravity) _player->gravity->OnLandResetGravity();
    if (_player->jumping) _player->jumping->ResetJumping();
    // Raises OnRestore, so it follows the move and the motion reset: listeners already find the
    // player in the new place.
    if (_player->healthManager) _player->healthManager->RestoreHealth();
    // Movement, jumping and crouching are switched on again whether or not they were off.
    if (_player->defaultMovement) _player->defaultMovement->SetMechanic(true);
    if (_player->jumping) _player->jumping->SetMechanic(true);
    if (auto* crouching = _player->GetObject().GetComponent<Crouching>()) crouching->SetMechanic(true);
}

}  // namespace FPC
