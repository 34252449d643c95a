#pragma once
// The quiet one: sits until provoked (a hit from the player or a body part, a target within 15 m or one it holds),
// then shakes for a few seconds, grows to one and a half times its size, scares everybody around into flight and
// hunts its provoker. It shrinks back at the first tick without a target.

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "game/ai/CharacterAiBehaviour.h"

class HitInformation;

class CharacterAiBehaviourSkromnik : public CharacterAiBehaviour {
public:
    // The rage's own fight: a wind-up of 5 s in which it neither moves nor strikes, then the chase and the blows;
    // it switches to a nearer attacker that hits it while it closes in.
    class AttackSkromnik : public CharacterAiBehaviourState, public engine::Tracked {
    public:
        AttackSkromnik(CharacterAi* ai, LevelEntity* target);

        // Sends the characters around with an AI running from the raging one, unless they already are.
        void FearAllAround();

        static constexpr float FearRadius = 30;
        static constexpr float CantReachSeconds = 5;
        static constexpr float HitSwitchSeconds = 2;

    protected:
        void OnStart() override;
        void OnUpdate() override;
        void OnEnd(bool change) override;

    private:
        void OnHitEvent(HitInformation& hit);
        float Reach(LevelEntity& target, float gunReach, float extra) const;
        // The point with its height made the character's own when the two differ by less than a step.
        engine::Vec3 Levelled(engine::Vec3 point, float height) const;

        float _changeTargetTime = 180;
        float _noHitTimer = 0;
        double _startAttackDelay = 5;
        bool _isMovingTo = false;
        double _cantReachTimer = 0;
        double _hitChangeTargetTime = 0;
        engine::Ref<LevelItemCharacter> _subscribed;
    };

    static void Describe(engine::Fields<CharacterAiBehaviourSkromnik>& f);

    // Raging, and so enlarged.
    bool InRange = false;
    float shakeIntensity = 0.3f;
    float shakeDuration = 5;
    float decreaseFactor = 30;

    static constexpr float RageFactor = 1.5f;
    static constexpr int ScanRadius = 15;

    void Activate(bool activate) override;
    void SetRandomState() override;
    // Measures the calm size that the rage grows from.
    void OnInitialize();
    void SetRage(bool rage);
    void Shake();
    engine::Vec3 OriginalScale() const { return _originalScale; }
    engine::Vec3 RageScale() const { return _rageScale; }
    void OnDestroy() override;

protected:
    void OnUpdate() override;
    void OnEndState() override;
    void OnHitEvent(HitInformation& hit) override;

private:
    void StartRage(LevelEntity* target);
    void Unsubscribe();
    engine::Routine ShakeRoutine();

    double _coolDown2 = 0;
    engine::Vec3 _originalScale{1};
    engine::Vec3 _rageScale{RageFactor};
    engine::RoutineHandle _shake;
    // Whose size changes are followed.
    engine::Ref<LevelItemCharacter> _subscribed;
};
