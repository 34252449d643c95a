/*
 * Makes hits on a character visible and audible through sounds, attached effects, a bending bone
 * and a jittering scale. Each component subscribes in Start to an event of the character or of one
 * part, and its handler first checks whether the reaction should happen at all. The two impact
 * components share Volume, where a negative result means neither effect nor sound. The bend is a
 * pair of tweens, out and back, limited by a cooldown, while the scale jitter is one routine that
 * a new hit restarts.
 */
#include "game/characters/damage/CharacterHitImpact.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Utils.h"
#include "framework/managers/GameManager.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/effects/CharacterEffects.h"
#include "game/firstperson/LevelItemPlayer.h"

namespace {
// The distance between hit and dealer up to which the sound has full volume.
constexpr float NearOwner = 50;

// False for null, so a caller may use the pointer once this has passed.
bool Shown(const LevelItemCharacter* c) {
    return c && c->CurrentVisualState() == LevelItemCharacter::VisualState::Heavy && c->IsSeen;
}
}  // namespace

// The offset range widens with time: with intensity 0.3, halfway through, hi is 0.165 and lo is
// 0.055. For a positive intensity each axis only gets larger, never smaller than the original. The
// duration must be above zero, which the loop in Jitter ensures.
engine::Vec3 GrowingJitter(engine::Vec3 original, float intensity, float elapsed, float duration,
                           engine::Random& random) {
    float hi = engine::math::Lerp(intensity * 0.1f, intensity, std::clamp(elapsed / duration, 0.0f, 1.0f));
    float lo = hi / 3;
    return original + engine::Vec3(random.Range(lo, hi), random.Range(lo, hi), random.Range(lo, hi));
}

// ---------------------------------------------------------------- impact

void CharacterHitImpact::Describe(engine::Fields<CharacterHitImpact>& f) {
    f.Add("_audio", &CharacterHitImpact::_audio)
        .Add("_scale", &CharacterHitImpact::_scale)
        .Add("_extraOffset", &CharacterHitImpact::_extraOffset)
        .Add("_effect", &CharacterHitImpact::_effect)
        .Add("_hit", &CharacterHitImpact::_hit)
        .Add("_character", &CharacterHitImpact::_character);
}

void CharacterHitImpact::Start() {
    if (LevelItemCharacter* c = _character.Get()) c->OnHitEvent.Add(*this, &CharacterHitImpact::OnHitEvent);
}

// The character may be gone before this component, in which case there is nothing to unsubscribe
// from.
void CharacterHitImpact::OnDestroy() {
    if (LevelItemCharacter* c = _character.Get()) c->OnHitEvent.Remove(*this, &CharacterHitImpact::OnHitEvent);
}

// Falls off with distance: 100 from the dealer gives 0.5, and 50 or less gives 1. At full volume
// only a player's hit counts; for any other dealer that close the result is -1. The test for a
// distance above zero avoids a division by zero.
float CharacterHitImpact::Volume(const HitInformation& hit) {
    if (!hit.Owner) return -1;
    float d = glm::distance(hit.Place, hit.Owner->Position());
    float v = d > 0 ? std::min(1.0f, NearOwner / d) : 1.0f;
    if (v >= 1 && !dynamic_cast<LevelItemPlayer*>(hit.Owner.Get())) return -1;
    return v;
}

void CharacterHitImpact::PlaySound(float volume) {
    if (_audio.empty()) return;
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()))
        audio->PlayOneShot(Vexmor::Utils::RandomElement(_audio, GetWorld().Random()), volume);
}

void CharacterHitImpact::OnHitEvent(HitInformation& hit) {
    LevelItemCharacter* c = _character.Get();
    // The owner is tested here because its object becomes the parent of the effect below. Hits of
    // a type other than _hit are left alone.
    if (!hit.Owner || !Shown(c) || hit.Type != _hit) return;
    float v = Volume(hit);
    if (v < 0) return;
    // A missing effect does not stop the sound, which is played after this block either way.
    if (CharacterEffects* fx = c->Effects(); fx && !_effect.empty())
        if (LevelEffect* e = fx->GetEffect(_effect, 2, false)) {
            engine::Object& o = e->GetObject();
            // A zero direction cannot be normalized, so the effect then keeps the rotation it has.
            // Otherwise it faces back against the hit.
            if (glm::dot(hit.Direction, hit.Direction) > 1e-10f)
                o.SetRotation(engine::math::LookRotation(-glm::normalize(hit.Direction)));
            // Moves the effect back along the hit's path: with direction (0, 0, 1) and an offset
            // of 0.1, it sits 0.1 lower on z than the hit place.
            o.SetPosition(hit.Place - hit.Direction * _extraOffset);
            o.SetParent(&hit.Owner->GetObject(), true);
        }
    PlaySound(v);
}

