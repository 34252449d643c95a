/*
 * Launches a loose body part with a push and a spin, places it, optionally tints it, and starts a
 * routine that destroys it after a fixed time.
 */
#include "game/characters/body/CharacterBodyPart.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace {
constexpr float RemoveSeconds = 5;
}

void CharacterBodyPart::Describe(engine::Fields<CharacterBodyPart>& f) {
    f.Add("_types", &CharacterBodyPart::_types)
        .Add("_rigid", &CharacterBodyPart::_rigid)
        .Add("_render", &CharacterBodyPart::_render);
}

void CharacterBodyPart::Init(engine::Vec3 pos, engine::Vec3 /*lookPos*/, engine::Vec3 pushPower) {
    if (engine::Rigidbody* r = _rigid.Get()) {
        r->AddForce(pushPower * 10.0f);
        // A draw of 50 or less reverses the spin, so parts pushed alike do not all tumble the same
        // way.
        float sign = GetWorld().Random().Range(0, 100) <= 50 ? -1.0f : 1.0f;
        r->AddTorque(pushPower * 10.0f * sign);
    }
    GetObject().SetPositionAndRotation(pos, engine::math::Euler(180, 180, 180));
    StartRoutine(RemoveLater());
}

// The push, placement and timed removal come from the other overload; without a renderer the
// colour is skipped.
void CharacterBodyPart::Init(engine::Vec3 pos, engine::Vec3 /*lookPos*/, engine::Vec3 pushPower, engine::Color color) {
    Init(pos, engine::Vec3(0), pushPower);
    if (engine::MeshRenderer* m = _render.Get()) m->GetMaterial().SetColor(engine::Material::ColorName, color);
}

engine::Routine CharacterBodyPart::RemoveLater() {
    co_await engine::WaitSeconds(RemoveSeconds);
    LateRemove();
}

// Destroys the whole object, not just this component.
void CharacterBodyPart::LateRemove() { GetWorld().Destroy(GetObject()); }
