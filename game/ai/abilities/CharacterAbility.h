#pragma once
// What the special attacks share: the character that carries them, its "Ability" animation layer, the stun they
// hold it in while they run, and the end they come to when the body falls into ragdoll.

#include <string>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/characters/body/CharacterRagDoll.h"

class AnimationLayer;
class CharacterAi;
class LevelItemCharacter;

class CharacterAbility : public engine::Component {
public:
    LevelItemCharacter* Owner() const { return _owner.Get(); }
    // Ends what the ability does, if anything: stun off, the layer back at rest.
    virtual void Stop() = 0;

    void Start() override;
    void OnDestroy() override;

protected:
    // Fields every ability template sets.
    template <class T>
    static void DescribeOwner(engine::Fields<T>& f) {
        f.Add("_owner", &T::_owner);
    }

    CharacterAi* OwnerAi() const;
    // Whether the owner is gone or dead.
    bool OwnerLost() const;
    void PlayAbility(const std::string& key);
    // At once, to face the look target's centre; nothing without one.
    void TurnToTarget();
    void Stun(bool on);
    double Now() const;
    engine::Vec3 Ground(engine::Vec3 above, float lift) const;

    engine::Ref<LevelItemCharacter> _owner;
    engine::Ref<AnimationLayer> _ability;

private:
    void OnRagDollState(CharacterRagDoll::State state);
    engine::Ref<CharacterRagDoll> _subscribed;
};
