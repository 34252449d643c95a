#pragma once
// The window stack: windows shown by type from their templates, reused, drawn in the order they were shown, and
// announced on the singleton bus as they open, close and come back on top.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventManager.h"
#include "framework/localization/Localization.h"
#include "framework/managers/GameManager.h"

namespace engine {
class Selectable;
}

namespace Vexmor {

class WindowController;

class WindowControllerWindow : public engine::Component {
public:
    static void Describe(engine::Fields<WindowControllerWindow>& f) { f.Add("_root", &WindowControllerWindow::_root); }

    std::vector<std::function<void()>> OnClosed;
    const std::vector<engine::Ref<engine::Canvas>>& Canvases() const { return _canvases; }
    bool IsClosing() const { return _isClosing; }
    int SortingOrder() const { return _sortingOrder; }
    bool IsReady() const { return _isReady; }
    bool IsCurrent() const;
    // Open and showing a control to press (a button, a toggle, a slider), which a pointer must be able to reach.
    bool WantsPointer() const;

    template <class S>
    S* SettingsAs() const {
        return dynamic_cast<S*>(_settings.get());
    }
    const std::shared_ptr<class WindowControllerWindowSettings>& Settings() const { return _settings; }

    void Awake() final;
    void Init(WindowController& controller) { _controller = &controller; }
    void Show(std::shared_ptr<WindowControllerWindowSettings> settings);
    void Ready();
    void BecameCurrent();
    void OnClosing();
    // A window's own close button, and what a window calls when it has finished; failures are logged.
    void ClickClose();
    void RefreshCamera();
    // Holds the game still while this window shows, or lets it go (see engine::Clock::Hold); a window that closes
    // or is destroyed lets go too.
    void HoldGame(bool hold);
    void OnDestroy() override;
    void SetSortingOrder(int sortingOrder);
    void RefreshLanguage() { OnRefreshLanguage(); }
    engine::Vec3 GetWorldToUi(engine::Vec3 pos) const;

protected:
    virtual void OnBecameCurrent() {}
    virtual void OnRefreshLanguage() {}
    virtual void OnAwake() {}
    virtual void OnReady() {}
    virtual void OnClose() {}
    virtual void OnClickClose() {}
    virtual void OnShowFinished() {}
    virtual void OnShow() {}

private:
    friend class WindowController;
    engine::Ref<engine::Object> _root;
    std::vector<engine::Ref<engine::Canvas>> _canvases;
    std::vector<int> _canvasLayers;
    bool _isClosing = false;
    // WantsPointer's list of the window's controls, kept for its room: it is asked every frame of play.
    mutable std::vector<engine::Selectable*> _controls;
    int _sortingOrder = 0;
    bool _isReady = false;
    std::shared_ptr<WindowControllerWindowSettings> _settings;
    WindowController* _controller = nullptr;
};

class WindowControllerWindowSettings {
public:
    virtual ~WindowControllerWindowSettings() = default;
};

// The window events name their window by reference: a handler may keep it past a close that destroys it.
class WindowOpenEvent : public GameEvent {
public:
    explicit WindowOpenEvent(WindowControllerWindow* w) : Window(w) {}
    engine::Ref<WindowControllerWindow> Window;
};
class WindowCloseEvent : public GameEvent {
public:
    explicit WindowCloseEvent(WindowControllerWindow* w) : Window(w) {}
    engine::Ref<WindowControllerWindow> Window;
};
class WindowBecomeCurrentEvent : public GameEvent {
public:
    explicit WindowBecomeCurrentEvent(WindowControllerWindow* w) : Window(w) {}
    engine::Ref<WindowControllerWindow> Window;
};

class WindowController : public GameControllerMono {
public:
    struct WindowSettings {
        static void Describe(engine::Fields<WindowSettings>& f) {
            f.Add("Folder", &WindowSettings::Folder);
            f.Add("StartLayer", &WindowSettings::StartLayer);
        }
        std::string Folder = "Windows/";
        int StartLayer = 100;
    };
    static void Describe(engine::Fields<WindowController>& f) { f.Add("_settings", &WindowController::_settings); }

    // The draw-order counter of this controller's windows.
    int SortingOrder = 1;

    WindowController& SetSettings(const WindowSettings& s) {
        _settings = s;
        return *this;
    }

    // Throws std::runtime_error when the type has no template; the counter then stays raised.
    template <class T>
    T& Show(std::shared_ptr<WindowControllerWindowSettings> settings = nullptr);
    template <class T>
    bool IsOpen() const {
        return Get<T>() != nullptr;
    }
    template <class T>
    bool IsClosed() const {
        return !IsOpen<T>();
    }
    template <class T>
    T* Get() const {
        for (auto* w : Live())
            if (auto* t = dynamic_cast<T*>(w); t && w->GetObject().ActiveSelf()) return t;
        return nullptr;
    }
    WindowControllerWindow* GetActiveWindow() const;
    bool IsCurrent(const WindowControllerWindow& window) const;
    std::vector<WindowControllerWindow*> GetAllWindowsWithLayerMore(int layer) const;

    template <class T>
    void Close(bool withDestroy = false, bool withSound = true);
    void Close(WindowControllerWindow* window, bool withDestroy = false, bool withSound = true);
    void CloseWindow(WindowControllerWindow* window, bool withDestroy = false, bool withSound = true);
    void Clear();
    void OnLanguageChange(ChangeLocalizationEvent&);

    std::vector<WindowControllerWindow*> Live() const;
    // A press of the mouse or a finger this frame that landed on an open window, or on any screen drawn over the
    // whole game (the death screen): it is theirs, and the game's own controls must not answer it.
    bool TakesPress() const;
    // Some open window wants the pointer: a cursor held for looking must be let go while one does.
    bool WantsPointer() const;

protected:
    void OnAwake() override;
    void OnOnDestroy() override;

private:
    WindowControllerWindow* LastOpen() const;
    WindowControllerWindow& Make(const std::string& typeName);
    std::vector<engine::Ref<WindowControllerWindow>> _windows;
    WindowSettings _settings;
};

template <class T>
T& WindowController::Show(std::shared_ptr<WindowControllerWindowSettings> settings) {
    if (!settings) settings = std::make_shared<WindowControllerWindowSettings>();
    int order = ++SortingOrder;
    T* window = nullptr;
    for (auto* w : Live())
        if ((window = dynamic_cast<T*>(w))) break;
    if (!window) {
        window = dynamic_cast<T*>(&Make(detail::SimpleName<T>()));
        if (!window) throw std::runtime_error("the template of " + detail::SimpleName<T>() + " carries no such window");
        window->SetSortingOrder(order);
        window->Show(std::move(settings));
        return *window;
    }
    window->GetObject().SetAsLastSibling();
    window->SetSortingOrder(order);
    if (window->GetObject().ActiveSelf()) {
        window->BecameCurrent();
        return *window;
    }
    window->GetObject().SetActive(true);
    window->Show(std::move(settings));
    return *window;
}

template <class T>
void WindowController::Close(bool withDestroy, bool withSound) {
    if (auto* last = dynamic_cast<T*>(LastOpen())) {
        // A window already in its close (asked again from its own close hook) gives the counter back only once.
        if (!last->IsClosing()) --SortingOrder;
        CloseWindow(last, withDestroy, withSound);
        return;
    }
    for (auto* w : Live())
        if (auto* t = dynamic_cast<T*>(w)) return CloseWindow(t, withDestroy, withSound);
}

}  // namespace Vexmor
