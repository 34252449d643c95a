/*
 * Turns a wanted place into a walk by the navigation agent, and moves or turns the character's
 * root object directly when no walk is wanted. Walking calls need an agent that stands on the
 * navigation mesh; without one they do nothing.
 */
#include "game/characters/CharacterMovement.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Object.h"
#include "game/characters/LevelItemCharacter.h"

void CharacterMovement::Describe(engine::Fields<CharacterMovement>& f) {
    f.Add("_agent", &CharacterMovement::_agent)
        .Add("_character", &CharacterMovement::_character)
        .Add("IsGrounded", &CharacterMovement::IsGrounded);
}

void CharacterMovement::Move(engine::Vec3 place) {
    LevelItemCharacter* c = _character.Get();
    if (c) c->Log(fmt::format("move {} {} {}", place.x, place.y, place.z));
    if (c && c->IsDead) return;
    engine::NavAgent* agent = _agent.Get();
    if (!agent || !agent->IsOnNavMesh()) {
        engine::Log::Debug("{} not in navmesh ", c ? c->GetObject().Name() : GetObject().Name());
        return;
    }
    MovePlacing = place;
    // A refused destination leaves the agent's stopped state and speed as they were and raises no
    // event, though MovePlacing already holds the new place.
    if (!agent->SetDestination(place)) return;
    agent->SetStopped(false);
    if (c) agent->SetSpeed(c->Settings().MoveSpeed);
    OnStartMoveEvent();
}

void CharacterMovement::Stop() {
    if (engine::NavAgent* agent = _agent.Get(); agent && agent->IsOnNavMesh()) agent->SetStopped(true);
}

bool CharacterMovement::IsMoving() const {
    engine::NavAgent* agent = _agent.Get();
    return agent && agent->IsOnNavMesh() && !agent->IsStopped();
}

void CharacterMovement::Teleport(engine::Vec3 position) {
    engine::Object& root = _character.Get() ? _character->GetObject() : GetObject();
    root.SetPosition(position);
    // The agent is warped along with the object so that both agree on the position.
    if (engine::NavAgent* agent = _agent.Get()) agent->Warp(position);
}

void CharacterMovement::RotateInstant(engine::Vec3 dir) {
    // Normalising a zero vector would divide by zero, so lengths under 0.00001 leave the rotation
    // alone.
    if (glm::dot(dir, dir) < 1e-10f) return;
    engine::Object& root = _character.Get() ? _character->GetObject() : GetObject();
    root.SetRotation(engine::math::LookRotation(glm::normalize(dir), engine::math::Up));
}