// ---------------------------------------------------------------- one part, one effect at a time

void CharacterHitImpactKachokSpecial::Describe(engine::Fields<CharacterHitImpactKachokSpecial>& f) {
    f.Add("_part", &CharacterHitImpactKachokSpecial::_part);
}

// Listens to one part's damage rather than to the character's hit event, so hits on other parts
// cause nothing here.
void CharacterHitImpactKachokSpecial::Start() {
    if (LevelCharacterPart* p = _part.Get())
        p->OnTakeDamageEvent.Add(*this, &CharacterHitImpactKachokSpecial::OnPartHit);
}

void CharacterHitImpactKachokSpecial::OnDestroy() {
    if (LevelCharacterPart* p = _part.Get())
        p->OnTakeDamageEvent.Remove(*this, &CharacterHitImpactKachokSpecial::OnPartHit);
}

void CharacterHitImpactKachokSpecial::OnPartHit(HitInformation& hit) {
    LevelCharacterPart* part = _part.Get();
    LevelItemCharacter* c = _character.Get();
    if (!part || !hit.Owner || !Shown(c)) return;
    // While the last effect is still active, a new hit is dropped whole, sound included.
    if (LevelEffect* last = _lastEffect.Get(); last && last->GetObject().ActiveInHierarchy()) return;
    float v = Volume(hit);
    if (v < 0) return;
    if (CharacterEffects* fx = c->Effects(); fx && !_effect.empty()) {
        LevelEffect* e = fx->GetEffect(_effect, 3, false);
        // Cleared when no effect came back, so an old one cannot hold back the next hit.
        _lastEffect = e ? engine::Ref<LevelEffect>(*e) : engine::Ref<LevelEffect>();
        if (e) {
            engine::Object& o = e->GetObject();
            engine::Object* to = part->VisualTarget() ? part->VisualTarget() : &part->GetObject();
            // The parent has to be set before the local position, since zero then means the new
            // parent's origin. The effect's up axis is turned to the side opposite the part's
            // right.
            o.SetParent(to, true);
            o.SetLocalPosition(engine::Vec3(0));
            o.SetRotation(engine::math::FromToRotation(engine::math::Up, -part->GetObject().Right()));
        }
    }
    PlaySound(v);
}

// ---------------------------------------------------------------- bend

void CharacterHitPushEffect::Describe(engine::Fields<CharacterHitPushEffect>& f) {
    using P = CharacterHitPushEffect;
    f.Add("_bonesAllowed", &P::_bonesAllowed)
        .Add("_character", &P::_character)
        .Add("_targetPart", &P::_targetPart)
        .Add("_pushVector", &P::_pushVector)
        .Add("_bendPower", &P::_bendPower)
        .Add("_bendCooldown", &P::_bendCooldown)
        .Add("_bendTimeTo", &P::_bendTimeTo)
        .Add("_bendTimeBack", &P::_bendTimeBack);
}

void CharacterHitPushEffect::Start() {
    if (LevelItemCharacter* c = _character.Get())
        c->OnPartTakeDamageEvent.Add(*this, &CharacterHitPushEffect::OnPartTakeDamageEvent);
}

// Only hits on listed bones bend the target; an empty list means no bend at all.
void CharacterHitPushEffect::OnPartTakeDamageEvent(LevelCharacterPart& part, HitInformation& hit) {
    if (std::find(_bonesAllowed.begin(), _bonesAllowed.end(), part.Bone) != _bonesAllowed.end()) Push(hit);
}

