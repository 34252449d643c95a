#pragma once
// A character's AI host: decides when the AI runs (only while the body stands animated and the level's AI is on),
// owns the character's behaviour, keeps its target and walking path, and passes nearby player fire, the player's
// gaze and the behaviour's state changes on as events. A character left without a state for 2 s is given one.

#include <memory>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "framework/events/EventSubscriber.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/ai/scenarios/CharacterBehaviourScenario.h"
#include "game/characters/LevelItemCharacter.h"

class LevelEntity;
class LevelPlayerFire;
class LevelPlayerFireImpact;

class CharacterAi : public engine::Component {
public:
    using State = CharacterAiBehaviour::CharacterAiBehaviourState;

    // On the character's own bus at every change of the AI's activity.
    class LevelCharacterAiActiveEvent : public LevelItemCharacter::LevelCharacterEvent {
    public:
        bool IsActivate = false;
    };

    // The behaviours that SetBehaviour installs by number.
    enum BehaviourKind { Passive = 0, Agressive = 1, Hunter = 3 };

    static void Describe(engine::Fields<CharacterAi>& f);

    // The effective activity (the request and the level's AI switch), whenever it changes.
    engine::Event<bool> OnActivateEvent;
    engine::Event<State&> OnChangeStateEvent;
    engine::Event<LevelEntity*> OnSeeByPlayerEvent;
    // Player fire or a player impact within ProjectileCloseDistance: its place and its owner.
    engine::Event<engine::Vec3, LevelEntity*> OnProjectileCloseEvent;
    // Game time of the character's last equip.
    float LastTimeEquipItem = -3.4028235e38f;

    static constexpr float ProjectileCloseDistance = 10;
    static constexpr float NoStateSeconds = 2;

    LevelItemCharacter* Character() const { return _character.Get(); }
    CharacterAiBehaviour* Behaviour() const { return _behaviour.Get(); }
    bool IsEnabled() const { return _enable; }
    bool IsActivate() const { return _isActivate; }
    LevelEntity* Target() const { return _target.Get(); }
    WaypointPath* Path() const { return _path.Get(); }
    void SetPath(WaypointPath* path);
    CharacterBehaviourScenario* Scenario() const { return _scenario.Get(); }
    void SetScenario(CharacterBehaviourScenario* scenario) {
        _scenario = engine::Ref<CharacterBehaviourScenario>(scenario);
    }

    // The level's AI switch: activates or deactivates the AI when it differs from the activity.
    void SetEnable(bool enable);
    void Activate(bool activate);
    // Replaces the behaviour by kind; the new one waits for the AI's next activation.
    void SetBehaviour(int kind);
    // Refuses the character itself and waits while it gets up; none clears the target and combat.
    void SetTarget(LevelEntity* entity, bool withCombat);
    // Turns the target into what should be attacked: a damageable's attack entity, a left car's last driver.
    void UpdateTarget();
    // Nothing of the solid world lies between the character and the point.
    bool IsCanSee(engine::Vec3 point) const;
    bool IsCanSeeWithCollidePoint(engine::Vec3 point) const { return IsCanSee(point); }
    // A wall or the ground right ahead of the body.
    bool CheckIfSeeWall() const;
    // Another entity (not an item, not a limb of its own) where the character is going.
    bool CheckIfSeeSolidEntity() const;
    void OnSeeByPlayer(LevelEntity* player) { OnSeeByPlayerEvent(player); }
    void OnProjectileClose(engine::Vec3 place, LevelEntity* owner);
    void Jump();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    template <class T>
    void InstallBehaviour();
    void AdoptBehaviour(CharacterAiBehaviour* behaviour);
    void OnBehaviourState(State& state) { OnChangeStateEvent(state); }
    void OnRagDollState(CharacterRagDoll::State state);
    void OnDead() { Activate(false); }
    void OnCharacterActivate(LevelItemCharacter& character, bool active);
    void OnEquip(LevelItemEquip* item);
    void OnInitialized(LevelItemCharacter& character);
    void OnPlayerFire(LevelPlayerFire& message);
    void OnPlayerFireImpact(LevelPlayerFireImpact& message);

    engine::Ref<WaypointPath> _path;
    engine::Ref<CharacterBehaviourScenario> _scenario;
    bool _enable = true;
    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<LevelEntity> _target;
    bool _isActivate = false;
    CharacterRagDoll::State _state = CharacterRagDoll::State::Animated;
    engine::Ref<CharacterAiBehaviour> _behaviour;
    engine::Ref<CharacterRagDoll> _ragDoll;
    std::unique_ptr<Vexmor::EventSubscriberMonoLocal<Vexmor::LevelEvent>> _listener;
    float _noAiTime = 0;
};
