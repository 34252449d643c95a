/*
 * Runs a character's attack from the decision to the blow. Attack checks that the character is
 * able to strike, then starts a clip on the range or melee layer and hands it a callback; the
 * damage or the shot happens in that callback, through Strike or Shot, and not in Attack itself.
 * Start must have found the layers first, since a missing one changes the path taken. Combat mode
 * is separate state, which a fall into the ragdoll ends. A second component listens on the
 * character's bus for the attack event and places an effect at its target.
 */
#include "game/characters/combat/CharacterCombat.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/animation/AnimationLayer.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/combat/CharacterAttackEvent.h"
#include "game/characters/damage/IWeaponDamageable.h"
#include "game/characters/effects/CharacterEffects.h"
#include "game/characters/effects/CharacterSounds.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/items/LevelItemEquip.h"

namespace {
// The default layer's state while in combat; SetCombat puts it back to 0 on leaving.
constexpr int CombatState = 99;

// Returns the first component that implements the interface, or null, which Strike has to skip.
FPC::IWeaponDamageable* DamageableOn(engine::Object& o) {
    for (int i = 0; i < o.ComponentCount(); ++i)
        if (auto* d = dynamic_cast<FPC::IWeaponDamageable*>(&o.ComponentAt(i))) return d;
    return nullptr;
}

std::string EntityText(FPC::IWeaponDamageable* target) {
    LevelEntity* e = target ? target->GetAttackEntity() : nullptr;
    return e ? e->GetObject().Name() : std::string();
}
}  // namespace

void CharacterCombat::Describe(engine::Fields<CharacterCombat>& f) {
    f.Add("_character", &CharacterCombat::_character)
        .Add("BattleStartTime", &CharacterCombat::BattleStartTime)
        .Add("IsCombat", &CharacterCombat::_isCombat);
    f.Action("SetCombat", &CharacterCombat::SetCombat);
    f.Action("PlayAbility", &CharacterCombat::PlayAbility);
}

void CharacterCombat::Start() {
    LevelItemCharacter* c = Character();
    if (!c) return;
    if (AnimationController* a = c->AnimatorController()) {
        _default = engine::Ref<AnimationLayer>(a->GetByName("Default"));
        _range = engine::Ref<AnimationLayer>(a->GetByName("Range"));
        _melee = engine::Ref<AnimationLayer>(a->GetByName("Melee"));
        _ability = engine::Ref<AnimationLayer>(a->GetByName("Ability"));
    }
    // The -1 for a missing layer is never compared with a clip, because IsAnimationReadyAttack
    // returns before that when the layer is null.
    _attackRangeNumber = _range.Get() ? _range->GetAnimationNumberByKey("AttackRange") : -1;
    _attackMeleeNumber = _melee.Get() ? _melee->GetAnimationNumberByKey("AttackMelee") : -1;
    SetRangeWeight(0);
    if (CharacterRagDoll* r = c->RagDoll()) r->OnChangeStateEvent.Add(*this, &CharacterCombat::OnRagDollState);
    if (CharacterMovement* m = c->Movement()) m->OnStartMoveEvent.Add(*this, &CharacterCombat::OnStartMove);
    c->OnEquipEvent.Add(*this, &CharacterCombat::OnEquip);
}

// The weight is set through the default layer, at the range layer's index, so both must exist.
void CharacterCombat::SetRangeWeight(float w) {
    AnimationLayer* range = _range.Get();
    AnimationLayer* def = _default.Get();
    if (range && def) def->SetLayerWeight(range->LayerIndex(), w);
}

void CharacterCombat::OnRagDollState(CharacterRagDoll::State state) {
    if (state == CharacterRagDoll::State::RagDoll) SetCombat(false);
}

// In combat with empty hands the weight is left as it was; the other cases set it to 0 or 1.
void CharacterCombat::OnStartMove() {
    LevelItemCharacter* c = Character();
    bool armed = c && c->Equip.Get();
    if (!_isCombat)
        SetRangeWeight(0);
    else if (armed)
        SetRangeWeight(1);
}

