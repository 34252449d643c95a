/*
 * Keeps the beam's state between frames and declares the calls that drive it. Other code steers
 * the component through Activate, Press and SetMoveOffset and reads the state back through const
 * getters, while LateUpdate is its per-frame hook. The dragged item and the attach target are held
 * as engine::Ref, and the press, activate and wait flags all start false.
 */
#pragma once
// The gravity beam of first-person play: while pressed it seizes the level item under the camera's view and pulls
// the seized point toward a spot held at the grab distance ahead of the camera; releasing lets the item fly.

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "framework/common/Layers.h"

namespace engine {
// Forward declarations are enough here, since the class holds these types only through Ref
// members, pointers and references.
class LineRenderer;
}
namespace Vexmor {
class AudioControllerSubscriber;
}
class LevelEntity;
class LevelItem;

class LevelPlayerItemDragger : public engine::Component {
public:
    static constexpr float CastLength = 100;
    static constexpr float FreeEndDistance = 10;
    // Resolved at compile time, so GetEnum must stay constexpr.
    static constexpr int GroundLayer = Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::Ground);
    static void Describe(engine::Fields<LevelPlayerItemDragger>& f);

    engine::Ref<engine::Object> _playerCamera;
    engine::Ref<engine::Object> _castStartPosition;
    engine::Ref<engine::LineRenderer> _render;
    float _dragPower = 100;
    float _movePowerDump = 5;
    float _extraVel = 5;

    LevelItem* DraggedItem() const;
    engine::Vec3 RayCastPoint() const { return _rayCastPoint; }
    bool Pressed() const { return _press; }
    bool Active() const { return _activate; }
    bool WaitsForNewPress() const { return _reClick; }
    float ExtraPowerDump() const { return _extraPowerDump; }
    engine::Vec3 CastFrom() const;

    void Activate(bool on);
    void Press(bool down);
    // Replaces the earlier offset instead of adding to it, and leaves depth at zero: {0.5, -1} is
    // stored as {0.5, -1, 0}.
    void SetMoveOffset(engine::Vec2 a) { _moveOffset = engine::Vec3{a.x, a.y, 0}; }
    static LevelEntity* GetItemParent(engine::Object* target);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ForwardCast();
    void StartDrag(LevelItem& item);
    void Drag();
    void EndDrag();
    void DrawBeam();
    void ClearLine();
    void OnDraggedItemDestroyed();
    engine::Vec3 Forward() const;

    engine::Ref<LevelItem> _draggedItem;
    // RayCastPoint hands out a copy, so callers cannot move the seized point through it.
    engine::Vec3 _rayCastPoint{0};
    bool _press = false;
    bool _activate = false;
    engine::Vec3 _offset{0};
    float _distance = 0;
    float _startDrag = 0;
    engine::Ref<engine::Object> _targetToAttach;
    engine::Vec3 _prevPlace{0};
    bool _reClick = false;
    engine::Ref<Vexmor::AudioControllerSubscriber> _audioSubscriber;
    engine::Vec3 _moveOffset{0};
    float _extraPowerDump = 0;
    float _targetPower = 0;
};
