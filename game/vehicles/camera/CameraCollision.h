#pragma once
// Pulls a camera in toward its parent when something stands between them, and lets it back out when clear.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class CameraCollision : public engine::Component {
public:
    static void Describe(engine::Fields<CameraCollision>& f);

    float minDistance = 1;
    float maxDistance = 5;
    // Fraction per second of the way to the wanted distance.
    float smooth = 10;

    float Distance() const { return _distance; }
    void Awake() override;
    void Update() override;

private:
    // Unit direction of the local position at creation.
    engine::Vec3 _dollyDir{0.0f};
    float _distance = 0;
};
