#pragma once
// A one-shot layout tool: scales its object uniformly so that the extent of its rectangle children fits a box of
// maxWidth by maxHeight in the parent's units.

#include "engine/core/Types.h"
#include "engine/scene/Component.h"

namespace Vexmor {

class ResizeParentToFitChildren : public engine::Component {
public:
    static void Describe(engine::Fields<ResizeParentToFitChildren>& f);

    float extraOffset = 0;
    float maxWidth = 200;
    float maxHeight = 200;
    // Set it to run ResizeParent on the next frame.
    bool _execute = false;
    // The frame the children are measured in; the object's parent when unset.
    engine::Ref<engine::Object> Parent;

    void Update() override;
    void ResizeParent();
};

}  // namespace Vexmor
