/*
 * Runs a slow burning death that ends in an explosion. OnHitEvent lights the fire once and starts
 * ShakeCor; Update then takes health at intervals until the character is dead and clears the fire
 * away. Explosion is reached from OnDeadEvent or, if IsShowed is still false by then, from Update.
 * A character killed before it caught fire goes straight through OnDeadEvent.
 */
#include "game/characters/deaths/CharacterDeathKachok.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/ExplosionShakeCameras.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/damage/Blast.h"
#include "game/characters/damage/CharacterHitImpact.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/effects/CharacterEffects.h"
#include "game/characters/effects/CharacterSounds.h"
#include "game/characters/face/CharacterEye.h"

namespace {
// Compared with the share of total health left: 0.61 does not light the fire, 0.59 does.
constexpr float FireAt = 0.6f;
constexpr float BlastRadius = 10;
constexpr int BlastDamage = 20;
constexpr float ItemPush = 1000;
constexpr float DebrisSpeed = 10;
constexpr float DebrisSeconds = 2;
// Matches the longest fade in Explosion: a wait of up to 4 seconds plus the 1 second FadeDecal
// takes.
constexpr float DecalSeconds = 5;
}  // namespace

void CharacterDeathKachok::Describe(engine::Fields<CharacterDeathKachok>& f) {
    using K = CharacterDeathKachok;
    f.Add("_body", &K::_body)
        .Add("_pices", &K::_pices)
        .Add("_eye", &K::_eye)
        .Add("_fireEffect", &K::_fireEffect)
        .Add("_explosionEffect", &K::_explosionEffect)
        .Add("shakeIntensity", &K::shakeIntensity)
        .Add("shakeDuration", &K::shakeDuration)
        .Add("decreaseFactor", &K::decreaseFactor)
        .Add("InFire", &K::_inFire);
    f.Action("Explosion", &K::Explosion);
}

void CharacterDeathKachok::Start() {
    CharacterDeath::Start();
    // Taken before the shaking starts, since ShakeCor jitters around this scale and finally
    // restores it. Without a body it stays at 1.
    if (engine::Object* b = _body.Get()) _originalScaleBody = b->LocalScale();
}

void CharacterDeathKachok::OnHitEvent(HitInformation& /*hit*/) {
    LevelItemCharacter* c = Character();
    // Setting _inFire below makes this a one-time event; later hits return here.
    if (!c || _inFire || IsShowed || c->TotalHealthPercent() > FireAt) return;
    _inFire = true;
    if (CharacterRagDoll* r = c->RagDoll()) r->Drop(true);
    c->AddStatus(LevelItemCharacter::Status::Stun);
    StartRoutine(ShakeCor());
    for (auto& e : _eye)
        if (CharacterEye* eye = e.Get()) eye->ExplodeEye();
    // A time of -1 starts no return timer, so the fire burns until Update removes it through
    // _fire. Forcing it makes it appear on an unseen character too.
    if (CharacterEffects* fx = c->Effects(); fx && !_fireEffect.empty())
        if (LevelEffect* fire = fx->GetEffect(_fireEffect, -1, true)) {
            _fire = engine::Ref<LevelEffect>(*fire);
            fire->GetObject().SetPosition(c->CenterPosition());
            if (LevelCharacterPart* body = c->Body.Get()) fire->GetObject().SetParent(&body->GetObject(), true);
        }
    // The first burn tick waits a second after ignition.
    _damageTimeCounter = GetWorld().Time().Time() + 1;
}

// Does nothing until the fire is lit. While the character lives it deals the burn ticks; on the
// first frame that finds it dead it cleans up once, guarded by _executed.
void CharacterDeathKachok::Update() {
    LevelItemCharacter* c = Character();
    if (!c || !_inFire || _executed) return;
    double now = GetWorld().Time().Time();
    if (!c->IsDead) {
        if (now <= _damageTimeCounter) return;
        // Counted from now, not from the missed deadline: a tick due at 12.0 but run at 12.3 puts
        // the next one after 13.3, so a slow frame brings no burst of ticks.
        _damageTimeCounter = now + 1;
        c->TakeDamagePercent(0.01f, HitInformation::HitType::None);
        if (c->TotalHealthPercent() <= 0) c->Death();
        return;
    }
    _executed = true;
    if (LevelEffect* fire = _fire.Get()) GetWorld().Destroy(fire->GetObject());
    _fire = {};
    // OnDeadEvent may have exploded already and set IsShowed; this covers a death where it has
    // not.
    if (!IsShowed) Explosion();
}

