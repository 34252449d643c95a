#include "game/tools/LevelUiTools.h"

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "game/tools/LevelToolsController.h"

namespace {
const engine::Color Selected{0, 1, 0, 1};
}  // namespace

void LevelUiTools::ToolSelect::Describe(engine::Fields<ToolSelect>& f) {
    f.Add("Type", &ToolSelect::Type).Add("Button", &ToolSelect::Button);
}

void LevelUiTools::Describe(engine::Fields<LevelUiTools>& f) {
    f.Add("_controller", &LevelUiTools::_controller).Add("Tools", &LevelUiTools::Tools);
    f.Action("OnClick", &LevelUiTools::OnClick);
}

void LevelUiTools::OnClick(int a) {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_button_click");
    if (auto* tools = _controller.Get()) tools->SetTool(a);
    Refresh();
}

void LevelUiTools::Refresh() {
    auto* tools = _controller.Get();
    if (!tools) return;
    const int current = static_cast<int>(tools->CurrentTool());
    // Every frame, for a tool picked other than by these buttons; the buttons change only with the tool.
    if (current == _shown) return;
    _shown = current;
    _looks.resize(Tools.size());
    for (size_t i = 0; i < Tools.size(); ++i) {
        engine::Object* button = Tools[i].Button.Get();
        auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
        if (!image) {
            _shown = -1;  // marked once it is there
            continue;
        }
        auto* label = button->GetComponentInChildren<engine::Text>();
        Look& look = _looks[i];
        if (!look.taken) {
            look = {image->Role(), label ? label->Role() : engine::ThemeColor::Text, image->GetColor(), true};
        }
        const bool on = Tools[i].Type == current;
        // The green of the tool in use is the button's own fill; its label turns dark to stay readable on it.
        image->SetRole(on ? engine::ThemeColor::Custom : look.image);
        image->SetColor(on ? Selected : look.colour);
        if (label) label->SetRole(on ? engine::ThemeColor::Panel : look.label);
    }
}