void CharacterHitPushEffect::Push(const HitInformation& hit) {
    LevelItemCharacter* c = _character.Get();
    engine::Object* bone = _targetPart.Get();
    double now = GetWorld().Time().Time();
    // Hits during the cooldown are ignored instead of queued, and a dead or ragdolled character is
    // not bent.
    if (!c || !bone || c->IsDead || now <= _pushVisualCoolDown || c->IsRagDoll()) return;
    engine::Vec3 d = bone->InverseTransformDirection(hit.Direction);
    engine::Vec3 e = bone->LocalEulerAngles();
    // Stops a bend or return still running, so that two tweens do not write the same rotation.
    engine::tween::Kill(*bone);
    _pushVisualCoolDown = now + _bendCooldown;
    // The axes are crossed: the hit's local z turns the bone about y, and its local y turns it
    // about z. With _bendPower 20 and _pushVector (1, 1, 1), a hit along local z adds 20 to the y
    // angle, and one along local y takes 20 from the z angle.
    engine::Vec3 to(e.x - _bendPower * d.x * _pushVector.x, e.y + _bendPower * d.z * _pushVector.z,
                    e.z - _bendPower * d.y * _pushVector.y);
    engine::tween::RotateLocal(*bone, engine::math::Euler(to), _bendTimeTo)
        .SetDelay(0.01f)
        .SetUpdate(engine::TweenPhase::Late)
        .OnComplete([this] { BendBack(); });
}

void CharacterHitPushEffect::BendBack() {
    engine::Object* bone = _targetPart.Get();
    if (!bone) return;
    // The latest time for the return to end, fixed here so that the updates below can only shorten
    // what is left.
    double end = GetWorld().Time().Time() + _bendCooldown;
    auto& back = engine::tween::RotateLocal(*bone, engine::math::Euler(_initialRotation), _bendTimeBack);
    back.SetDelay(0.01f).SetUpdate(engine::TweenPhase::Late);
    // Held as a reference because the bone can disappear while the tween is running.
    engine::Ref<engine::Object> target(*bone);
    back.OnUpdate([this, &back, target, end] {
        if (!target) return;
        // The target follows the bone's current angles on each update, and the last value stored
        // is where the next return starts aiming. The remaining time is held at zero once end has
        // passed.
        _initialRotation = target->LocalEulerAngles();
        back.ChangeEndValue(engine::math::Euler(_initialRotation),
                            std::max(0.0f, static_cast<float>(end - GetWorld().Time().Time())));
    });
}

// ---------------------------------------------------------------- scale jitter

void CharacterHitPushScaleEffect::Describe(engine::Fields<CharacterHitPushScaleEffect>& f) {
    using S = CharacterHitPushScaleEffect;
    f.Add("_character", &S::_character)
        .Add("_targetPart", &S::_targetPart)
        .Add("_changeTransform", &S::_changeTransform)
        .Add("shakeIntensity", &S::shakeIntensity)
        .Add("shakeDuration", &S::shakeDuration)
        .Add("decreaseFactor", &S::decreaseFactor);
}

void CharacterHitPushScaleEffect::Start() {
    // Taken once, before any jitter, since every jitter is built on this scale and returns to it.
    if (engine::Object* o = _changeTransform.Get()) _originalScale = o->LocalScale();
    if (LevelCharacterPartSelfHealth* p = _targetPart.Get())
        p->OnTakeDamageEvent.Add(*this, &CharacterHitPushScaleEffect::OnHitEvent);
}

void CharacterHitPushScaleEffect::OnHitEvent(HitInformation& /*hit*/) {
    LevelItemCharacter* c = _character.Get();
    if (!c || c->IsDead || !Shown(c)) return;
    // Two routines at once would both write the scale. The new one begins by restoring the
    // original, because the old one may have stopped in mid-jitter.
    StopRoutine(_jitter);
    _jitter = StartRoutine(Jitter());
}

engine::Routine CharacterHitPushScaleEffect::Jitter() {
    if (!_targetPart.Get()) co_return;
    // Checked again after every wait, as the object may be destroyed between frames.
    engine::Ref<engine::Object> o = _changeTransform;
    if (!o) co_return;
    o->SetLocalScale(_originalScale);
    for (float elapsed = 0; elapsed < shakeDuration; elapsed += GetWorld().Time().DeltaTime()) {
        if (!o) co_return;
        o->SetLocalScale(GrowingJitter(_originalScale, shakeIntensity, elapsed, shakeDuration, GetWorld().Random()));
        co_await engine::WaitFrame();
    }
    // Here decreaseFactor is the length of the return. Time is added before the blend, so the last
    // step reaches a ratio of 1 and lands on the original scale. Each step blends from the current
    // scale, so the return is quicker than linear: in four equal steps the remaining offset falls
    // to 0.75, 0.375, about 0.09 and then 0.
    for (float t = 0; t < decreaseFactor;) {
        t += GetWorld().Time().DeltaTime();
        if (!o) co_return;
        o->SetLocalScale(
            engine::math::Lerp(o->LocalScale(), _originalScale, std::clamp(t / decreaseFactor, 0.0f, 1.0f)));
        co_await engine::WaitFrame();
    }
}
