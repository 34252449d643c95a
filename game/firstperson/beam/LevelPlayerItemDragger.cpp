/*
 * Runs a beam that seizes a level item in front of the camera and pulls it along until released.
 * Press, fed by the key or by a bound action, switches the beam and its looping sound. While it is
 * on, LateUpdate casts until an item is caught, draws the line, and pulls the held item with a
 * force on its body. Releasing, switching off, losing the item's body and destroying this
 * component all end in EndDrag, which restores the body's own drag. If the held item is destroyed,
 * the beam stays off until a new press.
 */
#include "game/firstperson/beam/LevelPlayerItemDragger.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/common/SceneHelpers.h"
#include "framework/common/Utils.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/items/LevelItem.h"

namespace {

constexpr const char* BeamKey = "R";
constexpr int SmoothSteps = 30;
constexpr float ReleaseSpin = 20;
constexpr float HeldDrag = 10;

}  // namespace

void LevelPlayerItemDragger::Describe(engine::Fields<LevelPlayerItemDragger>& f) {
    f.Add("_playerCamera", &LevelPlayerItemDragger::_playerCamera)
        .Add("_castStartPosition", &LevelPlayerItemDragger::_castStartPosition)
        .Add("_render", &LevelPlayerItemDragger::_render)
        .Add("_dragPower", &LevelPlayerItemDragger::_dragPower)
        .Add("_movePowerDump", &LevelPlayerItemDragger::_movePowerDump)
        .Add("_extraVel", &LevelPlayerItemDragger::_extraVel);
    f.Action("Press", &LevelPlayerItemDragger::Press).Action("Activate", &LevelPlayerItemDragger::Activate);
    // The beam's state, for inspection and play tests.
    f.Add("DraggedItem", &LevelPlayerItemDragger::_draggedItem)
        .Add("RayCastPoint", &LevelPlayerItemDragger::_rayCastPoint)
        .Add("_press", &LevelPlayerItemDragger::_press)
        .Add("_activate", &LevelPlayerItemDragger::_activate)
        .Add("_distance", &LevelPlayerItemDragger::_distance)
        .Add("_reClick", &LevelPlayerItemDragger::_reClick);
}

LevelItem* LevelPlayerItemDragger::DraggedItem() const { return _draggedItem.Get(); }

// The beam leaves from the marker object when one is set, but its direction comes from the camera,
// so the two need not line up.
engine::Vec3 LevelPlayerItemDragger::CastFrom() const {
    if (auto* o = _castStartPosition.Get()) return o->Position();
    return GetObject().Position();
}

engine::Vec3 LevelPlayerItemDragger::Forward() const {
    if (auto* cam = _playerCamera.Get()) return cam->Forward();
    return GetObject().Forward();
}

// Searches upwards, because a hit collider often sits on a child of the entity it belongs to.
LevelEntity* LevelPlayerItemDragger::GetItemParent(engine::Object* target) {
    return target ? target->GetComponentInParent<LevelEntity>(true) : nullptr;
}

void LevelPlayerItemDragger::Start() {
    ClearLine();
    auto& sub = GetObject().AddComponent<Vexmor::AudioControllerSubscriber>();
    sub.Init("SND_gravity_beam", -1);
    // The source loops but is not started here; Press starts and stops it.
    if (auto* source = sub.Source()) source->SetLoop(true);
    _audioSubscriber = engine::Ref<Vexmor::AudioControllerSubscriber>(&sub);
}

// Leaves no item behind with the held drag or with a listener that points to this component.
void LevelPlayerItemDragger::OnDestroy() { EndDrag(); }

// Only the change from on to off drops the item; a repeated call with the same value does nothing
// more.
void LevelPlayerItemDragger::Activate(bool on) {
    if (_activate && !on) {
        ClearLine();
        EndDrag();
    }
    _activate = on;
}

void LevelPlayerItemDragger::Press(bool down) {
    // A touch control has no key R to end the wait after a held item was destroyed: its next press does. The
    // key's own path never gets here while waiting.
    if (down) _reClick = false;
    // Reset before the state changes, so a new press starts without the offset of the last one.
    if (!_press) _moveOffset = engine::Vec3{0};
    // A held key calls this each frame with the same value, and leaving early keeps the sound from
    // restarting. A repeated release still drops the item and wipes the line.
    if (down == _press) {
        if (!down) {
            EndDrag();
            ClearLine();
        }
        return;
    }
    auto* source = _audioSubscriber ? _audioSubscriber->Source() : nullptr;
    if (down) {
        if (source) source->Play();
        _press = true;
        return;
    }
    if (source) source->Stop();
    _press = false;
    EndDrag();
    ClearLine();
}

