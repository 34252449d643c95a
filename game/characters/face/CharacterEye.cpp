/*
 * Drives one eye each frame: timed blinks, and a pupil that squints, glances about or turns to the
 * AI's target. LateUpdate chooses between these and does nothing unless the eye holds a slot,
 * which is requested on enabling and released on disabling. Blinks and new glances are passed to
 * the paired eye, so either eye's timer moves both. The goal rotation _target is shared by the
 * modes: glancing applies it as a local rotation, following as a world one.
 */
#include "game/characters/face/CharacterEye.h"

#include <algorithm>

#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/CharacterBudgets.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterBodyPart.h"
#include "game/characters/deaths/CharacterBottle.h"
#include "game/characters/face/CharacterFace.h"

namespace {
// The widest pitch and yaw of a glance, to either side of the resting rotation.
constexpr float GlanceDegrees = 40;
constexpr float SquintDegrees = 45;
constexpr float SquintScale = 0.22f;
}  // namespace

void CharacterEye::Describe(engine::Fields<CharacterEye>& f) {
    using E = CharacterEye;
    f.Add("_blinkMaterial", &E::_blinkMaterial)
        .Add("_character", &E::_character)
        .Add("_eyePart", &E::_eyePart)
        .Add("_bottle", &E::_bottle)
        .Add("_otherEye", &E::_otherEye)
        .Add("_eyeMesh", &E::_eyeMesh)
        .Add("_transform", &E::_transform)
        .Add("_characterAi", &E::_characterAi)
        .Add("_randomRotateCooldown", &E::_randomRotateCooldown)
        .Add("_blinkCoolDown", &E::_blinkCoolDown)
        .Add("_blinkCloseTime", &E::_blinkCloseTime);
    f.Action("Blink", &E::Blink);
    f.Action("ExplodeEye", &E::ExplodeEye);
}

// Records the pupil's resting rotation, the base for glances and the squint, and the material that
// counts as open. Without a blink material name the shut one is left unset.
void CharacterEye::Awake() {
    if (engine::Object* pupil = _transform.Get()) _startRotation = pupil->LocalRotation();
    if (engine::MeshRenderer* m = _eyeMesh.Get()) _blink.open = m->SharedMaterial();
    if (auto* render = GetWorld().GetSystem<engine::RenderSystem>(); render && !_blinkMaterial.empty())
        _blink.shut = render->Content(GetWorld()).SharedMaterial(_blinkMaterial);
}

// An eye disabled while shut starts open again.
void CharacterEye::OnEnable() {
    _blink.Show(_eyeMesh.Get(), false);
    _blink.count = 0;
    CharacterBudgets::Of(GetWorld()).eyes.Take(*this);
}

void CharacterEye::OnDisable() { CharacterBudgets::Of(GetWorld()).eyes.Release(*this); }

bool CharacterEye::IsCanShow() const { return CharacterBudgets::Of(GetWorld()).eyes.Holds(*this); }

void CharacterEye::Blink() {
    float now = static_cast<float>(GetWorld().Time().Time());
    LevelItemCharacter* c = _character.Get();
    CharacterCombat* combat = c ? c->Combat() : nullptr;
    // Combat doubles the pause: with _blinkCoolDown at 2, Close gets 2 to 3 seconds normally and 4
    // to 5 in combat.
    float cool = combat && combat->IsCombat() ? _blinkCoolDown * 2 : _blinkCoolDown;
    _blink.Close(_eyeMesh.Get(), now, cool + GetWorld().Random(RandomStream).Range(0.0f, 1.0f), _blinkCloseTime);
}

void CharacterEye::Look(engine::Vec3 direction) {
    // The test is on the squared length, so directions shorter than 1e-5 are ignored; normalizing
    // a zero vector would give no valid rotation.
    if (glm::dot(direction, direction) > 1e-10f) _target = engine::math::LookRotation(glm::normalize(direction));
}

// Restarting the timer keeps this eye from drawing a glance of its own right after the one its
// pair has handed over.
void CharacterEye::SetRandomRotation(engine::Quat rotation) {
    _target = rotation;
    _randomRotateCooldownTimer = static_cast<float>(GetWorld().Time().Time()) + _randomRotateCooldown;
}

