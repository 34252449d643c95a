#pragma once
// A light face for figures and the skromnik: calm faces by turns and timed moods, with no slot budget.

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "game/characters/face/FacePicture.h"

namespace engine {
class MeshRenderer;
}

class CharacterFaceSimple : public engine::Component {
public:
    // Every this many seconds a calm face gives way to another calm one.
    static constexpr float RandomInterval = 3;

    enum class FaceType { Idle = 0, Cry = 1, Dead = 2, Angry = 3, Surprised = 4 };
    using Face = FacePicture<FaceType>;
    static void Describe(engine::Fields<CharacterFaceSimple>& f);

    void Awake() override;
    void Start() override;

    // The face shown last; null before any.
    const Face* CurrentFace() const { return _current; }
    void SetFace(const Face* face);
    // Shows a random face of that type for time seconds, then calm faces again; a later call replaces it.
    void SetFace(FaceType type, float time);

private:
    void ShowRandom(FaceType type);
    engine::Routine RandomLoop();
    engine::Routine Mood(FaceType type, float time);

    engine::Ref<engine::MeshRenderer> _render;
    std::vector<Face> _faces;
    bool _randomSet = false;

    const Face* _current = nullptr;
    engine::RoutineHandle _mood;
    // Its own draws, so that a change of face leaves the world's sequence as it was.
    engine::Random _random;
};
