#pragma once
// A light character whose behaviour comes from the modules attached to it: a model that plays clips, a health,
// a hit handler and a loose ragdoll that replaces it at its first push. It has no fields of its own.

#include <string_view>

#include "engine/physics/PhysicsTypes.h"
#include "game/level/entities/LevelEntity.h"
#include "game/level/items/LevelItem.h"

class CharacterModular : public LevelItem {
public:
    static void Describe(engine::Fields<CharacterModular>&) {}
    // What modular characters draw from: however many stroll a map, every other sequence of the world stays.
    static constexpr std::string_view RandomStream = "modular characters";

    void AddForce(engine::Vec3 force, engine::ForceMode mode);
    // Faces dir, upright.
    void LookAt(engine::Vec3 dir);
    // Stops the body; the argument is not used.
    void SetVelocity(engine::Vec3 velocity);
};

// The base of the character modules: knows its owner as a modular character, none for other entities.
class CharacterModule : public LevelEntityModule {
public:
    static void Describe(engine::Fields<CharacterModule>& f) { f.Add("_character", &CharacterModule::_character); }
    CharacterModular* Character() const { return _character.Get(); }

protected:
    void OnSetOwner() override;

    engine::Ref<CharacterModular> _character;
};
