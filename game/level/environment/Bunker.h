#pragma once
// A bunker: each lever lights its lamp; once every lamp is lit the cover lifts off the gate button, and the button
// opens the gate for good and unlocks the bunker's hidden catalogue items in the profile.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/firstperson/interaction/CameraRayCast.h"

namespace engine {
class Animator;
}

class Lever : public engine::Component, public FPC::IInteractable {
public:
    static void Describe(engine::Fields<Lever>& f);
    engine::Event<Lever&> OnInteractEvent;

    bool IsCanInteract() override { return true; }
    // It stays on once pulled; pulling it again only tells its bunker again.
    void Interact(LevelItemPlayer* player) override;

private:
    engine::Ref<engine::Object> _leaverOn;
    engine::Ref<engine::Object> _leaverOff;
    engine::Ref<engine::Object> _lamp;
};

class BunkerButton;

class Bunker : public engine::Component {
public:
    static constexpr const char* OpeningState = "GatesOpening";
    static void Describe(engine::Fields<Bunker>& f);

    void Start() override;
    void OnTrigger(Lever& lever);
    void Open();
    bool IsOpened() const { return _isOpened; }
    bool IsArmed() const;

private:
    // Catalogue ids of the hidden items the opened gate unlocks.
    std::vector<std::string> _openRewards;
    std::vector<engine::Ref<Lever>> _levers;
    // One lamp a lever, in the order of the levers.
    std::vector<engine::Ref<engine::Object>> _lampsDoor;
    engine::Ref<engine::Object> _bcover;
    engine::Ref<BunkerButton> _doorButton;
    engine::Ref<engine::Animator> _doorAnimation;
    std::vector<bool> _leversOn;
    bool _isOpened = false;
};

class BunkerButton : public engine::Component, public FPC::IInteractable {
public:
    static void Describe(engine::Fields<BunkerButton>& f);
    bool IsCanInteract() override { return true; }
    void Interact(LevelItemPlayer* player) override;

private:
    engine::Ref<Bunker> _door;
};
