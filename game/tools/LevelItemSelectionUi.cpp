/*
 * Shows the action menu of one item and runs the action behind the pressed button. Init stores the
 * item and offers the opening button, Show opens the menu and has FillActions build buttons for
 * the item's kind, and Hide drops the item and closes both. CreateAction's buttons and the fixed
 * actions that go through Act all end in Hide, so they must use _item before that call. The
 * _showing flag, set by Show and cleared in LateUpdate, turns Hide into a no-op in between. The
 * separate freeze component holds a fixed joint on an item's rigidbody.
 */
#include "game/tools/LevelItemSelectionUi.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine//core/Log.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Utils.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/tools/LevelRotationController.h"
#include "game/tools/LevelToolsController.h"
#include "game/tools/LevelUiController.h"
#include "game/tools/ToolsHelpers.h"
#include "game/vehicles/LevelItemCar.h"

using engine::Log;

void LevelItemSelectionUi::Describe(engine::Fields<LevelItemSelectionUi>& f) {
    f.Add("_ui", &LevelItemSelectionUi::_ui)
        .Add("_actionButtonPrefab", &LevelItemSelectionUi::_actionButtonPrefab)
        .Add("_actionContainer", &LevelItemSelectionUi::_actionContainer)
        .Add("_controller", &LevelItemSelectionUi::_controller)
        .Add("_rotateController", &LevelItemSelectionUi::_rotateController)
        .Add("_root", &LevelItemSelectionUi::_root)
        .Add("_buttonShow", &LevelItemSelectionUi::_buttonShow);
    f.Action("Show", &LevelItemSelectionUi::Show)
        .Action("Hide", &LevelItemSelectionUi::Hide)
        .Action("ShowButtons", &LevelItemSelectionUi::ShowButtons)
        .Action("PlayClickSound", &LevelItemSelectionUi::PlayClickSound)
        .Action("PlayDeleteSound", &LevelItemSelectionUi::PlayDeleteSound)
        .Action("OpenResizer", &LevelItemSelectionUi::OpenResizer)
        .Action("OpenRotator", &LevelItemSelectionUi::OpenRotator)
        .Action("SetFreeze", &LevelItemSelectionUi::SetFreeze)
        .Action("SetDelete", &LevelItemSelectionUi::SetDelete)
        .Action("SetDisableGravity", &LevelItemSelectionUi::SetDisableGravity)
        .Action("SetDisableCollision", &LevelItemSelectionUi::SetDisableCollision)
        .Action("SetFlip", &LevelItemSelectionUi::SetFlip)
        .Action("SetSit", &LevelItemSelectionUi::SetSit)
        .Action("SetStopAnimation", &LevelItemSelectionUi::SetStopAnimation);
}

LevelItem* LevelItemSelectionUi::Item() const { return _item.Get(); }
void LevelItemSelectionUi::SetItem(LevelItem* item) { _item = engine::Ref<LevelItem>(item); }

// A menu whose root is not set counts as closed.
bool LevelItemSelectionUi::IsOpen() const { return _root.Get() && _root->ActiveSelf(); }

// Null takes the opening button away along with the item. A menu that is already open stays open,
// because _root is not touched here.
void LevelItemSelectionUi::Init(LevelItem* item) {
    SetItem(item);
    tools::Show(_buttonShow, item != nullptr);
}

void LevelItemSelectionUi::Show() {
    if (!_item.Get()) {
        Hide();
        return;
    }
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_button_click");
    // Until LateUpdate clears this, a Hide in the same frame returns early and leaves _item in
    // place for the new buttons.
    _showing = true;
    tools::Show(_root, true);
    tools::Show(_buttonShow, false);
    // The last opening's buttons go first, or each Show would add another set below them.
    if (auto* c = _actionContainer.Get()) Vexmor::Utils::ClearChildObjects(*c);
    FillActions();
}

void LevelItemSelectionUi::Hide() {
    // The deselection that the opening tap also causes must not close the menu it opened.
    if (_showing) return;
    // Once this is empty, Show cannot reopen the menu until Init or SetItem supplies an item
    // again.
    _item = {};
    tools::Show(_root, false);
    tools::Show(_buttonShow, false);
}

void LevelItemSelectionUi::FillActions() {
    LevelItem* item = _item.Get();
    if (!item) return;
    // The buttons that act on the item directly hold this handle and test it at the click, since
    // the item may have been destroyed while the menu was open.
    engine::Ref<LevelItem> ref(*item);
    auto* character = dynamic_cast<LevelItemCharacter*>(item);
    // A dead character loses only this button. A living one that is no car, no spawn and not
    // flagged against deletion gets six: this, two for the AI, Delete, Resize and Rotate.
    if (character && !character->IsDead)
        CreateAction("KIll", [this, ref] {
            if (auto* c = dynamic_cast<LevelItemCharacter*>(ref.Get())) c->Death();
            PlayClickSound();
        });
    if (character) {
        // The AI takes its behaviour as a message, so that the menu does not depend on its class.
        for (auto [label, behaviour] : {std::pair{"Set Ai Passive ", 0}, std::pair{"Set Ai Agressive", 1}})
            CreateAction(label, [this, ref, b = behaviour] {
                if (auto* c = ref.Get()) {
                    engine::Json args = engine::Json::array({b});
                    c->GetObject().BroadcastMessage("SetBehaviour", &args);
                }
                PlayClickSound();
            });
    }
    bool spawn = dynamic_cast<LevelPlayerSpawn*>(item) != nullptr;
    // The player spawn is kept whatever its flags say; other items are kept only by the
    // CanNotBeDeleted flag.
    if (!spawn && !item->HasFlag(LevelToolsController::ItemTags::CanNotBeDeleted))
        CreateAction("Delete", [this, ref] {
            if (auto* i = ref.Get()) i->DestroyItem();
            PlayDeleteSound();
        });
    if (!dynamic_cast<LevelItemCar*>(item))
        CreateAction("Resize", [this] {
            OpenGizmo(LevelRotationController::Scale);
            PlayClickSound();
        });
    bool fixedFigure = spawn || dynamic_cast<LevelPlayerModel*>(item) != nullptr;
    // For a player spawn or player model the button still appears, but a press only plays the
    // click and closes the menu.
    CreateAction("Rotate", [this, fixedFigure] {
        if (!fixedFigure) OpenGizmo(LevelRotationController::Rotate);
        PlayClickSound();
    });
}

