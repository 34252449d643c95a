/*
 * Takes windows through opening, stacking and closing, and announces these steps on the event bus.
 * An opening window gets its draw order first, then Show sets its settings and cameras and runs
 * its hooks. CloseWindow runs the window's own cleanup, hides or destroys it, and makes another
 * open window current. The SortingOrder counter goes up with a show and comes down in Close, which
 * must compare with LastOpen while the window is still active.
 */
#include "framework/windows/WindowController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "framework/common/PositionAndRotationHelper.h"

namespace Vexmor {

void WindowControllerWindow::Awake() {
    std::vector<engine::Canvas*> canvases;
    GetObject().GetComponentsInChildren(canvases, true);
    for (engine::Canvas* c : canvases) {
        _canvases.emplace_back(*c);
        // Kept index for index with _canvases: the order each canvas had before any shift, on
        // which SetSortingOrder builds.
        _canvasLayers.push_back(c->SortingOrder());
    }
    _settings = std::make_shared<WindowControllerWindowSettings>();
    OnAwake();
}

bool WindowControllerWindow::IsCurrent() const { return _controller && _controller->IsCurrent(*this); }

bool WindowControllerWindow::WantsPointer() const {
    // A closing window gives up the pointer at once, even while its object is still active during
    // the close hooks.
    if (!GetObject().ActiveSelf() || _isClosing) return false;
    _controls.clear();
    GetObject().GetComponentsInChildren(_controls);
    return std::any_of(_controls.begin(), _controls.end(), [](const auto* c) { return c->IsActiveAndEnabled(); });
}

void WindowControllerWindow::Show(std::shared_ptr<WindowControllerWindowSettings> settings) {
    // Null settings become a plain settings object, so hooks that read Settings() find one.
    _settings = settings ? std::move(settings) : std::make_shared<WindowControllerWindowSettings>();
    RefreshCamera();
    _isReady = true;
    // A hidden window is reused with the flag still set from its last close; unless it is cleared
    // here, CloseWindow would turn the next close away.
    _isClosing = false;
    OnReady();
    OnShow();
    // Handlers of the open event run after OnShow and before OnShowFinished.
    if (auto* bus = EventManager::Of(GetWorld())) bus->Publish(WindowOpenEvent(this));
    OnShowFinished();
}

void WindowControllerWindow::Ready() {
    _isReady = true;
    OnReady();
}

void WindowControllerWindow::BecameCurrent() {
    if (auto* bus = EventManager::Of(GetWorld())) bus->Publish(WindowBecomeCurrentEvent(this));
    OnBecameCurrent();
}

void WindowControllerWindow::OnClosing() {
    // Set before the hooks run, so a hook that closes this window again is stopped by the guard in
    // CloseWindow.
    _isClosing = true;
    OnClose();
    GetWorld().Time().Release(this);
    // The callbacks run from a copy, so one that adds to or clears OnClosed does not upset the
    // loop.
    auto closed = OnClosed;
    for (auto& c : closed) c();
}

void WindowControllerWindow::HoldGame(bool hold) {
    if (hold)
        GetWorld().Time().Hold(this);
    else
        GetWorld().Time().Release(this);
}

// Covers a window destroyed without going through OnClosing, as Clear does; otherwise its hold on
// the game would outlast it.
void WindowControllerWindow::OnDestroy() { GetWorld().Time().Release(this); }

void WindowControllerWindow::ClickClose() {
    try {
        // Closes without destroying, so the window stays in the list for the next show.
        // OnClickClose runs afterwards, when the window is already hidden, and is skipped if the
        // close throws.
        if (_controller) _controller->Close(this, false, true);
        OnClickClose();
    } catch (const std::exception& e) {
        engine::Log::Info("{}", e.what());
    }
}

void WindowControllerWindow::RefreshCamera() {
    // One live canvas without a camera is enough to go on, and then every live canvas gets the
    // camera found below, even those that had one.
    if (std::all_of(_canvases.begin(), _canvases.end(), [](auto& c) { return !c || c->Camera(); })) return;
    engine::Object* camera = GetWorld().FindWithTag("UiCamera");
    if (!camera)
        if (engine::Camera* main = engine::Camera::Main(GetWorld())) camera = &main->GetObject();
    for (auto& c : _canvases)
        if (c) c->SetCamera(camera);
}

void WindowControllerWindow::SetSortingOrder(int sortingOrder) {
    _sortingOrder = sortingOrder;
    // Adds to the recorded order and not to the current one, so repeated calls do not pile up: a
    // canvas recorded at 2 goes to 103 for order 101, and to 107 for a later 105.
    for (size_t i = 0; i < _canvases.size(); ++i)
        if (engine::Canvas* c = _canvases[i].Get()) c->SetSortingOrder(_canvasLayers[i] + sortingOrder);
}

engine::Vec3 WindowControllerWindow::GetWorldToUi(engine::Vec3 pos) const {
    // A window with no live first canvas answers with the zero vector.
    if (_canvases.empty() || !_canvases.front()) return engine::Vec3(0);
    return PositionAndRotationHelper::WorldToUISpace(_canvases.front().Get(), pos);
}

void WindowController::OnAwake() {
    // Show raises the counter before using it, so a StartLayer of 100 puts the first window at
    // 101.
    SortingOrder = _settings.StartLayer;
    if (auto* bus = EventManager::Of(GetWorld()))
        bus->Subscribe(EventHandler<ChangeLocalizationEvent>(this, &WindowController::OnLanguageChange));
}

void WindowController::OnOnDestroy() {
    // Must name the same object and method as the subscription in OnAwake.
    if (auto* bus = EventManager::Of(GetWorld()))
        bus->Unsubscribe(EventHandler<ChangeLocalizationEvent>(this, &WindowController::OnLanguageChange));
}

// Returns a separate list in the order the windows were made, so callers may change _windows while
// they walk it.
std::vector<WindowControllerWindow*> WindowController::Live() const {
    std::vector<WindowControllerWindow*> out;
    for (auto& w : _windows)
        if (WindowControllerWindow* p = w.Get(); p && !p->GetObject().IsDestroying()) out.push_back(p);
    return out;
}

namespace {

// A visible picture that catches the pointer over the whole of its canvas, as a window's backdrop or the death
// screen: the game behind it is out of reach. The look area of a phone catches the pointer too, unseen.
bool CoversGame(const engine::Object& o) {
    const auto* picture = o.GetComponent<engine::Graphic>();
    const auto* rect = o.GetComponent<engine::RectTransform>();
    if (!picture || !rect || !picture->RaycastTarget() || picture->GetColor().a <= 0) return false;
    const engine::Object* top = nullptr;
    // Runs on to the root without stopping, so the outermost canvas wins over nested ones.
    for (const engine::Object* p = &o; p; p = p->Parent())
        if (p->GetComponent<engine::Canvas>()) top = p;
    const auto* whole = top ? top->GetComponent<engine::RectTransform>() : nullptr;
    if (!whole) return false;
    constexpr float Slack = 1;
    const engine::UiRect mine = rect->CanvasBounds(), all = whole->CanvasBounds();
    // Each edge may fall short by up to one unit: on a canvas from 0 to 1920, a picture from 1 to
    // 1919 still covers it, and one starting at 2 does not.
    return mine.min.x <= all.min.x + Slack && mine.min.y <= all.min.y + Slack && mine.max.x >= all.max.x - Slack &&
           mine.max.y >= all.max.y - Slack;
}

}  // namespace

bool WindowController::TakesPress() const {
    auto* ui = GetWorld().GetSystem<engine::UiSystem>();
    if (!ui) return false;
    const engine::Input& in = GetWorld().Input();
    std::vector<int> pointers;
    // Mouse buttons are passed over while the mouse stands for a finger, since the touches below
    // report that press. One button is enough, as all of them share a single pointer id.
    for (int b = 0; b < engine::Input::MouseButtonCount && !in.MouseIsFinger(); ++b)
        if (in.GetMouseButtonDown(b)) {
            pointers.push_back(engine::MousePointerId);
            break;
        }
    for (const engine::Touch& t : in.Touches())
        if (t.phase == engine::TouchPhase::Began) pointers.push_back(t.fingerId);
    // What the pointer hovers is what it pressed on this frame, before the interface answered the press: a button
    // that closes its screen on its press has by now closed it, and the press is still the screen's.
    for (int id : pointers)
        for (const engine::Object* o = ui->Pointers().Hovered(id); o; o = o->Parent())
            if (o->GetComponent<WindowControllerWindow>() || CoversGame(*o)) return true;
    return false;
}

bool WindowController::WantsPointer() const {
    // Asked every frame of play: the windows kept hidden are passed over without a list of the live ones.
    return std::any_of(_windows.begin(), _windows.end(), [](const auto& ref) {
        const WindowControllerWindow* w = ref.Get();
        return w && !w->GetObject().IsDestroying() && w->WantsPointer();
    });
}

WindowControllerWindow& WindowController::Make(const std::string& typeName) {
    std::string path = std::string(GameManager::ResourceRoot) + _settings.Folder + typeName;
    // Checked before anything is created, so that a wrong folder or type name fails with the full
    // path in the message.
    if (!GetWorld().Resources().Exists(path)) throw std::runtime_error("no window template at " + path);
    engine::Object* o = GetWorld().Instantiate(path, &GetObject());
    WindowControllerWindow* w = o ? o->GetComponent<WindowControllerWindow>() : nullptr;
    if (!w) throw std::runtime_error("the template " + path + " carries no window");
    w->Init(*this);
    // Listed only once it is known to carry a window, so a failed template leaves no entry behind.
    _windows.emplace_back(*w);
    return *w;
}

WindowControllerWindow* WindowController::LastOpen() const {
    auto live = Live();
    for (size_t i = live.size(); i-- > 0;)
        if (live[i]->GetObject().ActiveSelf()) return live[i];
    return nullptr;
}

WindowControllerWindow* WindowController::GetActiveWindow() const {
    WindowControllerWindow* best = nullptr;
    // On equal orders the window made earlier is kept, because only a greater order replaces it.
    for (auto* w : Live())
        if (w->GetObject().ActiveSelf() && (!best || w->SortingOrder() > best->SortingOrder())) best = w;
    return best;
}

bool WindowController::IsCurrent(const WindowControllerWindow& window) const {
    // An equal order also counts against the window: of two active windows both at 101, neither is
    // current.
    for (auto* w : Live())
        if (w != &window && w->GetObject().ActiveSelf() && w->SortingOrder() >= window.SortingOrder()) return false;
    return true;
}

std::vector<WindowControllerWindow*> WindowController::GetAllWindowsWithLayerMore(int layer) const {
    std::vector<WindowControllerWindow*> out;
    for (auto* w : Live())
        if (w->GetObject().ActiveSelf() && w->SortingOrder() > layer) out.push_back(w);
    return out;
}

void WindowController::Close(WindowControllerWindow* window, bool withDestroy, bool withSound) {
    // The counter goes down only when the closing window is the top one, and before the guard of the close itself
    // would turn away a window that is already closing: checked here so that a repeated close changes nothing.
    if (window && !window->IsClosing() && LastOpen() == window) --SortingOrder;
    CloseWindow(window, withDestroy, withSound);
}

void WindowController::CloseWindow(WindowControllerWindow* window, bool withDestroy, bool) {
    // Stops a repeated close, including one made from the window's own close hooks. Calling this
    // method directly leaves SortingOrder as it is; lowering it is up to Close.
    if (!window || window->IsClosing()) return;
    window->OnClosing();
    if (withDestroy) {
        // Taken off the list before the object is destroyed, so that the search below cannot meet
        // it.
        std::erase_if(_windows, [&](auto& r) { return r.Get() == window; });
        GetWorld().Destroy(window->GetObject());
    } else {
        window->GetObject().SetActive(false);
    }
    // Listed only now, since the close hooks may have opened or closed other windows.
    auto live = Live();
    for (size_t i = live.size(); i-- > 0;) {
        WindowControllerWindow* w = live[i];
        if (w != window && w->GetObject().ActiveSelf() && !w->IsClosing()) {
            w->BecameCurrent();
            break;
        }
    }
    // Comes last, so handlers find the next window already current and this one hidden or handed
    // over for destruction.
    if (auto* bus = EventManager::Of(GetWorld())) bus->Publish(WindowCloseEvent(window));
}

void WindowController::Clear() {
    // Gathered first and removed afterwards. These windows skip CloseWindow, so no close hooks,
    // OnClosed callbacks or close events run for them.
    std::vector<WindowControllerWindow*> doomed;
    for (auto* w : Live())
        if (!w->GetObject().CompareTag("UiWindowAboveAll") && !w->GetObject().CompareTag("UiWindowSystem"))
            doomed.push_back(w);
    for (auto* w : doomed) {
        std::erase_if(_windows, [&](auto& r) { return r.Get() == w; });
        GetWorld().Destroy(w->GetObject());
    }
    SortingOrder = _settings.StartLayer;
}

void WindowController::OnLanguageChange(ChangeLocalizationEvent&) {
    for (auto* w : Live()) w->RefreshLanguage();
}

}  // namespace Vexmor
