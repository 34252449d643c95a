#include "framework/managers/ExampleDeveloperManager.h"

#include "engine/core/Log.h"

namespace Vexmor::Examples {

std::shared_ptr<DeveloperInput> DeveloperManagerWrapper::SomeInput() {
    return AddInputField("Input some ", SettingsElement::Default(), ContainerPosition::Left,
                         [](const std::string& text) { engine::Log::Info("Some action with {}", text); });
}

void DeveloperManagerWrapper::Page1() {
    OpenPage({SomeInput(), AddButton("Open page 11", [this] { Page11(); })}, ContainerPosition::Left);
}

void DeveloperManagerWrapper::Page11() { OpenPage({SomeInput()}, ContainerPosition::Left); }

void DeveloperManagerWrapper::Page2() { OpenPage({SomeInput()}, ContainerPosition::Left); }

}  // namespace Vexmor::Examples
