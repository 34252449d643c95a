/*
 * Runs the lobby: it swaps the main and the maps screen behind a fade, fills the list of maps and
 * starts the chosen one. A tap goes from a tile through its click event to LobbyMaps, which
 * updates the preview and marks the tile; OnClickPlay later searches the tiles for that mark.
 * Screen changes share one lock, held from ShowCategory until the fade routine has ended.
 */
#include "game/level/lobby/Lobby.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Names.h"
#include "game/level/flow/StartRouting.h"
#include "game/level/flow/WindowLoading.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/windows/CustomControls.h"
#include "game/level/windows/PauseWindows.h"
#include "game/managers/GameControllers.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/ads/AdsController.h"
#include "game/meta/ads/InterstitialTimer.h"
#include "game/meta/windows/ShopWindows.h"

namespace {
// Being blocked outweighs being unavailable: a map with both marks is neither playable nor coming
// soon.
bool Playable(const Map& m) { return !m.IsUnAvailable() && !m.IsBlocked(); }
bool ComingSoon(const Map& m) { return m.IsUnAvailable() && !m.IsBlocked(); }
}  // namespace

void LobbyLevelMaster::Describe(engine::Fields<LobbyLevelMaster>& f) {
    f.Add("_maps", &LobbyLevelMaster::_maps)
        .Add("_fader", &LobbyLevelMaster::_fader)
        .Add("_main", &LobbyLevelMaster::_main)
        .Add("_music", &LobbyLevelMaster::_music)
        .Action("OpenMain", &LobbyLevelMaster::OpenMain)
        .Action("OpenMaps", &LobbyLevelMaster::OpenMaps)
        .Action("OnClickShop", &LobbyLevelMaster::OnClickShop)
        .Action("OnClickSettings", &LobbyLevelMaster::OnClickSettings);
}

void LobbyLevelMaster::OnAwake() {
    // Starts fully covered, so the first change has nothing to darken and its second half reveals
    // the lobby.
    if (auto* f = _fader.Get()) f->SetAlpha(1);
    PlayMusic();
    OpenMain();
}

void LobbyLevelMaster::OnStart() {
    LevelMaster::OnStart();
    StartRoutine(InterstitialTimer::Run(*this, InterstitialTimer::Place::Lobby));
    if (auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld())) ads->HideBanner();
}

void LobbyLevelMaster::PlayMusic() {
    if (auto* m = _music.Get())
        if (auto* s = m->Source()) s->Play();
}

void LobbyLevelMaster::StopMusic() {
    if (auto* m = _music.Get())
        if (auto* s = m->Source()) s->Stop();
}

void LobbyLevelMaster::OpenMain() {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_main_click);
    ShowCategory(_maps.Get(), _main.Get());
}

void LobbyLevelMaster::OpenMaps() {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_main_click);
    if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        collector->ReportFtue("AnalyticsFtueFirstOpenMapsEventSent", "FirstOpenMaps");
    ShowCategory(_main.Get(), _maps.Get());
}

void LobbyLevelMaster::ShowCategory(engine::Object* prevCat, engine::Object* nextCat) {
    // A request made during a change is dropped, not queued; otherwise two routines would fight
    // over the fader.
    if (_lock) return;
    _lock = true;
    // The routine runs on over many frames, so it gets references that it can check again, not
    // bare pointers.
    StartRoutine(Change(engine::Ref<engine::Object>(prevCat), engine::Ref<engine::Object>(nextCat)));
}

