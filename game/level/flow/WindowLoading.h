#pragma once
// The persistent loading window: loads a scene in the background behind a progress bar and a tip, lets it
// activate after about a second and stays one more second of real time. Also the small windows of its family.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/ui/Canvas.h"
#include "framework/windows/WindowController.h"

namespace engine {
class Text;
class Image;
}  // namespace engine
class Map;

class WindowLoading : public Vexmor::WindowControllerWindow {
public:
    static void Describe(engine::Fields<WindowLoading>& f);

    void LoadScene(const std::string& sceneName);
    void LoadLevel(const Map& map);
    void Clear();
    void Update() override;

    // Loads through the manager's loading window; without one (a scene started on its own) loads directly.
    static void Open(engine::World& world, const std::string& sceneName);

protected:
    void OnShow() override { Clear(); }

private:
    engine::Routine Loading(std::string sceneName, std::function<void()> end);
    std::vector<std::string> _tipsList;
    engine::Ref<engine::Image> _fill;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _tips;
    engine::RoutineHandle _loadingCoroutine;
};

// The notice that the network cannot be reached: fades in, holds and fades out by itself.
class WindowNetworkNotReachable : public Vexmor::WindowControllerWindow {
public:
    static void Describe(engine::Fields<WindowNetworkNotReachable>& f);

protected:
    void OnShow() override;

private:
    engine::Routine Fade();
    engine::Ref<engine::CanvasGroup> _group;
    engine::RoutineHandle _sequence;
};

class WindowMoney : public Vexmor::WindowControllerWindow {
public:
    static void Describe(engine::Fields<WindowMoney>& f) { f.Action("ClickClose", &WindowMoney::ClickClose); }

protected:
    void OnClickClose() override;
};
