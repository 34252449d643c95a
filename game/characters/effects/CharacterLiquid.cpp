/*
 * Makes the liquid in a body slosh and sets how high it stands. Refresh compares position and
 * rotation with the previous call, turns the motion into a decaying wobble and sends that to the
 * material. UpdatePos then moves the fill towards its target, UpdatePosL turns it into a world
 * height and WriteSurface passes it on as a share of the bounds. The work is done while the
 * component holds a place in the shared liquids budget, asked for on enable and given up on
 * disable.
 */
#include "game/characters/effects/CharacterLiquid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/CharacterBudgets.h"

namespace {
// A fill rising from 0 to 0.5 takes about 2.25 s, as it stops once within 0.05 of the target.
constexpr float SurfaceSpeed = 0.2f;
constexpr float SurfaceDeadBand = 0.05f;
}  // namespace

void CharacterLiquid::Describe(engine::Fields<CharacterLiquid>& f) {
    using L = CharacterLiquid;
    f.Add("updateMode", &L::updateMode)
        .Add("MaxWobble", &L::MaxWobble)
        .Add("WobbleSpeedMove", &L::WobbleSpeedMove)
        .Add("fillAmount", &L::fillAmount)
        .Add("Recovery", &L::Recovery)
        .Add("Thickness", &L::Thickness)
        .Add("CompensateShapeAmount", &L::CompensateShapeAmount)
        .Add("FillMin", &L::FillMin)
        .Add("FillAmountMax", &L::FillAmountMax)
        .Add("rend", &L::rend)
        .Add("_autoRefresh", &L::_autoRefresh);
}

void CharacterLiquid::Awake() { GetMeshAndRend(); }

// Starting at the target fill avoids a visible rise, and recording the pose keeps the first
// Refresh from reading the distance to the origin as speed.
void CharacterLiquid::Start() {
    fillCurrent = fillAmount;
    lastPos = GetObject().Position();
    lastRot = GetObject().Rotation();
}

void CharacterLiquid::GetMeshAndRend() {
    if (!rend) rend = engine::Ref<engine::MeshRenderer>(GetObject().GetComponent<engine::MeshRenderer>());
}

void CharacterLiquid::OnEnable() { CharacterBudgets::Of(GetWorld()).liquids.Take(*this); }

void CharacterLiquid::OnDisable() { CharacterBudgets::Of(GetWorld()).liquids.Release(*this); }

bool CharacterLiquid::IsCanShow() const { return CharacterBudgets::Of(GetWorld()).liquids.Holds(*this); }

// The scale is reversed, as a larger fillAmount means a lower surface: between 0.4 and 0.6, a
// percent of 0.75 gives 0.45, and a full 1 gives FillMin. Values outside 0 to 1 are clamped.
void CharacterLiquid::SetFillPercent(float percent, bool instant) {
    fillAmount = FillMin + engine::math::Clamp01(1 - percent) * (FillAmountMax - FillMin);
    if (!instant) return;
    fillCurrent = fillAmount;
    // A step of 1 makes the shape compensation jump to its target instead of easing there.
    UpdatePosL(1);
}

void CharacterLiquid::Update() {
    if (_autoRefresh) Refresh();
}

// Gives radians per second from the turn between two rotations. A quarter turn about y in 0.5 s
// has w and y of 0.707 and a half angle of 0.785, so the gain is 4.44 and the result 3.14. A
// negative w flips the sign to take the shorter way round.
engine::Vec3 CharacterLiquid::GetAngularVelocity(engine::Quat previous, engine::Quat current, float frameTime) {
    engine::Quat q = current * glm::inverse(previous);
    // Turns under about 3.6 degrees count as none, which also keeps the sine below from nearing
    // zero.
    if (std::abs(q.w) > 1023.5f / 1024.0f) return engine::Vec3(0);
    float a = std::acos(std::abs(q.w));
    float gain = a * (q.w < 0 ? -2.0f : 2.0f) / (std::sin(a) * frameTime);
    engine::Vec3 v = engine::Vec3(q.x, q.y, q.z) * gain;
    // A frame time of 0 makes the gain infinite, and this turns the result back into zero.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : engine::Vec3(0);
}

