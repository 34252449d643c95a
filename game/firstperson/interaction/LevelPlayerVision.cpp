/*
 * Polls the player's line of sight from a coroutine that lives as long as the component is
 * enabled. A pass casts a ray from the camera, orders the hits by distance, keeps the nearest
 * entity that is not the player as the target, and then resolves it to a character whose AI is
 * notified. Init has to supply the player first: without a player or camera a pass returns early
 * and leaves the previous target in place.
 */
#include "game/firstperson/interaction/LevelPlayerVision.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"

namespace FPC {

void LevelPlayerVision::Describe(engine::Fields<LevelPlayerVision>& f) { f.Add("Target", &LevelPlayerVision::_target); }

void LevelPlayerVision::Init(LevelItemPlayer* g) { _owner = engine::Ref<LevelItemPlayer>(g); }

void LevelPlayerVision::OnEnable() { _watch = StartRoutine(Watch()); }

void LevelPlayerVision::OnDisable() { StopRoutine(_watch); }

engine::Routine LevelPlayerVision::Watch() {
    for (;;) {
        co_await engine::WaitSeconds(CheckSeconds);
        RaycastFront();
    }
}

void LevelPlayerVision::RaycastFront() {
    LevelItemPlayer* player = _owner.Get();
    engine::Camera* camera = player ? player->Camera() : nullptr;
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    if (!camera || !physics) return;
    const engine::Object& eye = camera->GetObject();
    const engine::Vec3 origin = eye.Position();
    const engine::Vec3 direction = engine::math::Normalized(eye.Forward());
    std::vector<engine::RaycastHit> hits =
        physics->RaycastAll(origin, direction, Reach, engine::AllLayers & ~(1u << IgnoreRaycastLayer));
    // The search below stops at its first match, so the hits must run from near to far.
    std::sort(hits.begin(), hits.end(), [&](const engine::RaycastHit& a, const engine::RaycastHit& b) {
        return glm::distance(a.point, origin) < glm::distance(b.point, origin);
    });
    // Cleared before the search, so looking at no entity makes Target() null instead of keeping
    // the last one.
    _target.Reset();
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        engine::Object& struck = hit.rigidbody ? hit.rigidbody->GetObject() : hit.collider->GetObject();
        auto* entity = struck.GetComponent<LevelEntity>();
        // A hit without an entity, or on the player, is passed over and the search continues
        // behind it.
        if (!entity || entity == player) continue;
        _target = engine::Ref<LevelEntity>(entity);
        break;
    }
    LevelEntity* target = _target.Get();
    if (!target) return;
    LevelItemCharacter* character = nullptr;
    if (auto* part = dynamic_cast<LevelCharacterPartSelfHealth*>(target)) {
        character = part->Character();
    } else {
        character = dynamic_cast<LevelItemCharacter*>(target);
    }
    // A prop or a car in front hides the character behind it; plain body parts speak for nobody.
    if (auto* ai = character ? dynamic_cast<CharacterAi*>(character->AiHost()) : nullptr) ai->OnSeeByPlayer(player);
}

}  // namespace FPC