void CharacterEye::Glance(float now) {
    engine::Object* pupil = _transform.Get();
    if (!pupil) return;
    if (now > _randomRotateCooldownTimer) {
        _randomRotateCooldownTimer = now + _randomRotateCooldown;
        engine::Random& r = GetWorld().Random(RandomStream);
        float pitch = r.Range(-GlanceDegrees, GlanceDegrees);
        float yaw = r.Range(-GlanceDegrees, GlanceDegrees);
        // Multiplying on the right applies pitch and yaw within the resting rotation's own frame.
        _target = _startRotation * engine::math::Euler(pitch, yaw, 0);
        // A pair looks the same way.
        if (CharacterEye* other = _otherEye.Get()) other->SetRandomRotation(_target);
    }
    // Covers a share of the remaining way: a tenth in a frame of 0.02 s, so the movement slows as
    // it nears the goal.
    pupil->SetLocalRotation(engine::math::Lerp(pupil->LocalRotation(), _target, 5 * GetWorld().Time().DeltaTime()));
}

void CharacterEye::LateUpdate() {
    if (!IsCanShow()) return;
    LevelItemCharacter* c = _character.Get();
    if (c && c->IsDead) {
        GetObject().SetActive(false);
        return;
    }
    float now = static_cast<float>(GetWorld().Time().Time());
    // True on each frame after the closing time, not just on the first, so the count falls by one
    // a frame until it reaches zero.
    if (_blink.openAfter < now) {
        _blink.Show(_eyeMesh.Get(), false);
        if (_blink.count > 0) --_blink.count;
    }
    if (_blink.nextBlink < now) {
        Blink();
        // The pair is closed in the same frame, and its own Blink call draws its own random pause.
        if (CharacterEye* other = _otherEye.Get()) other->Blink();
    }
    engine::Object* pupil = _transform.Get();
    CharacterAi* ai = _characterAi.Get();
    LevelEntity* target = ai ? ai->Target() : nullptr;
    if (!target) {
        CharacterBottle* bottle = _bottle.Get();
        // The squint replaces glancing once the shake is full. The side comes from the pupil's x
        // in the character's space: above 0 it turns by 45 degrees, otherwise by -45, so eyes on
        // opposite sides turn opposite ways.
        if (bottle && bottle->ShakePercent >= 1 && pupil && c) {
            engine::Vec3 local = c->GetObject().InverseTransformPoint(pupil->Position());
            float yaw = local.x > 0 ? SquintDegrees : -SquintDegrees;
            pupil->SetRotation(engine::math::Euler(0, yaw, 0) * _startRotation);
            pupil->SetLocalScale(engine::Vec3(SquintScale));
            return;
        }
        Glance(now);
        return;
    }
    if (!pupil) return;
    engine::Vec3 to = target->CenterPosition() - pupil->Position();
    float len = glm::length(to);
    engine::Vec3 d = len > 1e-5f ? to / len : engine::Vec3(0);
    Dir = d;
    // A dot product of -0.3 is about 107 degrees from the looking direction. A target further
    // behind, or one at the pupil's own position, leaves the pupil on the last rotation that was
    // accepted.
    if (glm::dot(d, c->CurrentLookingDirection()) >= -0.3f && len > 1e-5f)
        _target = _lastTargetRotation = engine::math::LookRotation(d);
    else
        _target = _lastTargetRotation;
    // The dot product with the identity is just w, so a goal that is almost the identity leaves
    // the pupil as it is.
    if (std::abs(glm::dot(_target, engine::Quat(1, 0, 0, 0))) > 0.999999f) return;
    // _lastTargetRotation starts as all zeros, which is no rotation; until a target has been
    // accepted, the identity takes its place before the blend.
    if (_target.w + _target.x + _target.y + _target.z == 0) _target = engine::Quat(1, 0, 0, 0);
    // Ten times as quick as a glance: a frame of 0.02 s gives a factor of 1 and reaches the goal
    // at once, one of 0.01 s goes half the way.
    pupil->SetRotation(engine::math::Lerp(pupil->Rotation(), _target, 50 * GetWorld().Time().DeltaTime()));
}

// With no piece named, or none created, the eye is still hidden.
void CharacterEye::ExplodeEye() {
    LevelItemCharacter* c = _character.Get();
    if (!_eyePart.empty())
        if (engine::Object* piece =
                GetWorld().Instantiate(_eyePart, c && c->Master() ? c->Master()->LevelField() : nullptr)) {
            // The piece is not created under the character, so the character's scale is multiplied
            // in by hand: a piece of 0.5 on a character of 1.2 becomes 0.6. The push below draws
            // from the world's default random stream, not from the eyes' own.
            float s = c ? c->GetObject().LocalScale().x : 1.0f;
            piece->SetLocalScale(piece->LocalScale() * s);
            if (auto* part = piece->GetComponent<CharacterBodyPart>())
                part->Init(GetObject().Position(), GetObject().Forward(),
                           GetWorld().Random().InsideUnitSphere() * 100.0f);
        }
    GetObject().SetActive(false);
    // The pupil is a separate reference that need not sit below this object, so it is hidden by
    // itself.
    if (engine::Object* pupil = _transform.Get()) pupil->SetActive(false);
}
