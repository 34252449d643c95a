#pragma once
// The row of Edit-mode tool buttons: a click picks the tool, and the button of the tool in use is marked.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Theme.h"

class LevelToolsController;

class LevelUiTools : public engine::Component {
public:
    struct ToolSelect {
        // A LevelToolsController::Tool.
        int Type = 0;
        engine::Ref<engine::Object> Button;
        static void Describe(engine::Fields<ToolSelect>& f);
    };
    static void Describe(engine::Fields<LevelUiTools>& f);

    engine::Ref<LevelToolsController> _controller;
    std::vector<ToolSelect> Tools;

    void OnClick(int a);
    void Update() override { Refresh(); }

private:
    void Refresh();
    // Each button's own look, given back when its tool is put down.
    struct Look {
        engine::ThemeColor image = engine::ThemeColor::Control, label = engine::ThemeColor::Text;
        engine::Color colour{1, 1, 1, 1};
        bool taken = false;
    };
    std::vector<Look> _looks;
    // The tool the buttons show, -1 before they show one.
    int _shown = -1;
};
