#pragma once
// Water that a valve drains and refills, and lava that rises in Play mode up to its top height.

#include "engine/scene/Component.h"
#include "framework/level/LevelMaster.h"
#include "game/firstperson/interaction/CameraRayCast.h"

namespace engine {
class AudioSource;
}

class LevelWaterValve : public engine::Component, public FPC::IInteractable {
public:
    // How far the water sinks when drained.
    static constexpr float DrainDepth = 1;
    static void Describe(engine::Fields<LevelWaterValve>& f);

    void Awake() override;
    bool IsCanInteract() override { return true; }
    // Drains the water when it is up, refills it when down; a second use midway turns it back from where it is.
    void Interact(LevelItemPlayer* player) override;
    bool IsWaterActive() const { return _waterActive; }

private:
    float _animDuration = 3;
    engine::Ref<engine::Object> _levelWater;
    engine::Ref<engine::AudioSource> _audioSource;
    bool _waterActive = true;
    float _startYPos = 0;
};

class LevelLava : public Vexmor::LevelBehaviour {
public:
    static void Describe(engine::Fields<LevelLava>& f);
    void Update() override;

protected:
    void OnStart() override;

private:
    float _growSpeed = 0.05f;
    float _growHeight = 4;
    float _currentHeight = 0;
};

// Keeps a grid texture's cell size when the plane is scaled.
class GridPlane : public engine::Component {
public:
    static void Describe(engine::Fields<GridPlane>& f);
    void Update() override;

private:
    float _scale = 1;
};
