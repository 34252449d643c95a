/*
 * Offers a gun for tickets and pauses the game meanwhile. OnShow keeps the settings, the gun's
 * handle and the price, then fills the preview and labels. Rent goes straight to DoRent if the
 * balance covers the price, or first through a rewarded ad that adds tickets; DoRent checks again,
 * hands over the gun or its extra time, charges and closes. Every step reaches the gun through
 * Gun(), and _onlyClose tells OnClose whether the player left without renting.
 */
#include "game/meta/windows/WindowGunOffer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/render/scene/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/time/TimeController.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/level/data/GameData.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/ads/AdsController.h"
#include "game/meta/windows/MetaShowAnimation.h"

namespace {
constexpr int InterfaceLayer = 5;
// The tickets credited for one watched ad, before DoRent charges the price.
constexpr int AdTickets = 3;

// Goes down through all the descendants, since setting the layer of the top object alone is not
// relied on to reach its parts.
void SetLayerDeep(engine::Object& o, int layer) {
    o.SetLayer(layer);
    for (int i = 0; i < o.ChildCount(); ++i) SetLayerDeep(o.Child(i), layer);
}
}  // namespace

void WindowGunOffer::GunContainerTransform::Describe(engine::Fields<GunContainerTransform>& f) {
    f.Add("Type", &GunContainerTransform::Type);
    f.Add("Pos", &GunContainerTransform::Pos);
    f.Add("Rot", &GunContainerTransform::Rot);
    f.Add("Scale", &GunContainerTransform::Scale);
}

void WindowGunOffer::Describe(engine::Fields<WindowGunOffer>& f) {
    f.Add("_window", &WindowGunOffer::_window);
    f.Add("_panel", &WindowGunOffer::_panel);
    f.Add("_title", &WindowGunOffer::_title);
    f.Add("_gunContainer", &WindowGunOffer::_gunContainer);
    f.Add("_gunPicture", &WindowGunOffer::_gunPicture);
    f.Add("_noPicture", &WindowGunOffer::_noPicture);
    f.Add("_containerTransforms", &WindowGunOffer::_containerTransforms);
    f.Add("_closePanel", &WindowGunOffer::_closePanel);
    f.Add("_offerRentCost", &WindowGunOffer::_offerRentCost);
    f.Add("_offerRentTime", &WindowGunOffer::_offerRentTime);
    f.Action("Rent", &WindowGunOffer::Rent);
    f.Action("ClickClose", &WindowGunOffer::ClickClose);
}