void CharacterLiquid::Refresh() {
    if (!IsCanShow() || !_isEnable || !GetObject().ActiveInHierarchy()) return;
    const auto& clock = GetWorld().Time();
    float dt = updateMode == UpdateMode::Normal ? clock.DeltaTime() : clock.UnscaledDeltaTime();
    time += dt;
    engine::Vec3 position = GetObject().Position();
    engine::Quat rotation = GetObject().Rotation();
    if (dt != 0) {
        pulse = 2 * engine::math::Pi * WobbleSpeedMove;
        wobbleAmountToAddX = engine::math::Lerp(wobbleAmountToAddX, 0.0f, engine::math::Clamp01(dt * Recovery));
        wobbleAmountToAddZ = engine::math::Lerp(wobbleAmountToAddZ, 0.0f, engine::math::Clamp01(dt * Recovery));
        // Uses the speeds from the previous call, as the new ones are worked out below. Thickness
        // sets the slowest response and must not exceed 10, because std::clamp needs its low bound
        // below its high one.
        float stir = std::clamp(glm::length(velocity) + glm::length(angularVelocity), Thickness, 10.0f);
        sinewave = engine::math::Lerp(sinewave, std::sin(pulse * time), engine::math::Clamp01(dt * stir));
        wobbleAmountX = wobbleAmountToAddX * sinewave;
        wobbleAmountZ = wobbleAmountToAddZ * sinewave;
        // Points against the motion: moving from x 1.0 to 1.1 in 0.02 s gives -5, so the liquid
        // lags behind.
        velocity = (lastPos - position) / dt;
        angularVelocity = GetAngularVelocity(lastRot, rotation, clock.DeltaTime());
        // One call adds at most MaxWobble to either side, but calls add up until Recovery drains
        // them. MaxWobble must not be negative, or the clamp bounds would cross.
        wobbleAmountToAddX +=
            std::clamp((velocity.x + 0.2f * velocity.y + angularVelocity.z + angularVelocity.y) * MaxWobble, -MaxWobble,
                       MaxWobble);
        wobbleAmountToAddZ +=
            std::clamp((velocity.z + 0.2f * velocity.y + angularVelocity.x + angularVelocity.y) * MaxWobble, -MaxWobble,
                       MaxWobble);
    }
    if (engine::MeshRenderer* r = rend.Get())
        r->GetMaterial().SetVector(engine::Material::WobbleName, engine::Vec4{wobbleAmountX, wobbleAmountZ, 0, 0});
    UpdatePos(dt);
    lastPos = position;
    lastRot = rotation;
}

void CharacterLiquid::UpdatePos(float dt) {
    // The surface stays put while its target lies within the dead band of it.
    if (std::abs(fillAmount) - std::abs(fillCurrent) < SurfaceDeadBand) return;
    fillCurrent = engine::math::MoveTowards(fillCurrent, fillAmount, SurfaceSpeed * GetWorld().Time().DeltaTime());
    UpdatePosL(dt);
}

void CharacterLiquid::UpdatePosL(float dt) {
    engine::MeshRenderer* r = rend.Get();
    if (!r) return;
    engine::Bounds b = r->WorldBounds();
    engine::Vec3 w = b.Center();
    engine::Vec3 position = GetObject().Position();
    if (CompensateShapeAmount > 0) {
        float lowest = b.min.y;
        if (const engine::Mesh* mesh = r->GetMesh()) {
            lowest = std::numeric_limits<float>::infinity();
            // The lowest vertex is found in world space, so it follows the body as it tilts. This
            // visits the whole mesh on each call.
            for (const engine::Vec3& v : mesh->Data().positions)
                lowest = std::min(lowest, GetObject().TransformPoint(v).y);
        }
        engine::Vec3 target = w - engine::Vec3(0, lowest, 0);
        comp = dt == 0 ? target : engine::math::Lerp(comp, target, engine::math::Clamp01(dt * 10));
        // Compensation lifts the surface by the depth below the centre: with centre 2, lowest
        // point 1.5, amount 1 and fill 0.6, the surface lies 0.1 below the centre instead of 0.6.
        pos = w - position - engine::Vec3(0, fillCurrent - comp.y * CompensateShapeAmount, 0);
    } else {
        pos = w - position - engine::Vec3(0, fillCurrent, 0);
    }
    WriteSurface();
}

void CharacterLiquid::WriteSurface() {
    engine::MeshRenderer* r = rend.Get();
    if (!r) return;
    // The liquid shading cuts the body at a share of its bounds' height: the surface's height as that share.
    engine::Bounds b = r->WorldBounds();
    // With bounds from 1 to 3, an object at 1.5 and an offset of 0.5, the surface is at 2 and the
    // level is 0.5. Flat bounds give 0 instead of a division by zero.
    float height = b.max.y - b.min.y;
    float surface = GetObject().Position().y + pos.y;
    float level = height > 1e-5f ? (surface - b.min.y) / height : 0.0f;
    r->GetMaterial().SetFloat(engine::Material::FillLevelName, engine::math::Clamp01(level));
}
