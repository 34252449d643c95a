/*
 * Plays one animation and starts it again whenever the character falls idle, until the optional
 * end time passes. The character is turned towards the target just once, at the start. Ending the
 * state returns it to the idle animation.
 */
#include "game/ai/states/SpecificEmotion.h"

#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/body/CharacterMovement.h"

namespace CharacterAiDefaultStates {

namespace {
constexpr double RecheckSeconds = 2;
}

// With the clock at 50, an endTimer of 10 gives an end at 60, while NoEnd is kept unchanged as the
// mark for no limit.
SpecificEmotion::SpecificEmotion(engine::World& world, std::string emotion, engine::Object* target, float endTimer)
    : _emotion(std::move(emotion)),
      _endTime(endTimer == NoEnd ? NoEnd : world.Time().Time() + endTimer),
      _target(target) {}

void SpecificEmotion::OnStart() {
    CharacterMovement* m = GetMovement();
    if (m) m->Stop();
    if (CharacterAi* ai = GetCharacterAi()) ai->SetTarget(nullptr, false);
    if (LevelItemCharacter* c = GetCharacter()) c->PlayAnimation(_emotion, false, nullptr);
    _recheckTime = Now() + RecheckSeconds;
    if (engine::Object* t = _target.Get(); t && m) m->RotateTarget(t->Position());
}

void SpecificEmotion::OnUpdate() {
    const double now = Now();
    // Each tick re-arms the check; a state left without ticks for longer stays as it is.
    if (_recheckTime < now) return;
    _recheckTime = now + RecheckSeconds;
    // Tested before the idle check, so the end time also cuts off an animation still playing.
    if (_endTime != NoEnd && _endTime < now) {
        End(false);
        return;
    }
    LevelItemCharacter* c = GetCharacter();
    // Replaying before the animation is over would restart it every tick.
    if (!c || !c->IsAnimationIdle()) return;
    if (CharacterMovement* m = GetMovement()) m->Stop();
    c->PlayAnimation(_emotion, false, nullptr);
}

void SpecificEmotion::OnEnd(bool) {
    if (LevelItemCharacter* c = GetCharacter()) c->PlayAnimation("Idle", false, nullptr);
}

}  // namespace CharacterAiDefaultStates
