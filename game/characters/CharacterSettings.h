#pragma once
// A character's tuning record, set on its template: health, size, speeds, what it may do, and multipliers by kind.

#include <vector>

#include "engine/core/Types.h"
#include "engine/math/Math.h"

class CharacterScaleSettings {
public:
    enum class ScaleMultiplierType {
        HealthScaleMultiplier = 0,
        SpeedScaleMultiplier = 1,
        SpeedAnimationScaleMultiplier = 2
    };
    struct ScaleContainer {
        static void Describe(engine::Fields<ScaleContainer>& f);
        ScaleMultiplierType Type = ScaleMultiplierType::HealthScaleMultiplier;
        float Value = 1;
    };
    static void Describe(engine::Fields<CharacterScaleSettings>& f);

    // The first entry of that type; 1 when there is none.
    float GetMultiplier(ScaleMultiplierType type) const;

    std::vector<ScaleContainer> List;
};

// A character's melee attack tuning and its cool-down (the combat reads it).
struct LevelItemCharacterMelee {
    static void Describe(engine::Fields<LevelItemCharacterMelee>& f);
    // Half extents of the hit box, and how far ahead of the body it sits.
    engine::Vec3 Size{1, 1, 1};
    float Range = 0;
    // Hit every damageable in the box, not one.
    bool Aoe = false;
    float Push = 0;
    float PushChance = 100;
    int HitMaxCount = 1;
    int Damage = 5;
    float CoolDown = 2;
    float DropChance = 0;
    // Game time before which no new melee attack starts.
    double CoolDownTimer = 0;

    bool IsCanAttack(double now) const { return CoolDownTimer < now; }
    // Starts the cool-down: CoolDown, give or take a fifth of it.
    void Attack(double now, float jitter) { CoolDownTimer = now + CoolDown + jitter * CoolDown / 5; }
};

struct CharacterSettings {
    static void Describe(engine::Fields<CharacterSettings>& f);

    bool CanFallowScenarios = false;
    engine::Color BodyColor{1, 1, 1, 1};
    engine::Color BloodColor{0.8f, 0.1f, 0.1f, 1};
    CharacterScaleSettings Scale;
    LevelItemCharacterMelee AttackMelee;
    float MoveSpeed = 0;
    float RotateSpeed = 0;
    float Size = 1;
    int Health = 100;
    bool CanDrop = false;
    bool CanEquip = false;
    bool RotateToTargetInCombat = false;
    bool RotateFace = false;
    bool RotateToTarget = false;
    bool PartsCanBeCute = false;
    engine::Vec3 RangeCombatRotationOffset{0, -50, -90};
    engine::Vec3 MeleeCombatRotationOffset{0, -90, -90};
};
