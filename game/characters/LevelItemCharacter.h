#pragma once
// The ragdoll character as a placeable level item: the hub that its body parts, health, ragdoll, movement,
// combat, animation, face, effects, sounds and death reaction hang on, with its own event bus, equipment, team,
// statuses, activation, pressing, hiding in cars, detail states, damage road and death.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/events/EventManagerLocal.h"
#include "game/characters/BoneType.h"
#include "game/characters/CharacterSettings.h"
#include "game/characters/CharacterVisualState.h"
#include "game/characters/animation/AnimationLayer.h"
#include "game/characters/body/CharacterModel.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/combat/CharacterCombat.h"
#include "game/characters/damage/CharacterHealthSystem.h"
#include "game/characters/damage/IWeaponDamageable.h"
#include "game/characters/effects/CharacterEffects.h"
#include "game/characters/effects/CharacterSounds.h"
#include "game/characters/face/CharacterFace.h"
#include "game/level/items/LevelItemEquip.h"

class LevelCharacterPart;
namespace engine {
class Collider;
class LookAtConstraint;
}  // namespace engine

class LevelItemCharacter final : public LevelItem, public IEquipped, public FPC::IWeaponDamageable {
public:
    using VisualState = CharacterVisualState;
    enum class Status { Stun = 0 };
    // Base of the messages of the character's own bus.
    class LevelCharacterEvent {
    public:
        virtual ~LevelCharacterEvent() = default;
        engine::Ref<LevelItemCharacter> Character;
    };

    static void Describe(engine::Fields<LevelItemCharacter>& f);

    engine::Event<> OnChangeScale;
    engine::Event<LevelItemCharacter&> OnInitializedEvent;
    engine::Event<LevelItemEquip*> OnEquipEvent;
    engine::Event<LevelCharacterPart&> OnTryDestroyPart;
    engine::Event<LevelCharacterPart&, HitInformation&> OnPartTakeDamageEvent;
    engine::Event<LevelCharacterPart&> OnDestroyPart;
    engine::Event<HitInformation&> OnHitEvent;
    engine::Event<> OnDeadEvent;
    engine::Event<LevelItemCharacter&, bool> OnActivateEvent;
    float ActivatedTime = 0;

    engine::Ref<LevelItemEquip> Equip;
    std::vector<Status> Statuses;
    bool IsDead = false;
    bool IsActivate = false;
    bool IsHided = false;
    bool IsReady = false;
    bool IsNoLegs = false;
    engine::Ref<LevelCharacterPart> Head;
    engine::Ref<LevelCharacterPart> Body;
    // The car it sits in; a plain entity until the car item exists.
    engine::Ref<LevelEntity> Vehicle;
    bool IsLog = false;

    // ---- Queries ----
    CharacterSettings& Settings() { return _settings; }
    const CharacterSettings& Settings() const { return _settings; }
    CharacterMovement* Movement() const { return _characterMovement.Get(); }
    CharacterCombat* Combat() const { return _characterCombat.Get(); }
    CharacterHealthSystem* HealthSystem() const { return _healthSystem.Get(); }
    AnimationController* AnimatorController() const { return _animationController.Get(); }
    CharacterEffects* Effects() const { return _effects.Get(); }
    CharacterFace* Face() const { return _face.Get(); }
    CharacterSounds* Sounds() const { return _characterSounds.Get(); }
    CharacterRagDoll* RagDoll() const { return _characterRagDoll.Get(); }
    // The AI host that drives the character, or null.
    engine::Component* AiHost() const { return _characterAi.Get(); }
    CharacterModel* Model() const { return _model.Get(); }
    std::vector<engine::Ref<LevelCharacterPart>>& Limbs() { return _limbs; }
    int Team() const { return _team; }
    VisualState CurrentVisualState() const { return _currentVisualState; }
    float TotalHealthPercent() const;
    bool IsImmortal() const;
    bool IsRagDoll() const;
    HitInformation* LastHit() const { return _lastHit.get(); }
    LevelEntity* LookAtEntity() const { return _lookEntity.Get(); }
    engine::Vec3 CurrentLookingDirection() const;
    bool IsPartCuted() const { return _partCuted; }

