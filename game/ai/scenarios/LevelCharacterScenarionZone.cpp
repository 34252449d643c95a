/*
 * Steers characters between emotion spots in a cycle. Spawner, trigger, activation and state
 * events lead to OnEnter, which registers the character through AddCharacter, claims its AI and,
 * if it is idle, picks a spot. PlayAnimation then starts a timed emotion there, at once or after a
 * walk, and the return to idle brings the character to OnEnter again. The list of registered
 * characters also decides which spots are free. OnExit gives up the claim and the handlers.
 */
#include "game/ai/scenarios/LevelCharacterScenarionZone.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/World.h"
#include "framework/common/Utils.h"
#include "game/ai/AiDraw.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/ai/states/MoveTo.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/ai/states/SpecificEmotion.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"

namespace {
using Zone = LevelCharacterScenarionZone;
using Spot = LevelCharacterScenarionZoneItemEmotion;

CharacterAi* AiOf(LevelItemCharacter* c) { return c ? dynamic_cast<CharacterAi*>(c->AiHost()) : nullptr; }
// Subscribing and unsubscribing both build their handler here from the same zone and method, so
// that the removal names exactly what was added.
Vexmor::EventHandler<CharacterAi::LevelCharacterAiActiveEvent> ActiveHandler(
    Zone* zone, void (Zone::*method)(CharacterAi::LevelCharacterAiActiveEvent&)) {
    return {zone, method};
}
// Seconds an emotion on a spot lasts: 30 up to (not including) 10000.
constexpr int LeastStay = 30;
constexpr int MostStay = 10000;
}  // namespace

// ---------------------------------------------------------------- spots

void Spot::Describe(engine::Fields<Spot>& f) { f.Add("_current", &Spot::_current); }

// Lay has no key of its own and would come out as "Phys"; Awake replaces it with Sit.
const char* Spot::Key() const {
    switch (_current) {
        case Emotions::Sit:
            return "Sit";
        case Emotions::Look:
            return "Look";
        default:
            return "Phys";
    }
}

void Spot::Awake() {
    if (_current == Emotions::Lay) {
        engine::Log::Info("Force set sit {}", GetObject().Path());
        _current = Emotions::Sit;
    }
}

// Asks only whether the walking mesh comes near the target; no route to it is computed. False
// without a navigation system.
bool Spot::CanReachArea(engine::Vec3 target) const {
    const auto* nav = GetWorld().GetSystem<engine::NavigationSystem>();
    return nav && nav->SamplePosition(target, 1).has_value();
}

// Tries up to 30 random points and takes the first that lies near the walking mesh. The result may
// fall slightly outside the range, as the point is moved onto the mesh: with a range of 10 it can
// be up to 11 from the center. On failure the place is set to the origin, so the return value must
// be tested before it is used.
bool Spot::GetRandomPlaceAround(engine::Vec3 center, float range, engine::Vec3& place) const {
    engine::World& world = GetWorld();
    if (const auto* nav = world.GetSystem<engine::NavigationSystem>()) {
        for (int i = 0; i < 30; ++i) {
            if (auto hit = nav->SamplePosition(center + world.Random().InsideUnitSphere() * range, 1)) {
                place = hit->position;
                return true;
            }
        }
    }
    place = engine::Vec3(0);
    return false;
}

// ---------------------------------------------------------------- zone

void Zone::Describe(engine::Fields<Zone>& f) {
    f.Add("_spawner", &Zone::_spawner).Add("_onlyCharactersFromSpawn", &Zone::_onlyCharactersFromSpawn);
}

void Zone::OnAwake() {
    if (LevelSpawner* spawner = _spawner.Get()) spawner->OnSpawnCharacterEvent.Add(*this, &Zone::OnSpawned);
}

void Zone::DropGone() {
    std::erase_if(_characters, [](const engine::Ref<LevelItemCharacter>& c) { return !c.Get(); });
}

