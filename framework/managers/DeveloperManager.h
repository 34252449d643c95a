#pragma once
// The developer overlay's switch: which page it shows and whether it listens at all. The pages, the console and
// the gesture come with the developer menu; until then every page but the hidden one is empty.

#include "engine/core/Types.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "framework/managers/Singleton.h"

namespace Vexmor {

class DeveloperManager : public SingletonMono<DeveloperManager> {
public:
    enum class ShowType { Hided = 0, Minimize = 1, MainPage = 2, Secondary = 3 };

    static void Describe(engine::Fields<DeveloperManager>& f) {
        f.Add("_startShowType", &DeveloperManager::_startShowType);
    }

    bool IsEnable() const { return _isEnable; }
    void Enable(bool en) { _isEnable = en; }
    ShowType CurrentShowType() const { return _currentShowType; }

    // Nothing while not enabled; the hidden state shows nothing, the others free the cursor for the page.
    void Show(ShowType s) {
        if (!_isEnable) return;
        _currentShowType = s;
        if (s != ShowType::Hided) GetWorld().Input().SetCursorLocked(false);
    }
    void ShowHideSwitch() { Show(_currentShowType == ShowType::Hided ? ShowType::MainPage : ShowType::Hided); }

protected:
    void OnAwaken() override { Show(_startShowType); }

private:
    ShowType _startShowType = ShowType::Hided;
    ShowType _currentShowType = ShowType::Hided;
    bool _isEnable = true;
};

}  // namespace Vexmor