void CharacterDeathKachok::OnDeadEvent() {
    if (IsShowed) return;
    Explosion();
    IsShowed = true;
}

// Jitters the body's scale with growing strength for shakeDuration, then eases it back. The
// reference is tested again after each wait because the body may be destroyed while the routine
// sleeps.
engine::Routine CharacterDeathKachok::ShakeCor() {
    co_await engine::WaitFrame();
    engine::Ref<engine::Object> body = _body;
    if (!body) co_return;
    body->SetLocalScale(_originalScaleBody);
    auto& random = GetWorld().Random();
    for (float elapsed = 0; elapsed < shakeDuration; elapsed += GetWorld().Time().DeltaTime()) {
        if (!body) co_return;
        body->SetLocalScale(GrowingJitter(_originalScaleBody, shakeIntensity, elapsed, shakeDuration, random));
        co_await engine::WaitFrame();
    }
    for (;;) {
        if (!body) co_return;
        engine::Vec3 s = body->LocalScale();
        engine::Vec3 d = s - _originalScaleBody;
        // The squared distance is compared, so the limit is 0.00001 in length; the exact scale is
        // then written to end the easing cleanly.
        if (glm::dot(d, d) < 1e-10f) {
            body->SetLocalScale(_originalScaleBody);
            co_return;
        }
        // With a factor of 30, a 0.016 s frame covers 0.48 of the remaining offset; the clamp
        // stops a frame longer than 1/30 s from overshooting.
        body->SetLocalScale(engine::math::Lerp(s, _originalScaleBody,
                                               std::clamp(GetWorld().Time().DeltaTime() * decreaseFactor, 0.0f, 1.0f)));
        co_await engine::WaitFrame();
    }
}

// Hides the character first, then leaves effects, decal and debris in its place, and deals the
// blast last. It has no guard of its own against a second call, so callers test IsShowed.
void CharacterDeathKachok::Explosion() {
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->Show(false, true);
    if (CharacterSounds* s = c->Sounds()) s->PlayExplosion();
    auto& random = GetWorld().Random();
    if (CharacterEffects* fx = c->Effects()) {
        if (!_explosionEffect.empty())
            if (LevelEffect* blast = fx->GetEffect(_explosionEffect, 2, true))
                blast->GetObject().SetPosition(c->Body.Get() ? c->Body->GetObject().Position() : c->CenterPosition());
        if (LevelEffect* decal = fx->GetEffect("KachokDecal", DecalSeconds, true)) {
            decal->GetObject().SetPositionAndRotation(
                c->CenterPosition(), engine::math::Euler(0, static_cast<float>(random.Range(0, 360)), 0));
            // The pooled decal takes the character's scale, never the product of every user's.
            fx->FadeDecal(*decal, static_cast<float>(random.Range(6, 9)), c->Settings().BloodColor,
                          c->GetObject().LocalScale().x, static_cast<float>(random.Range(2, 4)));
        }
    }
    if (engine::Object* pieces = _pices.Get()) {
        pieces->SetActive(true);
        std::vector<engine::Object*> children;
        children.reserve(static_cast<size_t>(pieces->ChildCount()));
        // The children are gathered before being detached, because detaching shortens the child
        // list: looping over three by index while detaching would skip the second.
        for (int i = 0; i < pieces->ChildCount(); ++i) children.push_back(&pieces->Child(i));
        for (engine::Object* piece : children) {
            piece->SetParent(nullptr, true);
            if (auto* r = piece->GetComponent<engine::Rigidbody>()) {
                engine::Vec2 v = random.InsideUnitCircle(), s = random.InsideUnitCircle();
                // Adding 1 to v.y keeps the vertical speed between 0 and 20, so debris starts
                // level or rising, while the sideways speed lies between -10 and 10. Zero depth
                // keeps it in the play plane.
                r->SetVelocity({DebrisSpeed * v.x, DebrisSpeed * (v.y + 1), 0});
                r->SetAngularVelocity(glm::degrees(engine::Vec3(30 * s.x, 30 * s.y, 0)));
            }
            // Pieces without a rigidbody are removed after the same delay.
            GetWorld().Destroy(*piece, DebrisSeconds);
        }
    }
    // Its own body goes up in the blast; the others are thrown down and hurt, each once.
    Blast blast(c->GetObject(), BlastRadius, BlastDamage, ItemPush, c);
    blast.OncePerBody = true;
    blast.KnocksDown = true;
    blast.Explode(GetWorld());
    Vexmor::ExplosionShakeCameras::Shake(GetWorld(), c->Position(), BlastRadius);
}