// Returns null, and drops the action, when the prefab gives no object. A prefab without a label or
// a button is still returned, just without that part set up.
engine::Object* LevelItemSelectionUi::CreateAction(const std::string& text, std::function<void()> action) {
    engine::Object* o = GetWorld().Instantiate(_actionButtonPrefab, _actionContainer.Get());
    if (!o) return nullptr;
    if (auto* label = o->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    // The action may end with this component destroyed, so the closing Hide goes through a handle
    // and is skipped if the menu is gone.
    engine::Ref<LevelItemSelectionUi> self(*this);
    auto run = [self, action = std::move(action), text] {
        try {
            action();
        } catch (const std::exception& e) {
            // An exception stops at the log, so a failed action still closes the menu.
            Log::Error("Action {}: {}", text, e.what());
        }
        if (auto* s = self.Get()) s->Hide();
    };
    if (auto* button = o->GetComponentInChildren<engine::UiButton>(true)) button->OnClick().AddListener(run);
    return o;
}

void LevelItemSelectionUi::PlayClickSound() { Vexmor::PlayOneShot(GetWorld(), "SND_UI_editor_actions"); }
void LevelItemSelectionUi::PlayDeleteSound() { Vexmor::PlayOneShot(GetWorld(), "SND_UI_editor_cancel_placement"); }

// Must run before Hide, which empties the _item passed on here. Without a rotation controller
// nothing opens.
void LevelItemSelectionUi::OpenGizmo(int mode) {
    auto* gizmo = _rotateController.Get();
    if (!gizmo) return;
    gizmo->Show(_item.Get());
    gizmo->SetMode(mode);
}

// With no item the action is skipped, yet the menu still closes. Exceptions are logged here for
// the same reason as in CreateAction: Hide has to be reached.
void LevelItemSelectionUi::Act(const std::function<void(LevelItem&)>& action) {
    if (auto* item = _item.Get()) {
        try {
            action(*item);
        } catch (const std::exception& e) {
            Log::Error("Action: {}", e.what());
        }
    }
    Hide();
}

void LevelItemSelectionUi::OpenResizer() {
    if (_item.Get()) OpenGizmo(LevelRotationController::Scale);
    Hide();
}
void LevelItemSelectionUi::OpenRotator() {
    if (_item.Get()) OpenGizmo(LevelRotationController::Rotate);
    Hide();
}
// The fixed actions from here to SetFlip work through the tools controller; when it is not set,
// they do no more than close the menu.
void LevelItemSelectionUi::SetFreeze() {
    Act([this](LevelItem& i) {
        if (auto* t = Tools(); t && i.Rigid.Get()) t->Pin(i.Rigid.Get(), nullptr, true, true);
    });
}
// Deletes through the controller, whereas the Delete button built in FillActions calls DestroyItem
// on the item itself.
void LevelItemSelectionUi::SetDelete() {
    Act([this](LevelItem& i) {
        if (auto* t = Tools()) t->DestroyItem(&i);
    });
}
void LevelItemSelectionUi::SetDisableGravity() {
    Act([this](LevelItem& i) {
        if (auto* t = Tools()) t->DisableGravity(&i);
    });
}
void LevelItemSelectionUi::SetDisableCollision() {
    Act([this](LevelItem& i) {
        if (auto* t = Tools()) t->SetDisableCollision(&i);
    });
}
void LevelItemSelectionUi::SetFlip() {
    Act([this](LevelItem& i) {
        if (auto* t = Tools()) t->FlipItem(&i);
    });
}
void LevelItemSelectionUi::SetSit() { Hide(); }
void LevelItemSelectionUi::SetStopAnimation() { Hide(); }

void LevelItemActionFreeze::Describe(engine::Fields<LevelItemActionFreeze>& f) {
    f.Add("Joint", &LevelItemActionFreeze::Joint);
}

// An item without a rigidbody has nothing to carry the joint, so the component removes itself
// instead of staying idle.
void LevelItemActionFreeze::Init(LevelItem* item) {
    engine::Rigidbody* body = item ? item->Rigid.Get() : nullptr;
    if (!body) {
        DestroyAction();
        return;
    }
    Joint = engine::Ref<engine::FixedJoint>(body->GetObject().AddComponent<engine::FixedJoint>());
}

// Also works before a joint was made, as when Init finds no body. The component destroys itself
// last, after it has let go of the joint.
void LevelItemActionFreeze::DestroyAction() {
    if (auto* j = Joint.Get()) GetWorld().Destroy(*j);
    Joint = {};
    GetWorld().Destroy(*this);
}
