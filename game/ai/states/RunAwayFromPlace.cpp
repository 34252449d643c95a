/*
 * Runs the character away from a point at raised speed until a deadline, choosing a new place each
 * time it stands still. About once a second it also passes the fear to characters around it. The
 * end stops the movement and takes the extra speed off again. The helpers yield null when the AI
 * or the character is missing, so their callers check before use.
 */
#include "game/ai/states/RunAwayFromPlace.h"

#include <algorithm>
#include <vector>

#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"

namespace CharacterAiDefaultStates {

namespace {
// The flight's tries, farthest first: this many metres from the character, away from the point.
constexpr int FarthestTry = 5;
constexpr float TryRange = 1;
}  // namespace

RunAwayFromPlace::RunAwayFromPlace(engine::Vec3 place) : _place(place) {}

RunAwayFromPlace::RunAwayFromPlace(CharacterAi* ai, engine::Vec3 place)
    : CharacterAiBehaviourState(ai), _place(place) {}

LevelItemCharacter* RunAwayFromPlace::Character() const {
    CharacterAi* ai = GetCharacterAi();
    return ai ? ai->Character() : nullptr;
}

CharacterMovement* RunAwayFromPlace::Movement() const {
    LevelItemCharacter* c = Character();
    return c ? c->Movement() : nullptr;
}

// Reads 0 without a character, so callers need no check of their own.
double RunAwayFromPlace::Now() const {
    LevelItemCharacter* c = Character();
    return c ? c->GetWorld().Time().Time() : 0.0;
}

void RunAwayFromPlace::OnStart() {
    CharacterMovement* movement = Movement();
    if (movement) movement->Stop();
    // Started at game time 100, the flight ends at the first tick past 105.
    _endTime = Now() + FlightSeconds;
    if (movement) movement->SetExtraMoveSpeed(ExtraSpeed);
    GetRunPlace();
}

// Leaves the last chosen place untouched when every try fails, and only picks: moving there is up
// to the caller.
bool RunAwayFromPlace::GetRunPlace() {
    LevelItemCharacter* c = Character();
    CharacterMovement* movement = Movement();
    if (!c || !movement) return false;
    const engine::Vec3 from = c->Position();
    const engine::Vec3 towards = _place - from;
    const float length = glm::length(towards);
    // A character standing on the point itself has no direction to flee in. The zero vector avoids
    // a division by zero, and every try then searches around the character's own position.
    const engine::Vec3 dir = length > 1e-5f ? towards / length : engine::Vec3(0);
    // With the character at x = 3 and the point at x = 0, dir is -1 along x, so the searches
    // centre on x = 8, 7, 6, 5 and 4 until one succeeds.
    for (int n = FarthestTry; n >= 1; --n) {
        engine::Vec3 found;
        if (movement->GetRandomPlaceAround(from - dir * static_cast<float>(n), TryRange, found)) {
            _runToPlace = found;
            return true;
        }
    }
    return false;
}

void RunAwayFromPlace::OnUpdate() {
    CharacterMovement* movement = Movement();
    if (!movement) {
        End(false);
        return;
    }
    // A failed search keeps the character where it is: the next tick tries again.
    if (!movement->IsMoving() && GetRunPlace()) movement->Move(_runToPlace);
    const double now = Now();
    if (_endTime < now) {
        End(false);
        return;
    }
    // The timer begins at 0, so the first tick with a running clock spreads the fear at once, and
    // later rounds wait a second.
    if (_timerSpreadRunning < now) {
        _timerSpreadRunning = now + SpreadSeconds;
        FearAllAround();
    }
}

void RunAwayFromPlace::FearAllAround() {
    CharacterAi* ai = GetCharacterAi();
    LevelItemCharacter* c = Character();
    CharacterAiBehaviour* behaviour = ai ? ai->Behaviour() : nullptr;
    if (!c || !behaviour) return;
    std::vector<LevelItemCharacter*> told;
    // Only characters found through their limbs are frightened; the whole ones at the list's end are not. Any limb
    // counts: the query keeps one per character, whichever the physics lists first.
    for (const engine::Ref<LevelEntity>& entry : behaviour->LookAroundTargets(static_cast<int>(FearRadius))) {
        auto* part = dynamic_cast<LevelCharacterPart*>(entry.Get());
        LevelItemCharacter* owner = part ? part->Character() : nullptr;
        // Keeps Fear to one call per character and round, even if several of its parts were
        // listed.
        if (!owner || std::find(told.begin(), told.end(), owner) != told.end()) continue;
        told.push_back(owner);
        auto* ownerAi = dynamic_cast<CharacterAi*>(owner->AiHost());
        // What is passed on is the fleeing character, not the point it flees from.
        if (CharacterAiBehaviour* b = ownerAi ? ownerAi->Behaviour() : nullptr) b->Fear(c);
    }
}

void RunAwayFromPlace::OnEnd(bool) {
    if (CharacterMovement* movement = Movement()) {
        movement->Stop();
        movement->SetExtraMoveSpeed(0);
    }
}

}  // namespace CharacterAiDefaultStates
