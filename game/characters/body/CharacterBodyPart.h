#pragma once
// A torn-off piece of a character, an eye for instance: pushed and spun once it is placed, gone 5 s later.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/characters/BoneType.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

class CharacterBodyPart : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterBodyPart>& f);
    const std::vector<BoneType>& Types() const { return _types; }

    void Init(engine::Vec3 pos, engine::Vec3 lookPos, engine::Vec3 pushPower);
    void Init(engine::Vec3 pos, engine::Vec3 lookPos, engine::Vec3 pushPower, engine::Color color);
    void LateRemove();

private:
    engine::Routine RemoveLater();
    std::vector<BoneType> _types;
    engine::Ref<engine::Rigidbody> _rigid;
    engine::Ref<engine::MeshRenderer> _render;
};
