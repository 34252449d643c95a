/*
 * Declares three components that work together through engine::Ref links and one event. A
 * LobbyMapItem owns a share of its map record and offers a click event that carries that record's
 * raw pointer. LobbyMaps keeps the items in a list, takes the same pointer type in its selection
 * methods and holds a link to the LobbyLevelMaster.
 */
#pragma once
// The lobby: its master with the main panel and the map list behind a fader, and the map list of one type.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class UiButton;
}  // namespace engine
namespace Vexmor {
class AudioControllerSubscriber;
}
class Map;
class CustomToggleUi;

class LobbyLevelMaster : public Vexmor::LevelMaster {
public:
    static constexpr float FadeSeconds = 0.3f;
    static void Describe(engine::Fields<LobbyLevelMaster>& f);

    void PlayMusic();
    void StopMusic();
    void OpenMain();
    void OpenMaps();
    void ShowCategory(engine::Object* prevCat, engine::Object* nextCat);
    void OnClickShop();
    void OnClickSettings();
    // Reads the flag that starts out false; callers can ask for it but have no way to set it from
    // outside.
    bool IsLocked() const { return _lock; }

protected:
    void OnAwake() override;
    void OnStart() override;

private:
    // Takes Refs where ShowCategory takes raw pointers: a routine can outlive the call that
    // started it, and a Ref can be tested again after a wait.
    engine::Routine Change(engine::Ref<engine::Object> prevCat, engine::Ref<engine::Object> nextCat);
    engine::Ref<engine::Object> _maps;
    engine::Ref<engine::CanvasGroup> _fader;
    engine::Ref<engine::Object> _main;
    engine::Ref<Vexmor::AudioControllerSubscriber> _music;
    bool _lock = false;
};

class LobbyMapItem : public engine::Component {
public:
    static void Describe(engine::Fields<LobbyMapItem>& f);

    // Listeners receive a plain pointer without ownership; the item's Data is what keeps the
    // record alive here.
    engine::Event<const Map*> OnClickedEvent;
    std::shared_ptr<const Map> Data;
    bool IsSelected = false;

    void Init(std::shared_ptr<const Map> a);
    void Select(bool a);
    void OnClick();

private:
    engine::Ref<engine::Object> _blocked;
    engine::Ref<engine::Object> _comingSoon;
    engine::Ref<engine::Object> _notSelected;
    engine::Ref<engine::Object> _selected;
    engine::Ref<engine::Object> _titleHeader;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _title;
};

class LobbyMaps : public engine::Component {
public:
    static void Describe(engine::Fields<LobbyMaps>& f);

    void Start() override;
    void OnToggle();
    void Fill(int type);
    void SelectMaps(const Map* a);
    void OnSelectMaps(const Map* map);
    void OnClickPlay();
    // Hands out the live list by reference, not a copy, so a caller sees later changes to it.
    const std::vector<engine::Ref<LobbyMapItem>>& Items() const { return _items; }

private:
    engine::Ref<LobbyLevelMaster> _levelMaster;
    engine::Ref<engine::UiButton> _playButton;
    std::string _mapItemPrefab;
    std::vector<engine::Ref<CustomToggleUi>> _toggles;
    engine::Ref<engine::Image> _preview;
    engine::Ref<engine::Text> _description;
    engine::Ref<engine::Object> _container;
    std::vector<engine::Ref<LobbyMapItem>> _items;
};
