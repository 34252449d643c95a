#include "game/ai/states/SearchingItemsAndWalking.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/states/DrivingCar.h"
#include "game/ai/states/RandomEmotion.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/ai/AiRandomInput.h"

namespace CharacterAiDefaultStates {

namespace {
constexpr int LookRadius = 10;
// A draw of 0 to 99 at or above this greets the character met.
constexpr int GreetDraw = 91;
constexpr float TeleportRange = 1000;
}  // namespace

bool SearchingItemsAndWalking::DoINeedToFindEquip() const {
    CharacterAi* ai = GetCharacterAi();
    return ai && static_cast<double>(ai->LastTimeEquipItem) + EquipWaitSeconds < Now();
}

void SearchingItemsAndWalking::OnStart() {
    _lookCoolDown = 1;
    const double now = Now();
    _exitTimer = now + MaxTime;
    LevelItemCharacter* c = GetCharacter();
    _lookCoolDownTimer = now + 1 + (c ? c->GetWorld().Random().Range(0.0f, 0.5f) : 0.0f);
}

void SearchingItemsAndWalking::OnUpdate() {
    CharacterMovement* m = GetMovement();
    if (!m || m->IsPending()) return;
    ItemSearching();
    // The search may have handed over to another state.
    if (!IsEnded) UsualMove();
    if (!IsEnded && _exitTimer < Now()) End(false);
}

void SearchingItemsAndWalking::OnEnd(bool) {
    if (CharacterMovement* m = GetMovement()) m->Stop();
}

void SearchingItemsAndWalking::ItemSearching() {
    LevelItemCharacter* c = GetCharacter();
    CharacterMovement* m = GetMovement();
    CharacterAi* ai = GetCharacterAi();
    if (!c || !m || !ai) return;
    const double now = Now();
    LevelItem* item = _closesItem.Get();
    if (item && item->IsDestroyed()) item = nullptr;
    if (item && m->CanReachArea(item->BottomPosition())) {
        auto* car = engine::As<LevelItemCar>(item);
        auto* equip = engine::As<LevelItemEquip>(item);
        if ((car && car->HasDriver()) || (equip && equip->Owner()) || (!car && !equip)) {
            _closesItem = {};
            return;
        }
        if (glm::distance(item->BottomPosition(), c->BottomPosition()) >= TakeDistance) {
            m->Move(item->BottomPosition());
            return;
        }
        if (car && !car->AiIsEnable) {
            // The car drives off at random on its own AI; the driving state keeps the character seated.
            auto& input = car->GetObject().AddComponent<AiCar::AiRandomInput>();
            car->EnableAi(&input, c->GetWorld().Random().Range(0.0f, 1.0f));
            car->InjectDriver(c);
            if (CharacterAiBehaviour* b = ai->Behaviour()) b->StartState(std::make_shared<DrivingCar>(ai, car));
            return;
        }
        if (equip && c->GetEquipPart()) c->TryEquip(equip);
        _closesItem = {};
        End(false);
        return;
    }
    if (_lookCoolDownTimer > now) return;
    engine::World& world = c->GetWorld();
    _lookCoolDownTimer = now + _lookCoolDown + world.Random().Range(0.0f, 0.5f * _lookCoolDown);
    CharacterAiBehaviour* b = ai->Behaviour();
    if (!b) return;
    // A copy: starting a state below may scan again.
    const std::vector<engine::Ref<LevelEntity>> around = b->LookAroundAll(LookRadius, false);
    bool greetingDrawn = false;
    for (const auto& ref : around) {
        LevelEntity* e = ref.Get();
        if (!e) continue;
        // Someone nearby is only greeted, by one draw a scan; most of what a scan finds is people.
        if (auto* part = engine::As<LevelCharacterPartSelfHealth>(e)) {
            if (greetingDrawn || part->IsDestroyed() || part->GetObject().IsDestroying()) continue;
            if (AiDraw::Draw(world) >= GreetDraw) {
                b->StartState(
                    std::make_shared<RandomEmotion>(std::vector<std::string>{"Greetings"}, &part->GetObject()));
                End(false);
                return;
            }
            greetingDrawn = true;
            continue;
        }
        auto* item = engine::As<LevelItem>(e);
        if (!item || item->IsDestroyed()) continue;
        // Only a free gun, when one is wanted, or a car without a driver is gone for: the navigation is asked whether
        // it can be reached only then, not for each prop around.
        auto* equip = engine::As<LevelItemEquip>(item);
        auto* car = equip ? nullptr : engine::As<LevelItemCar>(item);
        const bool gun = equip && !equip->Owner() && DoINeedToFindEquip();
        if (!gun && !(car && !car->HasDriver())) continue;
        if (!m->CanReachArea(e->BottomPosition())) continue;
        if (gun) {
            if (!ai->IsCanSee(equip->Position())) continue;
            if (c->GetEquipPart()) _closesItem = engine::Ref<LevelItem>(equip);
            return;
        }
        if (ai->IsCanSee(car->Position())) {
            _closesItem = engine::Ref<LevelItem>(car);
            return;
        }
    }
}

void SearchingItemsAndWalking::UsualMove() {
    LevelItemCharacter* c = GetCharacter();
    CharacterMovement* m = GetMovement();
    CharacterAi* ai = GetCharacterAi();
    if (!c || !m || !ai) return;
    const double now = Now();
    if (_changeDirectionTimer >= now && m->IsMoving()) return;
    _changeDirectionTimer = now + ChangeDirectionTime;
    const engine::Vec3 at = c->GetObject().Position();
    engine::Vec3 place{0};
    if (ai->Path() && m->GetMovePlaceOnPath(ai->Path(), place) && m->CanReachArea(place)) {
        if (glm::distance(place, at) > FarWaypoint) {
            // Stays put when nothing is found: the next tick tries again, since the character stands.
            if (m->GetRandomPlaceAround(at, WalkRange, place)) m->Move(place);
        } else {
            m->Move(place);
        }
        return;
    }
    if (m->GetRandomPlaceAround(at, WalkRange, place) || m->GetRandomPlaceAround(at, WalkRange, place)) {
        m->Move(place);
        return;
    }
    if (m->GetRandomPlaceAround(at, TeleportRange, place)) {
        m->Teleport(place);
        return;
    }
    engine::Log::Warning("Character stuck at, remove it {}", fmt::format("({:.2f}, {:.2f}, {:.2f})", at.x, at.y, at.z));
    c->Death();
}

}  // namespace CharacterAiDefaultStates