void LevelPlayerItemDragger::LateUpdate() {
    if (!_activate) return;
    const engine::Input& in = GetWorld().Input();
    // Waiting for a new key press. The frame that sees it only ends the wait; the next frame, with
    // the key still held, starts the beam.
    if (_reClick) {
        if (in.GetKeyDown(BeamKey)) _reClick = false;
        return;
    }
    // Press is called only while the key is held or on the frame it goes up. An idle key stays
    // silent, so it does not cancel a press that came from the bound action.
    if (in.GetKey(BeamKey) || in.GetKeyUp(BeamKey)) Press(in.GetKey(BeamKey));
    if (_press) {
        // Casting stops once an item is held. One caught in this frame is drawn and pulled in the
        // same frame.
        if (!DraggedItem()) ForwardCast();
        DrawBeam();
    }
    if (DraggedItem()) Drag();
}

void LevelPlayerItemDragger::ForwardCast() {
    const engine::Vec3 from = CastFrom();
    const engine::Vec3 forward = Forward();
    auto& physics = engine::PhysicsSystem::Of(GetWorld());
    engine::Object* target = nullptr;
    // Trigger zones (the items' interest spheres among them) are not things to seize and must not stop the beam.
    for (const engine::RaycastHit& hit : physics.RaycastAll(
             from, forward, CastLength, Vexmor::Utils::DefaultRaycastLayers, engine::TriggerRule::Ignore)) {
        engine::Object& object = hit.collider->GetObject();
        // The ray can start inside the player's own capsule, so that hit is skipped and the next
        // one is taken.
        if (object.GetComponent<LevelItemPlayer>()) continue;
        // The distance at the catch is the distance at which the item is then held: caught 6 units
        // away, it is pulled to a place 6 units ahead.
        _distance = glm::length(hit.point - from);
        _offset = hit.point - object.Position();
        _rayCastPoint = hit.point;
        // A ground-layer collider that belongs to a rigidbody stands for that body, so the search
        // for the entity starts at the body's object.
        target = object.Layer() == GroundLayer && hit.rigidbody ? &hit.rigidbody->GetObject() : &object;
        break;
    }
    if (LevelEntity* entity = GetItemParent(target)) {
        // The entity found may refer to another object, and only a level item can be dragged.
        // Anything else leaves the beam free.
        if (auto* item = dynamic_cast<LevelItem*>(entity->ReferenceObject())) {
            StartDrag(*item);
            return;
        }
    }
    const engine::Vec3 shift = _playerCamera ? _playerCamera->TransformDirection(_moveOffset) : _moveOffset;
    // With nothing seized the beam ends at a fixed distance, whatever the ray hit. The offset only
    // tilts it, at a tenth of its size.
    _rayCastPoint = from + (forward + shift * 0.1f) * FreeEndDistance;
}

// Expects that no item is held, as its caller checks; a second catch without EndDrag would lose
// the first item's own drag value.
void LevelPlayerItemDragger::StartDrag(LevelItem& item) {
    _draggedItem = engine::Ref<LevelItem>(&item);
    // Has to be matched by the Remove in EndDrag.
    item.OnDestroyMonoEvent.Add(*this, &LevelPlayerItemDragger::OnDraggedItemDestroyed);
    // Read before the first pull replaces it, and given back on release.
    _startDrag = item.Rigid ? item.Rigid->Drag() : 0;
    item.Press(true);
    // EndDrag removes the marker only while the item can still be reached, so one left over from a
    // vanished item is cleared here.
    if (auto* old = _targetToAttach.Get()) GetWorld().Destroy(*old);
    engine::Object& attach = GetWorld().CreateObject("DraggedAttach");
    attach.SetPosition(_rayCastPoint);
    // The position is set before the parent, and the marker then follows the item, so the beam's
    // end stays on the spot that was caught.
    attach.SetParent(&item.GetObject());
    _targetToAttach = engine::Ref<engine::Object>(&attach);
    // Starting from the present hold point keeps the first step from counting as a large movement.
    _prevPlace = CastFrom() + Forward() * _distance;
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_editior_pick_object");
}