    engine::Vec3 Position() const override;
    engine::Vec3 BottomPosition() const override;
    void ShowGraphic(bool show) override;

    // ---- Lifecycle ----
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void ChangeScale() override { OnChangeScale(); }
    void Init();

    // ---- Equipment ----
    engine::Object* GetEquipPart() const;
    bool IsCanEquip() const { return GetEquipPart() != nullptr; }
    void SetEquipPoint(engine::Object* point) { _equipPoint = engine::Ref<engine::Object>(point); }
    bool TryEquip(LevelItemEquip* equip) { return TryEquip(equip, false) != nullptr; }
    LevelItemEquip* TryEquip(LevelItemEquip* equip, bool needInstantiate) override;
    // Hands over an item made for this character; one it refuses (a kind that may not hold things, or no item at
    // all) is removed, not left lying where it was made. The item held, if any.
    LevelItemEquip* EquipOrDiscard(engine::Object& made);
    void DropEquip();
    void Highlight(bool /*value*/) override {}

    // ---- Team and statuses ----
    void AddStatus(Status s);
    void RemoveStatus(Status s);
    bool HasStatus(Status s) const;

    // ---- Activation, pressing, hiding, cars ----
    void Activate(bool a);
    void Press(bool b) override;
    void Hide(bool b);
    void GetInCar(LevelEntity* car);
    void GetOutCar(engine::Vec3 position);
    void Teleport(engine::Vec3 position) { GetObject().SetPosition(position); }

    // ---- Look target ----
    void LookAt(LevelEntity* entity);
    void SetLookConstrainsEnable(bool on);
    void SetLookConstrainsOffset(engine::Vec3 offset);
    bool CheckIfLookAtThis(engine::Vec3 place) const;
    bool CheckIfSeeWall() const;
    // The ground or a wall within distance ahead of the body.
    bool CheckIfSeeWall(float distance) const;
    // A face of that type, unless the character is dead or has no face.
    void SetFace(CharacterFace::FaceType type);

    // ---- Motion ----
    void Jump();
    bool IsCanJump() const;
    void PlayDropSound();
    void Push(engine::Vec3 dir) override;
    void AddForce(engine::Vec3 force);
    void AddForce(engine::Vec3 force, engine::Rigidbody* body);
    void SetSize(float a);
    float GetSizeDif() const { return GetObject().LocalScale().x; }
    void SetImmortal(float time);

    // ---- Animation pass-throughs to the default layer ----
    void PlayAnimation(const std::string& key, bool force, std::function<void(bool)> onEnd);
    void PlayAnimation(AnimationLayer* layer, const std::string& key, std::function<void(bool)> onEnd);
    void ForceAnimation(const std::string& key);
    bool IsAnimationMoving() const;
    bool IsAnimationEmotion() const;
    bool IsAnimationIdle() const;
    bool IsAnimationState(int state) const;
    void SetAnimationState(int state);
    bool HasDefaultAnimation() const { return _defaultAnimation.Get() != nullptr; }

    // ---- The character's own bus ----
    template <class T>
    void FireEvent(T& message) {
        message.Character = this;
        _eventManager->Publish(message);
    }
    template <class T>
    void SubscribeEvent(Vexmor::EventHandler<T> handler) {
        if (!IsDead) _eventManager->Subscribe(std::move(handler));
    }
    template <class T>
    void UnSubscribeEvent(Vexmor::EventHandler<T> handler) {
        _eventManager->Unsubscribe(std::move(handler));
    }

