#pragma once
// The start scene's router and the first-run frame-rate test.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/System.h"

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

// What the world carries from the scene that starts the frame-rate test into the test.
struct FpsTestRoute final : engine::System {
    std::string nextScene = InitializeLevelMaster::FirstMap;
};

class FpsTestLevelMaster : public engine::Component {
public:
    static constexpr float TestSeconds = 5;
    static void Describe(engine::Fields<FpsTestLevelMaster>& f);
    // The map the test opens when it ends, kept by the world from the scene that sent the player here.
    static const std::string& NextScene(engine::World& world);
    static void SetNextScene(engine::World& world, std::string scene);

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