// The counterpart of the subscriptions in AddCharacter; a handler added there must be removed here
// too. It also runs for characters that hold no handlers yet.
void Zone::Unsubscribe(LevelItemCharacter& character) {
    character.UnSubscribeEvent(ActiveHandler(this, &Zone::OnActivateItem));
    if (CharacterAi* ai = AiOf(&character)) ai->OnChangeStateEvent.Remove(*this, &Zone::OnChangeStateEvent);
    character.OnActivateEvent.Remove(*this, &Zone::OnActivateEvent);
}

// A false result does not undo the registration. The character stays listed with its handlers, so
// the zone hears of it when it wakes or turns idle and can try again.
bool Zone::AddCharacter(LevelItemCharacter* character) {
    if (!character) return false;
    DropGone();
    if (std::find(_characters.begin(), _characters.end(), character) == _characters.end())
        _characters.emplace_back(*character);
    // Each handler is held once, however often the character comes back.
    Unsubscribe(*character);
    character->SubscribeEvent(ActiveHandler(this, &Zone::OnActivateItem));
    CharacterAi* ai = AiOf(character);
    if (ai) ai->OnChangeStateEvent.Add(*this, &Zone::OnChangeStateEvent);
    character->OnActivateEvent.Add(*this, &Zone::OnActivateEvent);
    // A character without a CharacterAi ends up false here, since IsCanSetScenario refuses a null
    // AI.
    return character->Settings().CanFallowScenarios && IsCanSetScenario(ai);
}

void Zone::RemoveCharacter(LevelItemCharacter* character) {
    DropGone();
    if (!character) return;
    std::erase_if(_characters, [character](const engine::Ref<LevelItemCharacter>& c) { return c.Get() == character; });
    Unsubscribe(*character);
}

// Can run many times for one character, as each return to idle leads here; the registration is
// therefore made to be repeatable.
void Zone::OnEnter(LevelItemCharacter* character) {
    if (!character) return;
    // With the flag set, which is the default, a zone without a spawner accepts nobody, not even
    // through its trigger.
    if (_onlyCharactersFromSpawn && !(_spawner.Get() && _spawner->HasItem(character))) return;
    CharacterMovement* movement = character->Movement();
    // Refused but not activated: moved to a free spot without an animation, so that it already
    // stands there on waking. An activated one that was refused stays where it is.
    if (!AddCharacter(character)) {
        if (!character->IsActivate && movement)
            if (Spot* spot = GetRandomPlace()) movement->Teleport(spot->GetObject().Position());
        return;
    }
    CharacterAi* ai = AiOf(character);
    SetScenario(ai);
    CharacterAiBehaviour* b = ai ? ai->Behaviour() : nullptr;
    // A character busy with something else is claimed but not interrupted; OnChangeStateEvent
    // brings it back once it is idle.
    if (!b || !b->IsCurrentState<CharacterAiDefaultStates::SearchingItemsAndWalking>()) return;
    engine::World& world = GetWorld();
    if (Spot* near = TryGetCloses(character->BottomPosition()); near && AiDraw::Draw(world) < PlayHereDraw) {
        PlayAnimation(*character, *near);
        return;
    }
    Spot* spot = GetRandomPlace();
    if (!spot) return;
    const double now = world.Time().Time();
    // Activated at 100.0 and handled at 100.3, the character is put on the spot; at 100.6 it has
    // to walk there.
    if (now - character->ActivatedTime < JustActivatedSeconds) {
        if (movement) movement->Teleport(spot->GetObject().Position());
        PlayAnimation(*character, *spot);
        return;
    }
    // The callback runs on arrival, when the character, the spot or the zone may be gone.
    // References are captured instead of pointers so that it can check all three.
    engine::Ref<LevelItemCharacter> who(*character);
    engine::Ref<Spot> where(*spot);
    engine::Ref<Zone> self(*this);
    b->StartState(std::make_shared<CharacterAiDefaultStates::MoveTo>(spot->GetObject().Position(),
                                                                     spot->GetObject().Forward(), [who, where, self] {
                                                                         if (who.Get() && where.Get() && self.Get())
                                                                             self->PlayAnimation(*who, *where);
                                                                     }));
}

