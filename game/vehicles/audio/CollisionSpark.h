#pragma once
// Sparks and the scrape sound where the driven car's body, above its wheels, hits something. A character hit by
// the body gives none, and holds them back for a few seconds, so that running someone over does not glitter.

#include <string>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

class LevelItemCar;

namespace Dravik {

class CollisionSpark : public engine::Component {
public:
    static void Describe(engine::Fields<CollisionSpark>& f);

    void Awake() override;
    void OnEnable() override { _enable = true; }
    void OnDisable() override { _enable = false; }
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    // The spark effect's template.
    std::string _spark;
    engine::Ref<LevelItemCar> _levelItemCar;
    double _ignoreEffectsTime = 0;
    bool _enable = false;
};

}  // namespace Dravik