void CharacterCombat::OnEquip(LevelItemEquip* equip) { SetRangeWeight(equip ? 1.0f : 0.0f); }

void CharacterCombat::SetCombat(bool on) {
    LevelItemCharacter* c = Character();
    if (!c) return;
    // Only entering is refused while fallen. Leaving must stay possible, since OnRagDollState
    // calls this with false in that very state.
    if (on && c->RagDoll() && c->RagDoll()->CurrentState() == CharacterRagDoll::State::RagDoll) return;
    // The start time and the layer state change only on a real switch, so a repeated call with
    // true does not restart the battle clock. The look constraint and the event below run on every
    // accepted call, so listeners can hear the same value twice.
    if (on && !_isCombat) {
        BattleStartTime = static_cast<float>(GetWorld().Time().Time());
        if (AnimationLayer* d = _default.Get()) d->SetState(CombatState);
    } else if (!on && _isCombat) {
        if (AnimationLayer* d = _default.Get()) d->SetState(0);
    }
    _isCombat = on;
    c->SetLookConstrainsEnable(on && c->Equip.Get());
    OnSetCombatEvent(on);
}

// Tests direction only, not reach. A dot product above 0.3 allows about 72 degrees to either side
// of forward: a target straight ahead gives 1 and passes, one exactly sideways gives 0 and fails.
// Coinciding positions have no direction and would divide by zero, so they count as no.
bool CharacterCombat::IsCanAttack(const LevelEntity& target) const {
    LevelItemCharacter* c = Character();
    if (!c) return false;
    engine::Vec3 d = target.Position() - c->Position();
    float len = glm::length(d);
    if (len < 1e-5f) return false;
    return glm::dot(c->GetObject().Forward(), d / len) > 0.3f;
}

bool CharacterCombat::IsAnimationReadyAttack() const {
    LevelItemCharacter* c = Character();
    bool gun = c && dynamic_cast<FPC::LevelGun*>(c->Equip.Get());
    AnimationLayer* layer = gun ? _range.Get() : _melee.Get();
    int number = gun ? _attackRangeNumber : _attackMeleeNumber;
    if (!layer) return true;
    // The attack clip blocks a new attack only until its event has fired; after that its tail may
    // be cut short.
    return !layer->IsCurrentAnimationNumber(number) || layer->IsEventFired();
}

void CharacterCombat::PlayAbility(const std::string& key) {
    if (AnimationLayer* a = _ability.Get()) a->Play(key, nullptr);
}

// The look direction is flattened so that the box stays at the height of the character's centre.
// With a level look of length 1, a Range of 1, a minimum distance of 0.5 and a size factor of 2,
// the box centre lies 3 units ahead.
engine::Vec3 CharacterCombat::GetDirOffset() const {
    LevelItemCharacter* c = Character();
    if (!c) return GetObject().Position();
    engine::Vec3 centre = c->CenterPosition();
    engine::Vec3 look = c->Movement() ? c->Movement()->LookingDirection : c->GetObject().Forward();
    look.y = 0;
    return centre + look * (c->Settings().AttackMelee.Range + c->GetMinAttackDistance()) * c->GetSizeDif();
}

engine::Vec3 CharacterCombat::GetSize() const {
    LevelItemCharacter* c = Character();
    return c ? c->Settings().AttackMelee.Size * c->GetSizeDif() : engine::Vec3(1);
}

