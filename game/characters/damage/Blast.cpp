/*
 * Finds the receivers within a blast's sphere and gives each a hit. Reach reduces the overlapping
 * colliders to a list of distinct receivers, and Strike walks that list afterwards, so the search
 * is complete before any receiver reacts. The list holds references instead of plain pointers
 * because one receiver's reaction can remove another.
 */
#include "game/characters/damage/Blast.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "game/characters/damage/HitInformation.h"
#include "game/characters/damage/IBlastReceiver.h"
#include "game/level/entities/LevelEntity.h"

namespace {
using Layer = Vexmor::Layers::LayersEnum;
// Limbs, items and the player: the standing bodies' proxies and the world's solids take no blast.
constexpr uint32_t BlastMask =
    Vexmor::Layers::Bit(Layer::RagDoll) | Vexmor::Layers::Bit(Layer::Item) | Vexmor::Layers::Bit(Layer::Player);
}  // namespace

Blast::Blast(const engine::Object& from, float radius, int damage, float force, LevelEntity* owner)
    : Centre(from.Position()), Radius(radius), Damage(damage), Force(force), Owner(owner), Spared(&from) {}

std::vector<Blast::Reached> Blast::Reach(engine::World& world) const {
    std::vector<Reached> reached;
    auto* physics = world.GetSystem<engine::PhysicsSystem>();
    if (!physics) return reached;
    // Membership only: the order is the colliders', never the addresses'.
    std::vector<const void*> counted;
    for (engine::Collider* c : physics->OverlapSphere(Centre, Radius, BlastMask)) {
        engine::Object& o = c->GetObject();
        if (Spared && (&o == Spared || o.IsChildOf(*Spared))) continue;
        auto* receiver = o.GetComponentInParent<IBlastReceiver>();
        // The cast also gives null when no receiver was found, so one check covers both cases; the
        // result needs a component to refer to.
        auto* component = dynamic_cast<engine::Component*>(receiver);
        if (!component) continue;
        // Two limbs with the same BlastBody share a key when OncePerBody is set and give one
        // entry; otherwise each limb is its own key and they give two.
        const void* key = OncePerBody ? static_cast<const void*>(&receiver->BlastBody()) : receiver;
        if (std::find(counted.begin(), counted.end(), key) != counted.end()) continue;
        counted.push_back(key);
        reached.push_back({engine::Ref<engine::Component>(*component), c->ClosestPoint(Centre)});
    }
    return reached;
}

void Blast::Strike(const std::vector<Reached>& reached) const {
    for (const Reached& r : reached) {
        // A receiver an earlier one took with it is passed over.
        auto* receiver = dynamic_cast<IBlastReceiver*>(r.Receiver.Get());
        if (!receiver) continue;
        // A fresh record for each receiver keeps one receiver's changes from reaching the next.
        // Damage is the same at any distance from the centre.
        HitInformation hit;
        hit.Type = HitInformation::HitType::Explosion;
        hit.Damage = Damage;
        hit.Owner = Owner.Get();
        hit.Place = r.Place;
        receiver->TakeBlast(*this, hit);
    }
}

engine::Vec3 Blast::Away(engine::Vec3 point) const {
    const engine::Vec3 d = point - Centre;
    const float l = glm::length(d);
    // Dividing by a length near zero would give a meaningless or non-finite direction.
    return l < 1e-5f ? engine::Vec3{0} : d / l;
}
