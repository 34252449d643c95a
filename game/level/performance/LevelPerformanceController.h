#pragma once
// Turns the stored view-distance and resolution steps into engine settings: the picture's size, fog, the far
// plane, quality, frame rate and the process-wide show and activation ranges. Re-applied at start, whenever a
// step changes and at every mode switch.

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "framework/level/LevelMaster.h"
#include "framework/storage/FileStorageString.h"
#include "game/level/GameMode.h"

namespace engine {
class Camera;
}

class LevelPerformanceController : public Vexmor::LevelController {
public:
    enum class TotalQuality { Low = 0, Normal = 1, High = 2 };
    static constexpr int DefaultViewDistance = 1;
    static constexpr int DefaultResolution = 0;
    static constexpr int MaxViewDistance = 4;
    static constexpr int MaxResolution = 2;
    static void Describe(engine::Fields<LevelPerformanceController>& f);

    engine::Event<> OnChangeSettingsEvent;
    float ViewDistance = 0;
    // What the level's items and characters read, set from the stored steps.
    float ActivateItemRange = 0;
    float ShowItemRange = 0;
    TotalQuality CurrentQuality = TotalQuality::Low;

    // The stored steps, clamped to the tables: a damaged or hand-edited profile must not index past them.
    int CurrentViewDistance();
    int CurrentResolution();
    float ResolutionRate();
    void SetSettings();
    void OnChangeModeEvent(GameModeE mode);
    void OnChangeView(Vexmor::FileStorageString::ValueChange& change);
    void OnChangeRes(Vexmor::FileStorageString::ValueChange& change);

protected:
    void OnStart() override;
    void OnOnDestroy() override;

private:
    // An entry of a table, the last one for a table authored shorter than the steps.
    static float Entry(const std::vector<float>& table, int step, float fallback);
    std::vector<float> _viewDistance{150, 220, 320, 450, 650};
    // The lowest step draws the 3D picture at half size, a quarter of the pixels to shade for a weak machine; each
    // of its pixels then covers an even two by two of the screen's, which scales up without uneven steps.
    std::vector<float> _resolutionMultiplier{0.5f, 0.8f, 1.0f};
    engine::Ref<engine::Camera> _playerCamera;
    bool _subscribed = false;
};

// A blob shadow, shown only above the lowest quality step.
class LevelShadow : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void SetEnable(bool a);
    void Refresh();

private:
    LevelPerformanceController* GetController();
    engine::Ref<LevelPerformanceController> _controller;
    bool _disabled = false;
};
