/*
 * Sends the character to a walkable point near the requested place and runs the caller's callback
 * when it gets close. The start makes the first attempt; the update watches the walk and begins
 * another, with a newly drawn point, whenever the character has come to rest.
 */
#include "game/ai/states/MoveTo.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"

namespace CharacterAiDefaultStates {

namespace {
// The point must lie at the place itself.
constexpr float PlaceRange = 0.1f;

std::string Text(engine::Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
std::string Text(bool b) { return b ? "True" : "False"; }
}  // namespace

MoveTo::MoveTo(engine::Vec3 place, engine::Vec3 rot, std::function<void()> onEnd)
    : _onEnd(std::move(onEnd)), _place(place), _rot(rot) {}

bool MoveTo::MoveToPlace() {
    CharacterMovement* m = GetMovement();
    engine::Vec3 point{0};
    if (!m || !m->GetRandomPlaceAroundPlace(_place, PlaceRange, point)) return false;
    _finalTarget = point;
    m->Move(point);
    return true;
}

void MoveTo::OnStart() {
    // Not final: the update searches again while the character stands.
    if (!MoveToPlace()) engine::Log::Warning("cant find interes point");
}

void MoveTo::OnUpdate() {
    LevelItemCharacter* c = GetCharacter();
    CharacterMovement* m = GetMovement();
    // A stunned character skips the whole tick, so neither an arrival nor a new search is handled
    // until the stun is over.
    if (!c || !m || c->HasStatus(LevelItemCharacter::Status::Stun)) return;
    c->Log("Up move to " + Text(m->IsMoving()) + ":" + Text(m->IsPending()));
    if (m->IsMoving() || m->IsPending()) {
        // Measured to the point found, not to the requested place: 1.9 m counts as arrived, 2.1 m
        // keeps walking.
        if (glm::distance(c->GetObject().Position(), _finalTarget) > ArriveDistance) return;
        c->Log("End");
        if (_onEnd) _onEnd();
        // The caller's next state has replaced this one, or this one stays current, as the callback decides.
        OnEnd(true);
        return;
    }
    if (!MoveToPlace()) {
        c->Log("cant find any");
        return;
    }
    c->Log(Text(_finalTarget) + ":" + Text(c->BottomPosition()));
}

}  // namespace CharacterAiDefaultStates