std::string WindowGunOffer::RentTimeLabel(float seconds) {
    // Negative times become 0 and fractions are dropped: 90.7 gives "01:30". Minutes do not roll
    // over into hours, so 3600 gives "60:00".
    int whole = std::max(0, static_cast<int>(seconds));
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

IRentableGun* WindowGunOffer::Gun() const {
    // The settings hold a raw pointer, so the handle is resolved before the pointer is handed out;
    // a destroyed gun yields null. It is null after OnClose too, which clears _settings. Callers
    // must test the result.
    if (!_settings || !_settings->LevelItem || !engine::Tracked::Resolve(_gunObject)) return nullptr;
    return _settings->LevelItem;
}

void WindowGunOffer::OnShow() {
    StartRoutine(MetaShowAnimation::Play(_window.Get(), _panel.Get()));
    // Assume a plain close until DoRent succeeds.
    _onlyClose = true;
    _settings = SettingsAs<WindowGunOfferSettings>();
    // Must be set before ShowPreview and the first call of Gun(), which both depend on this
    // handle.
    _gunObject =
        _settings && _settings->LevelItem ? _settings->LevelItem->Item().GetObject().GetHandle() : engine::Handle{};
    if (auto* time = Vexmor::GameManager::FindController<Vexmor::TimeController>(GetWorld())) time->SetPause(true);
    ShowPreview();
    IRentableGun* gun = Gun();
    std::string rentTime = RentTimeLabel(gun ? gun->OfferRentTime() : 0);
    bool rentOffer = _settings && _settings->Placement == WindowGunOfferSettings::PlacementType::RentOffer;
    if (_title) _title->SetText(rentOffer ? "TIME'S\nUP!" : "LIMITED OFFER");
    if (_offerRentTime) _offerRentTime->SetText(rentOffer ? "+ " + rentTime : rentTime);
    // When the rent has run out, the close panel does not respond; for the level's offer it does.
    if (_closePanel) _closePanel->SetInteractable(!rentOffer);
    // The price is kept from the opening, so that the amount shown is the one Rent checks and
    // DoRent charges.
    _ticketCost = gun ? gun->OfferRentCost() : 0;
    if (_offerRentCost) _offerRentCost->SetText(fmt::format("{}", _ticketCost));
}

void WindowGunOffer::ShowPreview() {
    const Data::LevelItem* data = Gun() ? Gun()->Item().Data() : nullptr;
    const std::string picture = data ? data->Picture() : std::string();
    if (engine::Image* p = _gunPicture.Get()) {
        p->SetPicture(picture);
        p->GetObject().SetActive(!picture.empty());
    }
    if (engine::Object* mark = _noPicture.Get()) mark->SetActive(picture.empty() || !_gunPicture.Get());
    // The old children are removed at once, not at the end of the frame: the loop below counts
    // them again after each removal and would not end otherwise.
    engine::Object* container = _gunContainer.Get();
    if (!container) return;
    while (container->ChildCount() > 0) GetWorld().DestroyImmediate(container->Child(container->ChildCount() - 1));
    IRentableGun* gun = Gun();
    engine::Object& gunObject = gun ? gun->Item().GetObject() : *container;
    if (!gun || gunObject.ChildCount() == 0) return;
    // Just the first child is copied, as the visible model, so components on the gun's own object
    // do not come along.
    engine::Object& model = gunObject.Child(0);
    engine::Object* copy = GetWorld().Instantiate(model, container);
    if (!copy) return;
    copy->SetLocalPositionAndRotation(model.LocalPosition(), model.LocalRotation());
    copy->SetLocalScale(model.LocalScale());
    SetLayerDeep(*copy, InterfaceLayer);
    // Cameras inside the copied model are switched off, so that they do not render along with the
    // game's own.
    std::vector<engine::Camera*> cameras;
    copy->GetComponentsInChildren(cameras, true);
    for (auto* c : cameras) c->SetEnabled(false);
    // The first entry for the gun's kind poses the container; without a match it keeps the pose it
    // had.
    for (const auto& t : _containerTransforms)
        if (t.Type == gun->WeaponKind()) {
            container->SetLocalPositionAndRotation(t.Pos, engine::math::Euler(t.Rot));
            container->SetLocalScale(t.Scale);
            break;
        }
    // Switched on last, once its layer, pose and cameras are set.
    copy->SetActive(true);
}

void WindowGunOffer::Rent() {
    if (!Gun()) return;
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (profile && profile->GetAdsCurrency() >= _ticketCost) return DoRent();
    auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld());
    if (!ads) return;
    auto data = AdsController::AdEventData::Rewarded("WindowGunOffer", "Rent", "Guns", GetWorld().ActiveScene().Name());
    // The ad may outlast the window, so the callback keeps a handle and finds the window again.
    engine::Handle self = GetHandle();
    ads->ShowReward(
        [self](bool watched) {
            auto* window = dynamic_cast<WindowGunOffer*>(engine::Tracked::Resolve(self));
            if (!watched || !window) return;
            // The tickets go to the profile first, and DoRent then tests the balance. With a price
            // of 5 and a balance of 0, one ad brings 3 and DoRent stops with the window open; a
            // second brings 6, and 1 is left after the rent.
            if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(window->GetWorld()))
                p->AddAdsCurrency(AdTickets);
            window->DoRent();
        },
        data);
}

void WindowGunOffer::AddGunToInventory() {
    IRentableGun* gun = Gun();
    auto* master = Vexmor::GameManager::Of(GetWorld())
                       ? Vexmor::GameManager::Of(GetWorld())->GetFirstLevelMasterAs<LevelMasterWrapper>()
                       : nullptr;
    auto* inventory = master ? master->GetController<LevelInventoryController>() : nullptr;
    if (!gun || !inventory) return;
    LevelItemEquip* copy = inventory->SetItemToEmptySlot(&gun->Item(), true, false);
    // The cast also covers a null copy, which simply ends the method. Time and ammunition are set
    // on the copy, not on the offered gun.
    auto* rentable = dynamic_cast<IRentableGun*>(copy);
    if (!rentable) return;
    rentable->SetRentTime(gun->OfferRentTime());
    rentable->RestoreTotalAmmunition(-1);
    rentable->RestoreMagazineCount();
}

void WindowGunOffer::DoRent() {
    IRentableGun* gun = Gun();
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // Checked again because an ad may have come in between: the gun can be gone, or the window
    // closed, and then nothing is charged.
    if (!gun || !profile || profile->GetAdsCurrency() < _ticketCost) return;
    // The level's offer puts a copy in the inventory; otherwise the offered gun itself gets new
    // time and ammunition.
    if (_settings->Placement == WindowGunOfferSettings::PlacementType::LevelInter) {
        AddGunToInventory();
    } else {
        gun->SetRentTime(gun->OfferRentTime());
        gun->RestoreTotalAmmunition(gun->RewardShotsTotalQuantity());
        gun->RestoreMagazineCount();
    }
    profile->RemoveAdsCurrency(_ticketCost);
    if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        collector->OnGunRentExtend();
    // Must come before ClickClose, so that OnClose does not run CloseAction after a rent.
    _onlyClose = false;
    ClickClose();
}

void WindowGunOffer::OnClose() {
    // The pause ends before CloseAction runs.
    if (auto* time = Vexmor::GameManager::FindController<Vexmor::TimeController>(GetWorld())) time->SetPause(false);
    if (_onlyClose && _settings)
        if (auto action = _settings->CloseAction) action();
    // From here Gun() returns null, so a late ad callback still credits its tickets but rents
    // nothing.
    _settings = nullptr;
}
