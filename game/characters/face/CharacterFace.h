#pragma once
// A character's face: a picture on a quad in front of the head, swapped by mood (calm faces by turns, angry, crying,
// surprised, dead). At most ten faces of the scene change at all; the rest keep the first face of their list.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "game/characters/face/FacePicture.h"

namespace engine {
class MeshRenderer;
class Object;
}  // namespace engine
class LevelItemCharacter;

class CharacterFace : public engine::Component {
public:
    static constexpr size_t Slots = 10;
    // Every this many seconds a calm face gives way to another calm one.
    static constexpr float RandomInterval = 3;

    enum class FaceType { Idle = 0, Cry = 1, Dead = 2, Angry = 3, Surprised = 4 };
    using Face = FacePicture<FaceType>;
    static void Describe(engine::Fields<CharacterFace>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    // The pivot, or the renderer's own object; null when there is neither.
    engine::Object* RotateTarget() const;
    // The face shown last; null before any.
    const Face* CurrentFace() const { return _current; }
    // Shows the face, when this face holds a slot and has a renderer.
    void SetFace(const Face& face);
    // Shows a random face of that type; a type without faces leaves the face as it is.
    void SetFace(FaceType type);
    void SetExtraRotation(float angle);
    bool HoldsSlot() const;

private:
    void Show(const Face& face);
    engine::Routine RandomLoop();

    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<engine::MeshRenderer> _render;
    engine::Ref<engine::Object> _facePivot;
    std::vector<Face> _faces;
    bool _randomSet = false;

    const Face* _current = nullptr;
    // Its own draws, so that a change of mood leaves the world's sequence (aim spread, hit chances) as it was.
    engine::Random _random;
};