engine::Routine LobbyLevelMaster::Change(engine::Ref<engine::Object> prevCat, engine::Ref<engine::Object> nextCat) {
    auto fade = [this](float from, float to, float t) {
        if (auto* f = _fader.Get()) f->SetAlpha(from + (to - from) * std::min(1.0f, t / FadeSeconds));
    };
    // Starts from the present alpha to avoid a jump: from 0.2, half the time gives 0.6.
    float start = _fader ? _fader->Alpha() : 0;
    // Unscaled time keeps the fade running while the game's time is slowed or stopped.
    for (float t = 0; t < FadeSeconds; t += GetWorld().Time().UnscaledDeltaTime()) {
        fade(start, 1, t);
        co_await engine::WaitFrame();
    }
    // The loop ends without having drawn its last value, so full cover is set here, before the
    // screens are swapped beneath it.
    fade(start, 1, FadeSeconds);
    if (auto* n = nextCat.Get()) n->SetActive(true);
    if (auto* p = prevCat.Get()) p->SetActive(false);
    for (float t = 0; t < FadeSeconds; t += GetWorld().Time().UnscaledDeltaTime()) {
        fade(1, 0, t);
        co_await engine::WaitFrame();
    }
    fade(1, 0, FadeSeconds);
    // The lock is opened only here, so an early exit added above would block every later screen
    // change.
    _lock = false;
}

void LobbyLevelMaster::OnClickShop() {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_main_click);
    if (auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld()))
        windows->Show<WindowShop>();
}

void LobbyLevelMaster::OnClickSettings() {
    if (auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld()))
        windows->Show<WindowPause>();
}

void LobbyMapItem::Describe(engine::Fields<LobbyMapItem>& f) {
    f.Add("_blocked", &LobbyMapItem::_blocked)
        .Add("_comingSoon", &LobbyMapItem::_comingSoon)
        .Add("_notSelected", &LobbyMapItem::_notSelected)
        .Add("_selected", &LobbyMapItem::_selected)
        .Add("_titleHeader", &LobbyMapItem::_titleHeader)
        .Add("_icon", &LobbyMapItem::_icon)
        .Add("_title", &LobbyMapItem::_title)
        .Action("OnClick", &LobbyMapItem::OnClick);
}

void LobbyMapItem::Init(std::shared_ptr<const Map> a) {
    // The tile shares ownership of the map, which keeps the pointer sent with its click valid. The
    // map must not be null, as it is read straight away.
    Data = std::move(a);
    if (auto* i = _icon.Get()) i->SetPicture(Data->Picture());
    if (auto* t = _title.Get()) t->SetText(Data->Name());
    if (auto* o = _comingSoon.Get()) o->SetActive(ComingSoon(*Data));
    if (auto* o = _blocked.Get()) o->SetActive(Data->IsBlocked());
    // Puts both selection marks into a known state, whatever the prefab shows.
    Select(false);
}

void LobbyMapItem::Select(bool a) {
    // Only selecting is refused; clearing the mark works for every map. An unplayable map can thus
    // be previewed without its tile ever being selected.
    if (a && Data && !Playable(*Data)) return;
    IsSelected = a;
    if (auto* o = _selected.Get()) o->SetActive(a);
    if (auto* o = _notSelected.Get()) o->SetActive(!a);
}

void LobbyMapItem::OnClick() {
    // A tile that cannot be played stays silent: no sound and no event.
    if (!Data || !Playable(*Data)) return;
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_main_click);
    OnClickedEvent(Data.get());
}

void LobbyMaps::Describe(engine::Fields<LobbyMaps>& f) {
    f.Add("_levelMaster", &LobbyMaps::_levelMaster)
        .Add("_playButton", &LobbyMaps::_playButton)
        .Add("_mapItemPrefab", &LobbyMaps::_mapItemPrefab)
        .Add("_toggles", &LobbyMaps::_toggles)
        .Add("_preview", &LobbyMaps::_preview)
        .Add("_description", &LobbyMaps::_description)
        .Add("_container", &LobbyMaps::_container)
        .Action("OnToggle", &LobbyMaps::OnToggle)
        .Action("OnClickPlay", &LobbyMaps::OnClickPlay);
}

void LobbyMaps::Start() { Fill(static_cast<int>(Map::MapType::SandBox)); }