void CharacterCombat::Attack(FPC::IWeaponDamageable* target) {
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->Log("Attack " + EntityText(target));
    if (!target) return;
    // A character with a ragdoll component must be Animated, so Static refuses as well; one
    // without the component passes.
    if (c->RagDoll() && c->RagDoll()->CurrentState() != CharacterRagDoll::State::Animated) {
        c->Log("Attack 1" + EntityText(target));
        return;
    }
    LevelItemEquip* equip = c->Equip.Get();
    if (equip && !equip->IsReady()) {
        c->Log("Attack 2" + EntityText(target));
        return;
    }
    if (!IsAnimationReadyAttack()) {
        c->Log("Attack 3" + EntityText(target));
        return;
    }
    CharacterMovement* movement = c->Movement();
    // A standing character loses any leftover drift before it strikes, while a moving one keeps
    // its velocity.
    if (!(movement && movement->IsMoving()))
        if (engine::Rigidbody* own = c->Rigid.Get(); own && !own->IsKinematic()) own->SetVelocity(engine::Vec3(0));
    engine::Vec3 forward = c->GetObject().Forward();
    if (equip && _range.Get()) SetRangeWeight(1);
    c->Log("Attack 55" + EntityText(target));
    // The callback runs later, when the target may be gone, so it holds a reference that can be
    // tested then instead of the raw target pointer.
    engine::Ref<engine::Object> victim;
    if (LevelEntity* e = target->GetEntity()) victim = engine::Ref<engine::Object>(e->GetObject());
    auto* gun = dynamic_cast<FPC::LevelGun*>(equip);
    // A gun without a range layer falls through to the melee strike.
    if (AnimationLayer* range = _range.Get(); gun && range) {
        c->Log("Attack 66" + EntityText(target));
        // The shot leaves at 0.8 of the gun's cool-down into the clip, so that the next one is ready in time.
        range->SetEventTimeFor("AttackRange", 0.8f * gun->TimeBetweenShots());
        gun->TryFire();
        c->Log("Try at");
        range->Play("AttackRange", [this, forward, victim](bool finished) { Shot(finished, forward, victim); });
        return;
    }
    AnimationLayer* melee = _melee.Get();
    if (!melee) {
        engine::Log::Info("No animation controllers");
        return;
    }
    // Taken by reference, so that whatever m.Attack changes stays in the character's own settings
    // and counts at the next IsCanAttack.
    LevelItemCharacterMelee& m = c->Settings().AttackMelee;
    double now = GetWorld().Time().Time();
    // Asked before the movement is stopped, so that a strike refused here does not interrupt a
    // walk.
    if (!m.IsCanAttack(now)) return;
    if (movement) movement->Stop();
    m.Attack(now, GetWorld().Random().Range(-1.0f, 1.0f));
    melee->Play("AttackMelee", [this, forward, victim](bool finished) {
        if (!finished) {
            engine::Log::Info("cant play");
            return;
        }
        LevelItemCharacter* self = Character();
        if (!self) return;
        if (CharacterSounds* s = self->Sounds()) s->PlayMeleeHit();
        LevelCharacterAttackEvent attack;
        attack.Target = victim;
        // Told before Strike searches the box and with the target chosen at the start, so
        // listeners hear of it even when the box holds nobody.
        self->FireEvent(attack);
        Strike(true, forward);
    });
}

void CharacterCombat::Shot(bool finished, engine::Vec3 forward, const engine::Ref<engine::Object>& victim) {
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->Log(std::string("Res") + (finished ? "True" : "False"));
    if (!finished) return;
    LevelItemEquip* equip = c->Equip.Get();
    c->Log("DO" + (equip ? equip->GetObject().Name() : std::string()));
    LevelCharacterAttackEvent attack;
    attack.Target = victim;
    c->FireEvent(attack);
    // Looked up again because the item in hand may have changed while the clip played. The event
    // has already gone out, so losing the gun or the target here stops only the bullet.
    auto* gun = dynamic_cast<FPC::LevelGun*>(c->Equip.Get());
    engine::Object* target = victim.Get();
    if (!gun || !target) return;
    // A target that faces the shooter gets the tight spread; others mostly the wide one.
    auto& random = GetWorld().Random();
    float a = 0.15f, b = 0.15f;
    // The value is 1 when the two face each other and falls below 0.5 once the target is turned
    // more than 60 degrees away. Then about one roll in ten gives the narrower pair. The offset is
    // halved below, so the wide pair, 0.3 and 0.6, ends as at most 0.15 in x and y and 0.3 in z.
    if (-glm::dot(forward, target->Forward()) < 0.5f) {
        bool tight = random.Range(0, 100) > 90;
        a = tight ? 0.15f : 0.3f;
        b = tight ? 0.3f : 0.6f;
    }
    float x = random.Range(-a, a);
    float y = random.Range(-a, a);
    float z = random.Range(-b, b);
    gun->SetTarget(target->GetComponent<LevelEntity>(), engine::Vec3(x, y, z) * 0.5f);
    gun->Fire(true);
    c->Log("FIre");
}

