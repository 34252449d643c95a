#pragma once
// The start scene's router and the first-run frame-rate test.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Text;
}

class InitializeLevelMaster : public engine::Component {
public:
    static constexpr const char* FirstMap = "Tervansk";
    static constexpr const char* FpsTestScene = "FpsTest";
    static void Describe(engine::Fields<InitializeLevelMaster>& f);

    // Wired to the end of the consent step.
    void OnGDPRCompleted() { LoadScene(); }
    // A first run measures the device first; later runs go straight to the first map.
    void LoadScene();
};

class FpsTestLevelMaster : public engine::Component {
public:
    static constexpr float TestSeconds = 5;
    static inline std::string NextScene = InitializeLevelMaster::FirstMap;
    static void Describe(engine::Fields<FpsTestLevelMaster>& f);

    // The steps for a measured average frame rate: {view distance, resolution}.
    static std::pair<int, int> StepsFor(int averageFps);

    void Start() override;

private:
    engine::Routine Test();
    void Finish();
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Object> _container;
    engine::Ref<engine::Object> _ui;
    float _progress = 0;
};