    // ---- The damageable contract ----
    void Damage(HitInformation& hit) override;
    // A blast that reaches the character as a whole rather than a limb takes it out on the body.
    void TakeBlast(const Blast& blast, HitInformation& hit) override;
    ShotMark MarkOfShot() const override { return ShotMark::Hole; }
    bool CanAutoFire() override { return false; }
    LevelEntity* GetEntity() override { return this; }
    LevelEntity* GetAttackEntity() override;
    engine::Object* GetOwner() override { return &GetObject(); }
    float GetMinAttackDistance() override { return _settings.Size; }
    engine::Object* GetTargetTransform(engine::Vec3 pl) override;
    void Aimed(bool a) override;

    // ---- Damage road and death ----
    void TakeDamageFromReciever(HitInformation& hit);
    engine::Object* GetClosesPartOnBody(engine::Vec3 place);
    void TakeDamage(HitInformation& hit);
    void TakeDamagePercent(float fraction, HitInformation::HitType type);
    void Death();
    void CutPart(BoneType bone);
    void CutPartSilent(BoneType bone);
    void Explode();

    // ---- Limbs ----
    LevelCharacterPart* GetLimb(BoneType bone) const;
    void HidePart(BoneType bone);
    void ConnectAllLimbsDamage(LevelCharacterPart* from);
    void Log(const std::string& text) const;

    // ---- Detail states ----
    void ShowVisualState(VisualState sa, bool seen, bool force);
    void ShowVisualState(VisualState sa) { ShowVisualState(sa, IsSeen, false); }
    void Show(bool b, bool force) { ShowVisualState(_currentVisualState, b, force); }
    bool IsHeavyVisualFull() const;
    // Actions for tools and play tests.
    void ForceDropAction();
    void AimedOn() { Aimed(true); }
    void AimedOff() { Aimed(false); }

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnOnDestroy() override;

private:
    void OnTakeDamage(HitInformation& info);
    void OnRagDollChangeState(CharacterRagDoll::State state);
    LevelCharacterPart* NearestLimb(engine::Vec3 place) const;
    void ReportFirstKill();
    void ShowHeldItem();
    void ApplyInitFactors();
    engine::Routine JumpRoutine();
    engine::Routine DeferredHide();
    engine::Routine BackToLight();
    engine::Routine OnScreenCheck();
    engine::Routine ExplodeRoutine();

    std::shared_ptr<Vexmor::EventManagerLocal<LevelCharacterEvent>> _eventManager;
    engine::Ref<CharacterCombat> _characterCombat;
    engine::Ref<CharacterMovement> _characterMovement;
    engine::Ref<CharacterStateContainer> _visualStateLight;
    engine::Ref<CharacterStateContainer> _visualStateHeavy;
    engine::Ref<CharacterStateContainer> _visualStateConstant;
    engine::Ref<CharacterModel> _model;
    engine::Ref<CharacterFace> _face;
    engine::Ref<CharacterEffects> _effects;
    engine::Ref<AnimationController> _animationController;
    engine::Ref<CharacterRagDoll> _characterRagDoll;
    engine::Ref<engine::Component> _characterAi;
    engine::Ref<CharacterHealthSystem> _healthSystem;
    engine::Ref<engine::Object> _lookObject;
    engine::Ref<engine::LookAtConstraint> _lookConstrains;
    std::vector<engine::Ref<LevelCharacterPart>> _limbs;
    CharacterSettings _settings;
    int _team = -1;
    VisualState _currentVisualState = VisualState::None;
    std::shared_ptr<HitInformation> _lastHit;
    bool _wasActivate = false;
    engine::Ref<LevelEntity> _lookEntity;
    engine::Ref<CharacterSounds> _characterSounds;
    engine::RoutineHandle _deferredHide;
    engine::RoutineHandle _backToLight;
    bool _holdsBackToLight = false;
    bool _partCuted = false;
    engine::Ref<engine::Object> _equipPoint;
    engine::Ref<AnimationLayer> _defaultAnimation;
    double _immortalTimer = 0;
    bool _isJumping = false;
    // The health multiplier and the size apply once per character, not again at every press.
    bool _initFactorsApplied = false;
    bool _heavyCounted = false;
};
