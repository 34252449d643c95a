#pragma once
// The base of a character's behaviours: owns the state machine of the character's AI states, ticks it every
// 0.1 s of game time while active, starts states for everyone else, and looks around the character for targets
// and things of interest. Each behaviour decides which state follows which.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "framework/common/StateMachine.h"

class CharacterAi;
class CharacterMovement;
class HitInformation;
class LevelEntity;
class LevelItemCharacter;

class CharacterAiBehaviour : public engine::Component {
public:
    // The base of every AI state: a state of the machine that knows the AI host it runs for.
    class CharacterAiBehaviourState : public Vexmor::State {
    public:
        CharacterAiBehaviourState() = default;
        explicit CharacterAiBehaviourState(CharacterAi* ai) { SetAi(ai); }
        void SetAi(CharacterAi* ai);
        // None once the host is gone.
        CharacterAi* GetCharacterAi() const;
        // The host's character and its movement, none once gone.
        LevelItemCharacter* GetCharacter() const;
        CharacterMovement* GetMovement() const;
        // Game time of the character's world; 0 without a character.
        double Now() const;

    private:
        engine::Ref<CharacterAi> _ai;
    };

    static void Describe(engine::Fields<CharacterAiBehaviour>& f);

    // After every state start; the AI host relays it.
    engine::Event<CharacterAiBehaviourState&> OnChangeStateEvent;

    void SetCharacter(CharacterAi* ai);
    CharacterAi* GetCharacterAi() const;
    // The class name of the running state, empty once it has ended.
    const std::string& CurrentState() const { return _currentState; }
    bool IsActivate() const { return _isActivate; }
    // What the last scan of everything around found; an entry destroyed since reads as none.
    const std::vector<engine::Ref<LevelEntity>>& AroundItems() const { return _aroundItems; }

    virtual void Activate(bool activate);
    // Starts the behaviour's idle state; the base has none.
    virtual void SetRandomState() {}
    // A frightening entity: the base ignores it.
    virtual void Fear(LevelEntity* /*source*/) {}

    // Ignored unless active and the character is alive and not destroyed. The running state ends (change true)
    // before the new one starts.
    template <class T>
    void StartState(const std::shared_ptr<T>& state) {
        static_assert(std::is_base_of_v<CharacterAiBehaviourState, T>);
        if (state) StartStateNamed(state);
    }
    template <class T>
    T* GetCurrentState() const {
        return dynamic_cast<T*>(_stateMachine.CurrentState());
    }
    template <class T>
    bool IsCurrentState() const {
        return GetCurrentState<T>() != nullptr;
    }
    void EndState(bool change) { _stateMachine.EndState(change); }
    // Asks the running state to halt what it does; it keeps running.
    void StopState() { _stateMachine.StopState(); }

    // Possible targets within radius: players, characters of other teams (team -1 is no team) through their own
    // colliders or their body parts, and cars as their drivers; dead ones are left out.
    std::vector<engine::Ref<LevelEntity>> LookAroundTargets(int radius) const;
    // Everything of interest within radius, scanned again only once the cool-down has passed or when forced.
    const std::vector<engine::Ref<LevelEntity>>& LookAroundAll(int radius, bool force);
    // The ground ahead drops by more than half a metre.
    bool CheckIfLowGround() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static constexpr float TickSeconds = 0.1f;

protected:
    virtual void OnSetCharacter() {}
    // After the state's update, every tick that updated one.
    virtual void OnUpdate() {}
    // A state ended because another started.
    virtual void OnEndStateByChange() {}
    // A state ended by itself, or was ended without a change.
    virtual void OnEndState() {}

    LevelItemCharacter* Character() const;

    // The host's events a behaviour answers besides its character's hits, which every behaviour answers.
    enum HostEvents : int { HitsOnly = 0, FireClose = 1, PlayerGaze = 2 };
    // Lets go of the handlers held, then holds the character's hit event and the given host events, so that no
    // handler is ever held twice; destroying the behaviour lets go of the same ones.
    void HoldEvents(int hostEvents);
    // What the base's activation does and, when activating with a host and a character, the events held anew.
    // True when the behaviour goes on to choose its first state.
    bool ActivateHolding(bool activate, int hostEvents);
    virtual void OnHitEvent(HitInformation& /*hit*/) {}
    virtual void OnProjectileCloseEvent(engine::Vec3 /*place*/, LevelEntity* /*owner*/) {}
    virtual void OnSeeByPlayerEvent(LevelEntity* /*watcher*/) {}

private:
    // The class of the state without its scopes, as "Attack".
    static std::string SimpleClassName(const CharacterAiBehaviourState& state);
    void StartStateNamed(const std::shared_ptr<CharacterAiBehaviourState>& state);
    bool CanStartStates() const;
    void OnStateEnded(bool change);
    void Tick();
    engine::Routine TickRoutine();

    engine::Ref<CharacterAi> _ai;
    std::vector<engine::Ref<LevelEntity>> _aroundItems;
    float _lookAroundCoolDown = 5;
    double _lookAroundTimer = 0;
    Vexmor::StateMachine _stateMachine;
    std::string _currentState;
    bool _isActivate = false;
    engine::RoutineHandle _tick;
    // Whose events are held, so that letting go reaches the same ones.
    engine::Ref<CharacterAi> _heldAi;
    engine::Ref<LevelItemCharacter> _heldCharacter;
    int _heldHostEvents = HitsOnly;
    void ReleaseEvents();
};
