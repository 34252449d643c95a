/*
 * Adds the game's own test actions and a kill counter to the framework's developer menu.
 * GetShowTypeList extends the base page according to the current view, and its buttons call the
 * methods here. The counter is fed by the level's dead-events, to which OnStart subscribes. The
 * actions look up their controllers and the level at each use, because the menu can be open
 * without them; they then do nothing.
 */
#include "game/meta/dev/DeveloperManagerWrapper.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/managers/GameManager.h"
#include "framework/windows/WindowController.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/LevelMessages.h"
#include "game/level/data/GameData.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/managers/GameControllers.h"
#include "game/meta/ads/AdsController.h"
#include "game/meta/windows/WindowGunOffer.h"
#include "game/tools/LevelUiController.h"

namespace {
// Gives the view's name for the log; a value outside the enum reads as "Hided".
const char* ShowName(Vexmor::DeveloperManager::ShowType s) {
    using S = Vexmor::DeveloperManager::ShowType;
    switch (s) {
        case S::Hided:
            return "Hided";
        case S::Minimize:
            return "Minimize";
        case S::MainPage:
            return "MainPage";
        case S::Secondary:
            return "Secondary";
    }
    return "Hided";
}
}  // namespace

void DeveloperManagerWrapper::OnAwaken() {
    DeveloperManager::OnAwaken();
    // Comes after the base's awakening, so that this setting is the last one made here.
    SetLogEnable(false);
}

void DeveloperManagerWrapper::OnStart() {
    DeveloperManager::OnStart();
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    // Without a level there are no dead-events to hear, and the counter stays at 0.
    if (!master) return;
    // The subscriber is kept in a member because it has to outlive this method for the events to
    // keep arriving.
    _subscriber = std::make_unique<Vexmor::EventSubscriberMonoLocal<Vexmor::LevelEvent>>(*this, master->EventManager());
    _subscriber->Subscribe<LevelCharacterDeadEvent>(
        Vexmor::EventHandler<LevelCharacterDeadEvent>(this, &DeveloperManagerWrapper::OnLevelCharacterDeadEvent));
}

void DeveloperManagerWrapper::OnLevelCharacterDeadEvent(LevelCharacterDeadEvent& e) {
    LevelEntity* owner = e.Owner.Get();
    // The level has no message of its own for the player's death: the player's dead-event stands for it.
    if (dynamic_cast<LevelItemPlayer*>(owner)) {
        // The player's death starts a new count, and the return keeps it from being counted as a
        // kill.
        KillCount = 0;
        return;
    }
    // Only a character already marked dead counts; dead-events of other entities are ignored.
    if (auto* character = dynamic_cast<LevelItemCharacter*>(owner); character && character->IsDead) ++KillCount;
}

void DeveloperManagerWrapper::OnUpdate() {
    // Reacts to the release of the key, so holding it down does not toggle the interface again and
    // again.
    if (GetWorld().Input().GetKeyUp("U")) HideShowUi();
}

void DeveloperManagerWrapper::HideShowUi() {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    auto* ui = master ? master->GetController<LevelUiController>() : nullptr;
    // Checked before the flip, so that Showd changes only when there is an interface to pass it
    // to.
    if (!ui) return;
    Showd = !Showd;
    ui->HideUnHide(Showd);
}

void DeveloperManagerWrapper::HideItems() {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    engine::Object* field = master ? master->Field() : nullptr;
    auto* level = field ? field->GetComponent<LevelField>() : nullptr;
    if (!level) return;
    engine::Object& items = level->Items();
    // Switches the common parent on or off according to its own state, so no separate flag can
    // drift from it.
    items.SetActive(!items.ActiveSelf());
}

