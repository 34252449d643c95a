/*
 * Waits for the character's animation to be idle, makes a single attempt at an emotion, and ends
 * at the next idle tick. A greeting is tried first, then Laugh, then Tarrified; other names in the
 * list play nothing.
 */
#include "game/ai/states/RandomEmotion.h"

#include <algorithm>

#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/ai/AiDraw.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/body/CharacterMovement.h"

namespace CharacterAiDefaultStates {

namespace {
constexpr int GreetRadius = 10;
// A draw of 0 to 99 at or above this greets.
constexpr int GreetDraw = 1;
}  // namespace

RandomEmotion::RandomEmotion(std::vector<std::string> emotions, engine::Object* target)
    : _emotions(std::move(emotions)), _target(target) {}

bool RandomEmotion::Has(const std::string& key) const {
    return std::find(_emotions.begin(), _emotions.end(), key) != _emotions.end();
}

void RandomEmotion::OnStart() {
    if (CharacterMovement* m = GetMovement()) m->Stop();
    if (CharacterAi* ai = GetCharacterAi()) ai->SetTarget(nullptr, false);
}

void RandomEmotion::OnUpdate() {
    LevelItemCharacter* c = GetCharacter();
    if (!c) return;
    // Any animation state but 0 ends this one, whether or not the emotion has been tried.
    if (!c->IsAnimationState(0)) {
        End(false);
        return;
    }
    if (!c->IsAnimationIdle()) return;
    if (_used) {
        End(false);
        return;
    }
    // Set before the choice, so an attempt that plays nothing also counts and the state cannot
    // linger.
    _used = true;
    // The draw is made only when a greeting is listed. A 0 falls through to the other emotions; 1
    // to 99 greet.
    if (Has("Greetings") && AiDraw::Draw(c->GetWorld()) >= GreetDraw) {
        if (!_target.Get()) {
            CharacterAiBehaviour* b = GetCharacterAi() ? GetCharacterAi()->Behaviour() : nullptr;
            std::vector<engine::Ref<LevelEntity>> around;
            if (b) around = b->LookAroundTargets(GreetRadius);
            // Entries may have died since the scan, so the first one still alive is taken.
            for (const auto& e : around)
                if (LevelEntity* first = e.Get()) {
                    _target = engine::Ref<engine::Object>(&first->GetObject());
                    break;
                }
        }
        engine::Object* target = _target.Get();
        // With nobody to greet, nothing is played, not even a listed Laugh.
        if (!target) return;
        if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(c->GetWorld()))
            audio->PlayOneShot("bottleman_aggro", 1);
        c->PlayAnimation("Greetings", false, nullptr);
        if (CharacterMovement* m = GetMovement()) m->SetRotateAndLookTargetInstant(target->Position());
        return;
    }
    if (Has("Laugh"))
        c->PlayAnimation("Laugh", false, nullptr);
    else if (Has("Tarrified"))
        c->PlayAnimation("Tarrified", false, nullptr);
}

}  // namespace CharacterAiDefaultStates