void CharacterCombat::Strike(bool /*finished*/, engine::Vec3 /*forward*/) {
    LevelItemCharacter* c = Character();
    if (!c) return;
    auto found = engine::PhysicsSystem::Of(GetWorld()).OverlapBox(GetDirOffset(), GetSize());
    std::vector<FPC::IWeaponDamageable*> list;
    list.reserve(found.size());
    for (engine::Collider* col : found) list.push_back(DamageableOn(col->GetObject()));
    const LevelItemCharacterMelee& m = c->Settings().AttackMelee;
    HitInformation hit;
    hit.Direction = c->Movement() ? c->Movement()->LookingDirection : c->GetObject().Forward();
    hit.Damage = m.Damage;
    hit.Owner = c;
    hit.Place = c->Position();
    hit.Type = HitInformation::HitType::HandStrike;
    // One character can have several colliders in the box; remembering the owners keeps a strike
    // from damaging it once for each.
    std::vector<engine::Object*> owners;
    auto& random = GetWorld().Random();
    // Entries are drawn at random and removed, so without Aoe the single victim is a random one of
    // those in the box, not the nearest. Removing rejected entries too, such as nulls, the
    // attacker's own parts and owners already hit, is what ends the loop.
    while (!list.empty()) {
        size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(list.size())));
        FPC::IWeaponDamageable* d = list[k];
        engine::Object* owner = d ? d->GetOwner() : nullptr;
        if (d && owner != &c->GetObject() && std::find(owners.begin(), owners.end(), owner) == owners.end()) {
            owners.push_back(owner);
            d->Damage(hit);
            // PushChance is a percentage: 30 lets the rolls 0 to 29 through, and 0 never pushes.
            // With Push at 4 and a direction of (1, 0, 0) the victim gets (4, 2, 0).
            if (random.Range(0, 100) < m.PushChance) d->Push(hit.Direction * m.Push + engine::math::Up * m.Push * 0.5f);
            if (!m.Aoe) return;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void CharacterAttackEffect::Describe(engine::Fields<CharacterAttackEffect>& f) {
    f.Add("_offset", &CharacterAttackEffect::_offset)
        .Add("_character", &CharacterAttackEffect::_character)
        .Add("_effect", &CharacterAttackEffect::_effect);
}

void CharacterAttackEffect::Start() {
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    c->SubscribeEvent(Vexmor::EventHandler<LevelCharacterAttackEvent>([this](LevelCharacterAttackEvent& e) {
        LevelItemCharacter* self = _character.Get();
        CharacterEffects* fx = self ? self->Effects() : nullptr;
        engine::Object* target = e.Target.Get();
        LevelEffect* effect = fx && !_effect.empty() ? fx->GetEffect(_effect, 2, false) : nullptr;
        if (!target || !effect) return;
        // The offset is in the target's own space, so the effect keeps its side of the target
        // however that is turned.
        engine::Vec3 at = target->TransformPoint(_offset);
        effect->GetObject().SetPosition(at);
        engine::Vec3 d = target->Position() - at;
        // Turns the effect to look back at the target's origin. A zero offset leaves no direction
        // to normalise, so the rotation is then left alone.
        if (glm::dot(d, d) > 1e-10f) effect->GetObject().SetRotation(engine::math::LookRotation(glm::normalize(d)));
    }));
}
