#pragma once
// The offer to rent a gun for tickets, or for tickets earned by a rewarded ad: a fresh copy from the level's
// offer, or more time for the gun in hand whose rent ran out. The level is paused while it is open.

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "framework/windows/WindowController.h"
#include "game/meta/rewards/IRentableGun.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Selectable;
}  // namespace engine

class WindowGunOffer : public Vexmor::WindowControllerWindow {
public:
    struct GunContainerTransform {
        int Type = 0;
        engine::Vec3 Pos{0};
        engine::Vec3 Rot{0};
        engine::Vec3 Scale{1};
        static void Describe(engine::Fields<GunContainerTransform>& f);
    };
    class WindowGunOfferSettings : public Vexmor::WindowControllerWindowSettings {
    public:
        enum class PlacementType { LevelInter = 0, RentOffer = 1 };
        PlacementType Placement = PlacementType::LevelInter;
        IRentableGun* LevelItem = nullptr;
        std::function<void()> CloseAction;
    };
    static void Describe(engine::Fields<WindowGunOffer>& f);
    // "MM:SS".
    static std::string RentTimeLabel(float seconds);

    void Rent();
    void AddGunToInventory();
    int TicketCost() const { return _ticketCost; }

protected:
    void OnShow() override;
    void OnClose() override;

private:
    void ShowPreview();
    void DoRent();
    IRentableGun* Gun() const;
    engine::Ref<engine::CanvasGroup> _window;
    engine::Ref<engine::RectTransform> _panel;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Object> _gunContainer;
    // The gun's picture, as its inventory slot shows it, and the mark shown in its place for a gun without one.
    engine::Ref<engine::Image> _gunPicture;
    engine::Ref<engine::Object> _noPicture;
    std::vector<GunContainerTransform> _containerTransforms;
    engine::Ref<engine::Selectable> _closePanel;
    engine::Ref<engine::Text> _offerRentCost;
    engine::Ref<engine::Text> _offerRentTime;
    int _ticketCost = 0;
    WindowGunOfferSettings* _settings = nullptr;
    // The gun is named by its object, so that one destroyed while the window is open reads as gone.
    engine::Handle _gunObject;
    bool _onlyClose = true;
};