void LobbyMaps::OnToggle() {
    // The index of the first toggle that is on serves as the map type, so the toggles must stand
    // in the order of the type numbers. With none on, the type stays at -1.
    int type = -1;
    for (size_t i = 0; i < _toggles.size(); ++i)
        if (_toggles[i] && _toggles[i]->IsOn()) {
            type = static_cast<int>(i);
            break;
        }
    Fill(type);
}

void LobbyMaps::Fill(int type) {
    // Runs backwards so that the indices still to come hold even if a child leaves the container
    // at once.
    if (engine::Object* c = _container.Get())
        for (int i = c->ChildCount() - 1; i >= 0; --i) GetWorld().Destroy(c->Child(i));
    // Emptied even when no data is found below, so no reference to an old tile is left for
    // OnClickPlay.
    _items.clear();
    auto* data = Vexmor::GameManager::FindController<DataBaseControllerWrapper>(GetWorld());
    if (!data) return;
    for (const auto& map : data->GetGameData()->Maps) {
        if (static_cast<int>(map->Type()) != type || !map->IsEnable()) continue;
        engine::Object* o = GetWorld().Instantiate(_mapItemPrefab, _container.Get());
        auto* tile = o ? o->GetComponent<LobbyMapItem>() : nullptr;
        if (!tile) continue;
        // Both handlers answer a tap, while the automatic choice below calls SelectMaps alone, so
        // that only a player's own choice is reported.
        tile->OnClickedEvent.Add(*this, &LobbyMaps::SelectMaps);
        tile->OnClickedEvent.Add(*this, &LobbyMaps::OnSelectMaps);
        tile->Init(map);
        _items.emplace_back(tile);
        // The tile is already in _items and has its map, both of which SelectMaps needs to mark
        // it. If this first map is not playable, no tile is marked and Play is disabled.
        if (_items.size() == 1) SelectMaps(map.get());
    }
}

void LobbyMaps::SelectMaps(const Map* a) {
    if (!a) return;
    if (auto* p = _preview.Get()) p->SetPicture(a->Picture());
    if (auto* d = _description.Get()) d->SetText(a->Description());
    // Tiles are matched by the address of the map, so the pointer has to come from the same data
    // that filled the list.
    for (auto& t : _items)
        if (LobbyMapItem* tile = t.Get()) tile->Select(tile->Data.get() == a);
    if (auto* b = _playButton.Get()) b->SetInteractable(Playable(*a));
    // A map that is coming soon hides its text and picture; a blocked one still shows both, with
    // Play disabled.
    if (auto* d = _description.Get()) d->GetObject().SetActive(!ComingSoon(*a));
    if (auto* p = _preview.Get()) p->GetObject().SetActive(!ComingSoon(*a));
}

void LobbyMaps::OnSelectMaps(const Map* map) {
    if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()); collector && map)
        collector->ReportFtue("AnalyticsFtueFirstMapSelectionEventSent", "FirstMapSelection", "AdditionalInfo",
                              map->Name());
}

void LobbyMaps::OnClickPlay() {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_main_click);
    for (auto& t : _items) {
        LobbyMapItem* tile = t.Get();
        // With no tile selected, the loop runs out and the click does no more than make its sound.
        if (!tile || !tile->IsSelected) continue;
        if (auto* m = _levelMaster.Get()) m->StopMusic();
        if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
            collector->ReportFtue("AnalyticsFtueFirstMapEventSent", "FirstMapLoading", "AdditionalInfo",
                                  tile->Data->Name());
        auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
        // A missing profile counts as not tested, so the test scene comes first in that case too.
        if (profile && profile->GetValue(ProfileControllerWrapper::Key::FpsTested, false)) {
            WindowLoading::Open(GetWorld(), tile->Data->Id());
        } else {
            // The chosen map is stored before the test scene opens, as the place to go on to
            // afterwards.
            FpsTestLevelMaster::SetNextScene(GetWorld(), tile->Data->Id());
            WindowLoading::Open(GetWorld(), InitializeLevelMaster::FpsTestScene);
        }
        return;
    }
}
