#pragma once
// An example overlay: how pages of input fields are built. Every field logs each change of its text.

#include "framework/managers/DeveloperManager.h"

namespace Vexmor::Examples {

class DeveloperManagerWrapper : public DeveloperManager {
public:
    static void Describe(engine::Fields<DeveloperManagerWrapper>&) {}

    // An input field and a button that opens Page11.
    void Page1();
    void Page11();
    void Page2();

private:
    std::shared_ptr<DeveloperInput> SomeInput();
};

}  // namespace Vexmor::Examples
