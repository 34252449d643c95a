#pragma once
// A sprite scaled to fill the main camera's orthographic view, and a slot strip that scrolls without end.

#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/RectTransform.h"

namespace Vexmor {

class ScreenFit : public engine::Component {
public:
    static void Describe(engine::Fields<ScreenFit>& f) { f.Add("_saveProportions", &ScreenFit::_saveProportions); }
    // Both axes take the larger scale: the view is covered without distortion, one side cropped.
    bool _saveProportions = false;
    void LateUpdate() override;
    engine::Vec3 CatcherSize() const { return _catcherSize; }

private:
    engine::Vec3 _catcherSize{0};
};

class Spinning : public engine::Component {
public:
    static void Describe(engine::Fields<Spinning>& f);
    // The slots, one child each.
    engine::Ref<engine::RectTransform> _containerRolls;
    engine::Ref<engine::RectTransform> _containerRollsPivot;
    // What scrolls.
    engine::Ref<engine::RectTransform> _containerRollsParent;

    void Start() override { StartRoutine(RollCoroutine()); }
    engine::Routine RollCoroutine();
    // Wraps the last slot to the front once the strip has scrolled a slot past looseWidth.
    void RefreshRollPosition(float sizeSlot, float& looseWidth);
};

}  // namespace Vexmor
