#pragma once
// The HUD panel of car-part reconstruction: the message line, the main action button (or key B), the Action button
// that opens and closes a hinged piece (or key N), and the button of the car's boot inventory.

#include <string>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}
class LevelItemReconstructionCar;

namespace Reconstruction {

enum class ActionType : int32_t;

class CarReconstructionView : public engine::Component {
public:
    static void Describe(engine::Fields<CarReconstructionView>& f);

    engine::Event<> OnActionButtonClicked;
    engine::Event<> OnExtractImplementButtonClicked;

    // Shown for hideAfter seconds of game time; a new message replaces the old one and its timer.
    void ShowText(const std::string& text, float hideAfter, engine::Color color);
    void HideText();
    void SetShowExtractImplementButton(bool show, ActionType actionType);
    void SetShowActionButton(bool show);
    // The car whose boot the inventory button opens; the button shows while there is one.
    void SetShowInventoryButton(bool show, LevelItemReconstructionCar* car);
    void ClickOpenInventoryButton();
    void ClickActionButton();
    void ClickExtractImplementButton();

    LevelItemReconstructionCar* OfferedCar() const { return _car.Get(); }
    bool MainButtonShown() const;
    bool ActionButtonShown() const;
    std::string MainButtonLabel() const;
    std::string Message() const;

    void Update() override;

private:
    engine::Ref<engine::Text> _infoView;
    // The main button's icon, a glyph of the icon font.
    engine::Ref<engine::Text> _icon;
    engine::Ref<engine::Object> _extractImplementButton;
    engine::Ref<engine::Object> _actionButton;
    engine::Ref<engine::Object> _inventoryButton;
    std::string _attach = "<icon=puzzle>";
    std::string _detach = "<icon=wrench>";
    engine::Ref<LevelItemReconstructionCar> _car;
};

}  // namespace Reconstruction
