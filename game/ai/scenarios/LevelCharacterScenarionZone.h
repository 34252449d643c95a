#pragma once
// An area with emotion spots, its direct children, where idle characters sit, look around or exercise: walking
// to a free spot out of the player's sight, or put there at once when they have only just woken. It takes the
// characters of its spawner as they are made, and those that walk into its trigger.

#include <vector>

#include "engine/math/Math.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/scenarios/CharacterBehaviourScenario.h"

class LevelSpawner;

class LevelCharacterScenarionZoneItemEmotion : public engine::Component {
public:
    enum class Emotions { Sit = 0, Phys = 1, Lay = 2, Look = 3 };
    static void Describe(engine::Fields<LevelCharacterScenarionZoneItemEmotion>& f);

    Emotions Emotion() const { return _current; }
    // The animation key the spot plays.
    const char* Key() const;
    // A walking-mesh point within 1 of the target.
    bool CanReachArea(engine::Vec3 target) const;
    bool GetRandomPlaceAround(engine::Vec3 center, float range, engine::Vec3& place) const;

    void Awake() override;

private:
    Emotions _current = Emotions::Sit;
};

class LevelCharacterScenarionZone : public CharacterBehaviourScenario {
public:
    static void Describe(engine::Fields<LevelCharacterScenarionZone>& f);

    static constexpr float SpotReach = 2;
    static constexpr float FarFromCamera = 100;
    static constexpr int PlayHereDraw = 51;
    static constexpr float JustActivatedSeconds = 0.5f;

    const std::vector<engine::Ref<LevelItemCharacter>>& Characters() const { return _characters; }
    // Registers the character and its three handlers; whether the zone may steer it now.
    bool AddCharacter(LevelItemCharacter* character);
    void RemoveCharacter(LevelItemCharacter* character);
    void OnEnter(LevelItemCharacter* character);
    void OnExit(LevelItemCharacter* character);
    // The first spot within reach of the position, in child order.
    LevelCharacterScenarionZoneItemEmotion* TryGetCloses(engine::Vec3 position) const;
    // A free spot out of the main camera's range, drawn uniformly; none without one.
    LevelCharacterScenarionZoneItemEmotion* GetRandomPlace() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void OnAwake() override;

private:
    void OnSpawned(LevelItemCharacter& character) { OnEnter(&character); }
    void OnActivateItem(CharacterAi::LevelCharacterAiActiveEvent& message);
    void OnActivateEvent(LevelItemCharacter& character, bool active);
    void OnChangeStateEvent(CharacterAiBehaviour::CharacterAiBehaviourState& state);
    void Unsubscribe(LevelItemCharacter& character);
    bool HasClosed(engine::Vec3 spot) const;
    void PlayAnimation(LevelItemCharacter& character, LevelCharacterScenarionZoneItemEmotion& spot);
    void DropGone();

    engine::Ref<LevelSpawner> _spawner;
    bool _onlyCharactersFromSpawn = true;
    std::vector<engine::Ref<LevelItemCharacter>> _characters;
};
