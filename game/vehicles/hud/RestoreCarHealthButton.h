#pragma once
// The repair button of the driving HUD: repairs the driven car for tickets, or for a rewarded ad when the tickets
// are short. The car input controller shows it while the car is badly damaged.

#include "engine/scene/Component.h"

namespace engine {
class Text;
}
namespace FPC {
class UIButton;
}
class LevelItemCar;
class ProfileControllerWrapper;

class RestoreCarHealthButton : public engine::Component {
public:
    static void Describe(engine::Fields<RestoreCarHealthButton>& f);

    // Shows or hides the button and remembers the car.
    void SetActive(bool active, LevelItemCar* car);
    void RestoreHealth();
    LevelItemCar* Car() const { return _item.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Repairs the car when the tickets cover the price.
    void Repair(LevelItemCar* car);

    int _ticketCost = 5;
    engine::Ref<engine::Text> _ticketCostView;
    engine::Ref<FPC::UIButton> _button;
    engine::Ref<LevelItemCar> _item;
    engine::Ref<ProfileControllerWrapper> _profileController;
};
