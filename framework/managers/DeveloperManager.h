#pragma once
// The developer overlay: pages of buttons, texts and a log console built from code in three columns over
// everything else, shown and hidden by a gesture. It mirrors the log into its console and, while logging is on,
// into Logs.txt in the data folder.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "framework/managers/DeveloperItems.h"
#include "framework/managers/Singleton.h"

namespace engine {
class Canvas;
enum class LogLevel;
}  // namespace engine

namespace Vexmor {

class DeveloperManager : public SingletonMono<DeveloperManager> {
public:
    enum class ShowType { Hided = 0, Minimize = 1, MainPage = 2, Secondary = 3 };
    enum class ContainerPosition { Left = 0, Middle = 1, Right = 2 };

    struct ShowRepresent {
        ContainerPosition Position = ContainerPosition::Left;
        DeveloperItemList Items;
    };

    static void Describe(engine::Fields<DeveloperManager>& f) {
        f.Add("_startShowType", &DeveloperManager::_startShowType);
    }
    ~DeveloperManager() override;

    engine::Event<const ConsoleMessage&> OnGetNewConsoleMessageEvent;
    const std::vector<ConsoleMessage>& ConsoleMessages() const { return _consoleMessages; }
    bool IsLogsEnable() const { return _isLogsEnable; }
    bool IsEnable() const { return _isEnable; }
    ShowType CurrentShowType() const { return _currentShowType; }
    const DeveloperItemList& Items() const { return _items; }
    std::int64_t CurrentLogBufferSize() const { return _currentLogBufferSize; }

    void Show(ShowType s);
    void ShowHideSwitch() { Show(_currentShowType == ShowType::Hided ? ShowType::MainPage : ShowType::Hided); }
    void Enable(bool en) { _isEnable = en; }
    void SetLogEnable(bool a);
    void SetLogBufferSize(std::int64_t size) { _logBufferSize = size; }

    // Item makers: each builds into the named column when a page holding the item opens.
    std::shared_ptr<DeveloperButton> AddButton(std::string text, std::function<void()> action,
                                               SettingsElement element = SettingsElement::Default(),
                                               ContainerPosition position = ContainerPosition::Left,
                                               std::function<void(DeveloperButton&)> onUpdate = {});
    std::shared_ptr<DeveloperButton> AddAlphaButton(std::string text, std::function<void()> action,
                                                    SettingsElement element = SettingsElement::Default(),
                                                    ContainerPosition position = ContainerPosition::Left,
                                                    std::function<void(DeveloperButton&)> onUpdate = {});
    std::shared_ptr<DeveloperText> AddText(std::string text, SettingsElement element = SettingsElement::Default(),
                                           ContainerPosition position = ContainerPosition::Left,
                                           std::function<void(DeveloperText&)> onUpdate = {});
    std::shared_ptr<DeveloperInput> AddInputField(std::string text,
                                                  SettingsElement element = SettingsElement::Default(),
                                                  ContainerPosition position = ContainerPosition::Left,
                                                  std::function<void(const std::string&)> action = {},
                                                  std::function<void(DeveloperInput&)> onUpdate = {});
    std::shared_ptr<DeveloperInputWithText> AddTextWithInputField(std::string text,
                                                                  SettingsElement element = SettingsElement::Default(),
                                                                  std::string inputText = {},
                                                                  ContainerPosition position = ContainerPosition::Left,
                                                                  std::function<void(const std::string&)> action = {},
                                                                  std::function<void(DeveloperInput&)> onUpdate = {});
    std::shared_ptr<DeveloperConsole> AddConsole(SettingsElement element = ConsoleElement(),
                                                 ContainerPosition position = ContainerPosition::Middle);
    static SettingsElement ConsoleElement() { return {128, 256, true, true, false}; }

    // The base menu's pages and items.
    void ShowUtils();
    void ShowConsole();
    std::shared_ptr<DeveloperButton> CreateFps();

    // Replaces the open page by these items, built in order; a caller may assemble a page of its own.
    virtual void OpenPage(DeveloperItemList list, ContainerPosition position);

    // The column's content, where its items go.
    engine::Object* Column(ContainerPosition position) const;
    // The log file's place.
    std::filesystem::path LogFile() const;

    // The engine's log calls this for every message.
    void OnGetMessage(const std::string& label, const std::string& text, ConsoleLogType type);

    void Update() override;
    void OnDestroy() override;

protected:
    void OnAwaken() override;

    virtual ShowRepresent GetShowTypeList();
    // Called first in every frame, enabled or not.
    virtual void OnUpdate() {}
    // Hides without the enable test: the utilities' exit.
    void Clear();

private:
    void Check();
    void CreateContainer(ContainerPosition position);
    void AddLogListener();
    void RemoveLogListener();
    void WriteLogFile(const ConsoleMessage& message);

    ShowType _startShowType = ShowType::Hided;
    ShowType _currentShowType = ShowType::Hided;
    bool _isEnable = true;
    bool _isLogsEnable = true;
    std::vector<ConsoleMessage> _consoleMessages;
    engine::Ref<engine::Canvas> _canvas;
    std::map<ContainerPosition, engine::Ref<engine::Object>> _containers;
    DeveloperItemList _items;
    std::int64_t _logBufferSize = 3'600'000;
    std::int64_t _currentLogBufferSize = 0;
    int _logListener = 0;
    // The log's own errors while writing the file must not come back into it.
    bool _writing = false;
};

}  // namespace Vexmor
