/*
 * Fits a sprite to the camera's view and rolls an endless strip of slots. ScreenFit recomputes its
 * scale each frame but touches the object only when that scale changes. Spinning moves the parent
 * container with a tween, whose updates call RefreshRollPosition to carry the last slot round to
 * the front. The distance already recycled is shared between those updates.
 */
#include "framework/common/ScreenFit.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace Vexmor {

void ScreenFit::LateUpdate() {
    auto* sprite = GetObject().GetComponent<engine::SpriteRenderer>();
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!sprite || !camera) return;
    const engine::Vec2 e = sprite->Size() * 0.5f;
    const engine::Vec2 screen = camera->TargetSize();
    if (e.x <= 0 || e.y <= 0 || screen.y <= 0) return;
    const float h = camera->OrthographicSize();
    // The view is 2h high and as many times wider as the screen. With h = 5 on 1920 by 1080 it is
    // 17.78 by 10, so a sprite of 4 by 4 gets 4.44 and 2.5.
    float sx = (2 * h / screen.y * screen.x) / (2 * e.x);
    float sy = 2 * h / (2 * e.y);
    // The position is set together with the scale, so a camera that merely moves doesn't recentre
    // the sprite.
    if (sx == _catcherSize.x && sy == _catcherSize.y) return;
    // Stored before the two are made equal; otherwise the comparison above would fail each frame
    // for a sprite that keeps its proportions.
    _catcherSize = {sx, sy, 0};
    // The larger factor covers the whole view and lets the other dimension run over: 4.44 for both
    // in the example.
    if (_saveProportions) sx = sy = std::max(sx, sy);
    GetObject().SetLocalScale({sx, sy, 0});
    const engine::Vec3 c = camera->GetObject().Position();
    GetObject().SetPosition({c.x, c.y, GetObject().Position().z});
}

void Spinning::Describe(engine::Fields<Spinning>& f) {
    f.Add("_containerRolls", &Spinning::_containerRolls);
    f.Add("_containerRollsPivot", &Spinning::_containerRollsPivot);
    f.Add("_containerRollsParent", &Spinning::_containerRollsParent);
}

engine::Routine Spinning::RollCoroutine() {
    co_await engine::WaitFrame();
    engine::RectTransform* rolls = _containerRolls.Get();
    engine::RectTransform* parent = _containerRollsParent.Get();
    if (!rolls || !parent) co_return;
    const int n = rolls->GetObject().ChildCount();
    if (n < 2) co_return;
    // Takes the slots as equally wide, sharing the strip's width evenly.
    const float slotSize = rolls->Rect().Size().x / static_cast<float>(n);
    const int b = GetWorld().Random().Range(0, n - 1);
    // On the heap because the tween's callback holds it too and must find it valid even if this
    // routine ends first.
    auto looseWidth = std::make_shared<float>(0.0f);
    engine::Ref<engine::RectTransform> scroll(*parent);
    // The distance is a whole number of slots, so the roll ends aligned to one: n = 5, b = 2 and a
    // width of 100 give 100 * 7 * 6 = 4200, or 42 slots.
    auto& tween = engine::tween::To<float>(
        *this, [scroll] { return scroll ? scroll->AnchoredPosition().x : 0.0f; },
        [scroll](const float& x) {
            if (scroll) scroll->SetAnchoredPosition({x, scroll->AnchoredPosition().y});
        },
        slotSize * 7 * static_cast<float>(n + b - 1), 3);
    tween.SetEase(engine::Ease::InOutSine);
    tween.OnUpdate([this, slotSize, looseWidth] { RefreshRollPosition(slotSize, *looseWidth); });
    engine::Ref<engine::Tween> running(tween);
    // The reference turns false once the tween is gone, which ends the wait.
    co_await engine::WaitWhile([running] { return static_cast<bool>(running); });
}

void Spinning::RefreshRollPosition(float sizeSlot, float& looseWidth) {
    engine::RectTransform* rolls = _containerRolls.Get();
    engine::RectTransform* parent = _containerRollsParent.Get();
    if (!rolls || !parent || rolls->GetObject().ChildCount() == 0) return;
    // With slots of 100, the first is recycled once x passes 100, the next once it passes 200. One
    // call recycles one slot at most.
    if (parent->AnchoredPosition().x <= looseWidth + sizeSlot) return;
    looseWidth += sizeSlot;
    engine::Object& strip = rolls->GetObject();
    strip.Child(strip.ChildCount() - 1).SetAsFirstSibling();
    // Moving a slot to the front pushes the others one place along; shifting the strip back by one
    // width cancels that, so the picture doesn't jump.
    rolls->SetAnchoredPosition(rolls->AnchoredPosition() - engine::Vec2(sizeSlot, 0));
}

}  // namespace Vexmor
