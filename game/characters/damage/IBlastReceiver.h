#pragma once
// Anything a blast does something to: a car or a barrel goes off, the player and limbs are hurt, a loose item is
// pushed. A new kind plugs in by implementing this; the blast never asks what a thing is.

class Blast;
class HitInformation;

namespace engine {
class Object;
}

class IBlastReceiver {
public:
    virtual ~IBlastReceiver() = default;

    // Takes one blast; the hit is the blast's, placed at the nearest point of the collider that was reached.
    virtual void TakeBlast(const Blast& blast, HitInformation& hit) = 0;
    // The whole body this belongs to (a limb's character): a blast that strikes each body once counts it once.
    virtual const engine::Object& BlastBody() const = 0;
};
