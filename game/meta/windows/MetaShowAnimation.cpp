/*
 * Fades a group in while its panel slides over the distance Drop to the place it had at the start,
 * and keeps the group from taking input until the end. Either may be null; once both are gone the
 * routine stops.
 */
#include "game/meta/windows/MetaShowAnimation.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

engine::Routine MetaShowAnimation::Play(engine::CanvasGroup* group, engine::RectTransform* panel, bool realTime) {
    // Handles, because either object can be destroyed between two frames; apply resolves them anew
    // each time.
    engine::Handle groupHandle = group ? group->GetHandle() : engine::Handle{};
    engine::Handle panelHandle = panel ? panel->GetHandle() : engine::Handle{};
    engine::Vec2 place = panel ? panel->AnchoredPosition() : engine::Vec2{0};
    auto apply = [&](float t) {
        auto* g = static_cast<engine::CanvasGroup*>(engine::Tracked::Resolve(groupHandle));
        auto* p = static_cast<engine::RectTransform*>(engine::Tracked::Resolve(panelHandle));
        if (g) g->SetAlpha(t);
        if (p) p->SetAnchoredPosition(place - engine::Vec2{0, Drop * (1 - t)});
        return g != nullptr || p != nullptr;
    };
    if (group) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    apply(0);
    float elapsed = 0;
    engine::World* world = group ? &group->GetWorld() : panel ? &panel->GetWorld() : nullptr;
    while (world && elapsed < Seconds) {
        co_await engine::WaitFrame();
        // Unscaled time keeps the animation moving while game time stands still.
        elapsed += realTime ? world->Time().UnscaledDeltaTime() : world->Time().DeltaTime();
        // Ease out: quick at first, settling into place.
        float t = std::clamp(elapsed / Seconds, 0.0f, 1.0f);
        // Halfway in time, t = 0.5, gives 1 - 0.25 = 0.75 of the way.
        if (!apply(1 - (1 - t) * (1 - t))) co_return;
    }
    apply(1);
    if (auto* g = static_cast<engine::CanvasGroup*>(engine::Tracked::Resolve(groupHandle))) {
        g->SetInteractable(true);
        g->SetBlocksRaycasts(true);
    }
}