void LevelPlayerItemDragger::Drag() {
    LevelItem* item = DraggedItem();
    engine::Rigidbody* body = item ? item->Rigid.Get() : nullptr;
    // An item whose body went has nothing to pull: let it go rather than push a missing body.
    if (!body) {
        EndDrag();
        return;
    }
    const float dt = GetWorld().Time().DeltaTime();
    // Forces add up until the next physics step, and a pause has none: adding them then would fling the item
    // with the whole pause's pull on resume.
    if (dt <= 0) return;
    const engine::Vec3 target = CastFrom() + Forward() * _distance + _moveOffset;
    const engine::Vec3 step = target - _prevPlace;
    float moved = 0;
    if (glm::dot(step, step) >= 1e-10f) {
        moved = glm::length(step);
        _prevPlace = target;
    }
    _targetPower = moved;
    // Follows the hold point's movement very slowly. At 0.02 s a frame it closes 0.002 of the gap,
    // so a step of 5 units raises it from 0 by 0.01, and a short jerk barely adds force.
    _extraPowerDump += (moved - _extraPowerDump) * glm::clamp(dt * 0.1f, 0.0f, 1.0f);
    const engine::Vec3 d = target - (item->GetObject().Position() - _offset);
    const float length = glm::length(d);
    // A near-zero distance gives no direction, which avoids a division by zero.
    const engine::Vec3 dir = length <= 1e-5f ? engine::Vec3{0} : d / length;
    // Sums the bodies of the active children, because the one pulled body has to bring the joined
    // parts along.
    float mass = 0;
    for (engine::Object* o : item->GetChildren()) {
        auto* rb = o->GetComponent<engine::Rigidbody>();
        if (rb && o->ActiveInHierarchy()) mass += rb->Mass();
    }
    const float force = mass * _dragPower * (1 + _extraVel * _extraPowerDump);
    // The pull grows with distance like a spring. With mass 2, power 10, no extra and 3 units to
    // go, a divisor of 5 gives 2 * 10 * 3 / 5 = 12. The divisor must not be zero.
    body->AddForce(dir * force * length / _movePowerDump);
    // High drag damps the spring, so the item settles instead of swinging around its goal.
    body->SetDrag(HeldDrag);
}

// Can be called at any time: with nothing held it only clears the reference.
void LevelPlayerItemDragger::EndDrag() {
    if (LevelItem* item = DraggedItem()) {
        item->OnDestroyMonoEvent.Remove(*this, &LevelPlayerItemDragger::OnDraggedItemDestroyed);
        engine::Rigidbody* body = item->Rigid.Get();
        // Taken before the item is told of its release and written back after, so it flies on with
        // the speed it had in the beam. The torque then adds a small random spin about x and y.
        const engine::Vec3 v = body ? body->Velocity() : engine::Vec3{0};
        item->Press(false);
        if (body) {
            body->SetDrag(_startDrag);
            body->SetVelocity(v);
            const engine::Vec2 spin = GetWorld().Random().InsideUnitCircle();
            body->AddTorque(engine::Vec3{spin.x * ReleaseSpin, spin.y * ReleaseSpin, 0});
        }
        if (auto* attach = _targetToAttach.Get()) GetWorld().Destroy(*attach);
        _targetToAttach = {};
    }
    _draggedItem = {};
}

// The key may still be down at this moment. Without the wait flag the next LateUpdate would press
// again and seize something else at once.
void LevelPlayerItemDragger::OnDraggedItemDestroyed() {
    _reClick = true;
    Press(false);
}

void LevelPlayerItemDragger::DrawBeam() {
    auto* line = _render.Get();
    if (!line) return;
    const engine::Vec3 from = CastFrom();
    if (DraggedItem() && _targetToAttach) {
        const engine::Vec3 a = _targetToAttach->Position();
        // The middle point lies 30% along and 0.6 higher, which gives the beam its arc: from
        // (0,0,0) to (10,0,0) it is (3,0.6,0).
        std::vector<engine::Vec3> points{from, from + (a - from) * 0.3f + engine::Vec3{0, 0.6f, 0}, a};
        line->SetPositions(Vexmor::LineSmoother::SmoothList(points, SmoothSteps));
    } else if (glm::dot(_rayCastPoint, _rayCastPoint) >= 1e-10f) {
        line->SetPositions({from, _rayCastPoint});
    }
}

void LevelPlayerItemDragger::ClearLine() {
    if (auto* line = _render.Get()) line->SetPositions({});
}
