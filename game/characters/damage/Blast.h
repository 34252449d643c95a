#pragma once
// One blast, from a grenade, a barrel, a mine or a kachok: every receiver within the radius takes it once, however
// many of its colliders lie in range. A collider's receiver is on its own object or the nearest one above, so a car
// of many parts is one receiver. How hard and whom it spares are the blast's; what it does is the receiver's.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class Component;
class Object;
class World;
}  // namespace engine
class LevelEntity;

class Blast {
public:
    // A receiver in range and the point of its first collider nearest the centre.
    struct Reached {
        engine::Ref<engine::Component> Receiver;
        engine::Vec3 Place{0};
    };

    Blast() = default;
    // A blast from where the object stands, which spares it and names the owner as its dealer.
    Blast(const engine::Object& from, float radius, int damage, float force, LevelEntity* owner);

    engine::Vec3 Centre{0};
    float Radius = 4;
    int Damage = 50;
    // The push on a loose item, along the line from the centre.
    float Force = 100;
    // Who set it off: every hit names it as its dealer.
    engine::Ref<LevelEntity> Owner;
    // The blast's own body (the barrel, the mine, the kachok): nothing on it or under it is reached.
    const engine::Object* Spared = nullptr;
    // Whether limbs that share their character's health are hurt; a mine's blast breaks only parts with their own.
    bool HurtsSharedHealth = true;
    // Whether a body of several receivers (a character's limbs) takes it once, on the first of them found.
    bool OncePerBody = false;
    // Whether a character it hurts falls into its ragdoll first.
    bool KnocksDown = false;
    // Whether a car it reaches goes off; an exploding car's blast only pushes the cars around it.
    bool SetsOffCars = true;

    // The receivers in range, each once, in the order their colliders were found.
    std::vector<Reached> Reach(engine::World& world) const;
    // Hands each reached receiver that still lives its hit.
    void Strike(const std::vector<Reached>& reached) const;
    void Explode(engine::World& world) const { Strike(Reach(world)); }
    // The unit direction from the centre to a point; zero at the centre.
    engine::Vec3 Away(engine::Vec3 point) const;
};