void Zone::OnExit(LevelItemCharacter* character) {
    if (!character) return;
    // Cleared only if this zone holds the claim; a scenario that has taken over in the meantime
    // keeps the character.
    if (CharacterAi* ai = AiOf(character); ai && ai->Scenario() == this) ai->SetScenario(nullptr);
    RemoveCharacter(character);
}

void Zone::OnActivateItem(CharacterAi::LevelCharacterAiActiveEvent& message) {
    if (message.IsActivate)
        OnEnter(message.Character.Get());
    else
        OnExit(message.Character.Get());
}

// The flag is not needed: OnEnter reads the character's own IsActivate and moves a sleeping one to
// a spot.
void Zone::OnActivateEvent(LevelItemCharacter& character, bool) { OnEnter(&character); }

void Zone::OnChangeStateEvent(CharacterAiBehaviour::CharacterAiBehaviourState& state) {
    // Back to idle inside the zone: given a spot again.
    auto* idle = dynamic_cast<CharacterAiDefaultStates::SearchingItemsAndWalking*>(&state);
    if (idle) OnEnter(idle->GetCharacter());
}

void Zone::OnTriggerEnter(engine::Collider& other) {
    if (auto* c = other.GetObject().GetComponent<LevelItemCharacter>()) OnEnter(c);
}

void Zone::OnTriggerExit(engine::Collider& other) {
    if (auto* c = other.GetObject().GetComponent<LevelItemCharacter>()) OnExit(c);
}

// Child order decides, not distance: with spots 1.9 and 0.5 away, the one at 1.9 wins if it comes
// first.
Spot* Zone::TryGetCloses(engine::Vec3 position) const {
    engine::Object& me = GetObject();
    for (int i = 0; i < me.ChildCount(); ++i) {
        engine::Object& child = me.Child(i);
        if (glm::distance(child.Position(), position) < SpotReach) return child.GetComponent<Spot>();
    }
    return nullptr;
}

// Whether a spot is taken is worked out from where the listed characters stand, not stored, so a
// spot becomes free by itself when its user walks off.
bool Zone::HasClosed(engine::Vec3 spot) const {
    for (const auto& ref : _characters)
        if (LevelItemCharacter* c = ref.Get(); c && glm::distance(c->BottomPosition(), spot) < SpotReach) return true;
    return false;
}

Spot* Zone::GetRandomPlace() const {
    engine::World& world = GetWorld();
    const engine::Camera* camera = engine::Camera::Main(world);
    std::vector<Spot*> free;
    engine::Object& me = GetObject();
    for (int i = 0; i < me.ChildCount(); ++i) {
        engine::Object& child = me.Child(i);
        auto* spot = child.GetComponent<Spot>();
        if (!spot) continue;
        // A spot exactly 100 away is still too close. Without a main camera the test is dropped
        // and distance rules out no spot.
        if (camera && glm::distance(camera->GetObject().Position(), child.Position()) <= FarFromCamera) continue;
        if (!HasClosed(child.Position())) free.push_back(spot);
    }
    // The random pick needs at least one element, hence the test for an empty list.
    return free.empty() ? nullptr : Vexmor::Utils::RandomElement(free, world.Random());
}

// Starts the emotion wherever the character is now; bringing it to the spot is up to the caller.
// Does nothing without a behaviour.
void Zone::PlayAnimation(LevelItemCharacter& character, Spot& spot) {
    CharacterAi* ai = AiOf(&character);
    CharacterAiBehaviour* b = ai ? ai->Behaviour() : nullptr;
    if (!b) return;
    const auto stay = static_cast<float>(GetWorld().Random().Range(LeastStay, MostStay));
    b->StartState(
        std::make_shared<CharacterAiDefaultStates::SpecificEmotion>(GetWorld(), spot.Key(), &spot.GetObject(), stay));
}
