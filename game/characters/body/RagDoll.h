#pragma once
// A self-contained joint ragdoll: its pieces blend back to their rest pose while it is active; a push knocks a
// piece and restarts the blend, and it can be torn apart once.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

class RagDoll : public engine::Component {
public:
    struct RigPart {
        engine::Ref<engine::Rigidbody> Rig;
        engine::Vec3 Pos{0};
        engine::Quat Rotation{1, 0, 0, 0};
    };
    static void Describe(engine::Fields<RagDoll>& f);

    void Awake() override;
    void LateUpdate() override;

    // Knocks the piece nearest place (or hit, when it is another object) along dir; returns the piece knocked.
    engine::Object* Push(engine::Vec3 place, engine::Vec3 dir, engine::Object* hit);
    // Once only: the joints go and every piece flies off.
    void TearIntoPieces();
    void Free();
    void SetEnable(bool on) { IsActive = on; }

    std::vector<engine::Ref<engine::Rigidbody>> Rigids;
    float CurrentLerp = 0;
    float MaxWeight = 1;
    float ComeBackTime = 0.5f;
    float PushForce = 1000;
    bool CanPush = true;
    std::vector<RigPart> Parts;
    bool IsActive = false;

private:
    bool _canTearIntoPieces = true;
};

// Draws a line along every bone of a skeleton, from each bone to each of its children.
class CharacterBoneLiner : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterBoneLiner>& f);
    void Start() override;
    void Update() override;
    int RouteCount() const { return static_cast<int>(_routes.size()); }

private:
    struct Route {
        engine::Ref<engine::Object> parent, child;
        engine::Ref<engine::Object> line;
    };
    void AddRoutes(engine::Object& bone);

    engine::Ref<engine::Object> _root;
    float _width = 1;
    std::vector<Route> _routes;
};

// Components that mark a character's objects for tools; they do nothing.
class CharacterLegSFX : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterLegSFX>&) {}
};
class CharacterPerformance : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterPerformance>&) {}
};