// Makes an item of every weapon record that may be bought, keeps those that are guns with a rent
// time, and offers a random one in the gun window. The items have to be made first because the
// rent time is read from the gun itself, not from its record.
void DeveloperManagerWrapper::WeaponOffer() {
    auto* data = Vexmor::GameManager::FindController<DataBaseControllerWrapper>(GetWorld());
    auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld());
    const GameData* game = data ? data->GetGameData() : nullptr;
    // The guns are level items: they are tried out in the level's field, so without a level none is offered.
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    engine::Object* field = master ? master->Field() : nullptr;
    if (!game || !windows || !field) return;
    std::vector<engine::Ref<FPC::LevelGun>> guns;
    for (const auto& record : game->LevelItems) {
        if (record->Category() != Data::LevelItem::ItemCategory::Weapons || record->WithoutPurchase() ||
            record->FullIgnore())
            continue;
        ::LevelItem* item = record->GetItem(GetWorld(), field);
        auto* gun = dynamic_cast<FPC::LevelGun*>(item);
        if (gun && gun->Weapon() && gun->Weapon()->BaseRentTime > 0) {
            // Candidates are switched off so that they do not show or act in the field while one
            // is being chosen.
            item->GetObject().SetActive(false);
            guns.emplace_back(gun);
        } else if (item) {
            // A weapon that is no gun, or has no rent time, was made only for this test and is
            // removed at once.
            GetWorld().Destroy(item->GetObject());
        }
    }
    // The pick below indexes the list, so an empty one must stop here.
    if (guns.empty()) return;
    const std::size_t pick = static_cast<std::size_t>(GetWorld().Random().Range(0, static_cast<int>(guns.size())));
    // Only the offered gun survives. With three candidates and pick 1, guns 0 and 2 are destroyed.
    for (std::size_t i = 0; i < guns.size(); ++i)
        if (i != pick && guns[i]) GetWorld().Destroy(guns[i]->GetObject());
    auto settings = std::make_shared<WindowGunOffer::WindowGunOfferSettings>();
    settings->Placement = WindowGunOffer::WindowGunOfferSettings::PlacementType::LevelInter;
    // The window gets the inactive item itself, not its record, which is why the picked gun is not
    // destroyed here.
    settings->LevelItem = guns[pick].Get();
    windows->Show<WindowGunOffer>(settings);
}

Vexmor::DeveloperItemList DeveloperManagerWrapper::MainPage() {
    Vexmor::DeveloperItemList list;
    list.push_back(AddButton("Unlock fps", [this] { GetWorld().Time().SetTargetFrameRate(999); }));
    list.push_back(AddButton("Weapon offer", [this] { WeaponOffer(); }));
    list.push_back(AddButton("Hide/Show Ui", [this] { HideShowUi(); }));
    list.push_back(AddButton(
        "Test Ads ",
        [this] {
            // The new value is the opposite of what the controller reports, so the button works as
            // a switch without a flag of its own.
            if (auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld()))
                ads->SetFreeAds(!ads->TestAds());
        },
        Vexmor::SettingsElement::Default(), ContainerPosition::Left,
        [this](Vexmor::DeveloperButton& b) {
            // The text is read back from the controller too, so it follows changes made elsewhere;
            // without a controller it says "False".
            auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld());
            if (auto* t = b.Text())
                t->SetText(fmt::format("Free inters rewards is {}", ads && ads->TestAds() ? "True" : "False"));
        }));
    list.push_back(AddButton("Hide Items", [this] { HideItems(); }));
    return list;
}

DeveloperManagerWrapper::ShowRepresent DeveloperManagerWrapper::GetShowTypeList() {
    engine::Log::Info("{}", ShowName(CurrentShowType()));
    // The base page comes first and is only added to; views other than the main page and the
    // minimised one stay as the base made them.
    ShowRepresent page = DeveloperManager::GetShowTypeList();
    if (CurrentShowType() == ShowType::MainPage) {
        Vexmor::DeveloperItemList main = MainPage();
        // Inserted at the front, so the game's buttons stand before the framework's.
        page.Items.insert(page.Items.begin(), main.begin(), main.end());
    } else if (CurrentShowType() == ShowType::Minimize) {
        // Serves as a display only: the click action is empty, and the callback writes the current
        // kill count into the text.
        page.Items.push_back(AddAlphaButton("Fps ", {}, {128, 100, false, false, false}, ContainerPosition::Middle,
                                            [this](Vexmor::DeveloperButton& b) {
                                                if (auto* t = b.Text()) t->SetText(fmt::format("Killed {}", KillCount));
                                            }));
    }
    return page;
}
