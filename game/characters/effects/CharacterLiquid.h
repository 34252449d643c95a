#pragma once
// The liquid in a bottle body: its surface wobbles with the body's motion and sinks towards a fill target. At most
// ten liquids of the scene move at once; the rest stand still.

#include <array>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

class CharacterLiquid : public engine::Component {
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 1 };
    static constexpr size_t Slots = 10;
    static void Describe(engine::Fields<CharacterLiquid>& f);

    UpdateMode updateMode = UpdateMode::Normal;
    float MaxWobble = 0.03f;
    float WobbleSpeedMove = 1;
    // The surface's target offset below the mesh's bounds centre.
    float fillAmount = 0.5f;
    float Recovery = 1;
    float Thickness = 1;
    float CompensateShapeAmount = 0;
    // The offsets of a full and of an empty bottle.
    float FillMin = 0;
    float FillAmountMax = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void Update() override;

    void SetFillPercent(float percent, bool instant);
    void SetEnable(bool enable) { _isEnable = enable; }
    bool IsCanShow() const;
    void Refresh();
    float FillCurrent() const { return fillCurrent; }
    float WobbleX() const { return wobbleAmountX; }
    float WobbleZ() const { return wobbleAmountZ; }
    // The rotation rate (radians a second about each axis) that turns previous into current over one frame.
    static engine::Vec3 GetAngularVelocity(engine::Quat previous, engine::Quat current, float frameTime);

private:
    void GetMeshAndRend();
    void UpdatePos(float dt);
    void UpdatePosL(float dt);
    void WriteSurface();

    engine::Ref<engine::MeshRenderer> rend;
    bool _autoRefresh = true;
    engine::Vec3 pos{0};
    engine::Vec3 lastPos{0};
    engine::Vec3 velocity{0};
    engine::Quat lastRot{1, 0, 0, 0};
    engine::Vec3 angularVelocity{0};
    float wobbleAmountX = 0;
    float wobbleAmountZ = 0;
    float wobbleAmountToAddX = 0;
    float wobbleAmountToAddZ = 0;
    float pulse = 0;
    float sinewave = 0;
    float time = 0.5f;
    engine::Vec3 comp{0};
    float fillCurrent = 0;
    bool _isEnable = true;
};
