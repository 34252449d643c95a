/*
 * Runs a developer overlay and its log. On awakening it builds a canvas with three columns, opens
 * the start page and listens to the engine's log. The Add methods make a page's items inside a
 * column; OpenPage removes the previous page, builds the new controls and keeps the items, which
 * Update then ticks. A logged message is recorded, handed to an open console through an event and
 * appended to a file that starts afresh past a size limit.
 */
#include "framework/managers/DeveloperManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/managers/LogManager.h"

namespace Vexmor {
namespace {

ConsoleLogType TypeOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error:
            return ConsoleLogType::Error;
        case engine::LogLevel::Warning:
            return ConsoleLogType::Warning;
        default:
            return ConsoleLogType::Log;
    }
}

}  // namespace

DeveloperManager::~DeveloperManager() { RemoveLogListener(); }

void DeveloperManager::OnAwaken() {
    // The columns come first, since Show makes its items inside them.
    Check();
    Show(_startShowType);
    if (!GetWorld().GetSystem<engine::UiSystem>()) engine::Log::Info("No EventSystem in scene! Add it first");
    AddLogListener();
    // The file stays from one run to the next, so its present size starts the count; from zero,
    // the limit would ignore what is already on disk.
    const engine::ReadResult file = engine::Files::ReadWhole(LogFile());
    if (file.Ok()) _currentLogBufferSize = static_cast<std::int64_t>(file.bytes.size());
}

void DeveloperManager::OnDestroy() {
    // The listener goes first, so nothing logged during the teardown is recorded or written.
    RemoveLogListener();
    Clear();
}

std::filesystem::path DeveloperManager::LogFile() const { return GetWorld().DataFolder().Root() / "Logs.txt"; }

void DeveloperManager::Check() {
    if (!_canvas) {
        engine::Object& o = GetWorld().CreateObject("Canvas", &GetObject());
        o.AddComponent<engine::RectTransform>();
        auto& canvas = o.AddComponent<engine::Canvas>();
        canvas.SetMode(engine::CanvasMode::Overlay);
        canvas.SetScaling(engine::CanvasScaling::Constant);
        canvas.SetSortingOrder(9999);
        _canvas = engine::Ref<engine::Canvas>(&canvas);
    }
    for (auto p : {ContainerPosition::Left, ContainerPosition::Middle, ContainerPosition::Right}) CreateContainer(p);
}

// The position's number picks the name and alignment and places the column, so the enum must run
// Left, Middle, Right from zero. That gives anchors 0, 0.5 and 1 across the top; on a 1920 by 1080
// screen each column is 640 by 1080, side by side. The size is taken once, here.
void DeveloperManager::CreateContainer(ContainerPosition position) {
    static constexpr const char* names[] = {"Left", "Middle", "Right"};
    const int i = static_cast<int>(position);
    const engine::Vec2 anchor{0.5f * static_cast<float>(i), 1};
    const engine::ChildAlignment align[] = {engine::ChildAlignment::UpperLeft, engine::ChildAlignment::UpperCenter,
                                            engine::ChildAlignment::UpperRight};
    const engine::IVec2 screen = GetWorld().Input().ScreenSize();

    engine::Object& column = GetWorld().CreateObject(names[i], &_canvas->GetObject());
    auto& rt = column.AddComponent<engine::RectTransform>();
    rt.SetPivot(anchor);
    rt.SetAnchors(anchor);
    rt.SetAnchoredPosition(engine::Vec2{0});
    rt.SetSizeDelta({static_cast<float>(screen.x) / 3, static_cast<float>(screen.y)});
    auto& scroll = column.AddComponent<engine::ScrollRect>();
    scroll.SetDirections(false, true);

    engine::Object& port = GetWorld().CreateObject("ViewPort", &column);
    auto& portRect = StretchRect(port);
    port.AddComponent<engine::Mask>();
    engine::Object& content = GetWorld().CreateObject("Container", &port);
    auto& contentRect = StretchRect(content);
    contentRect.SetPivot({0, 1});
    auto& image = content.AddComponent<engine::Image>();
    image.SetColor({0, 0, 0, 0.4f});
    image.SetRaycastTarget(false);
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.SetSpacing(5);
    layout.SetAlignment(align[i]);
    layout.SetControlChildSize(false, false);
    content.AddComponent<engine::ContentSizeFitter>().SetFit(engine::FitMode::Unconstrained,
                                                             engine::FitMode::PreferredSize);
    scroll.SetViewport(&portRect);
    scroll.SetContent(&contentRect);
    // The content is kept, not the outer column, because items must be its children for the layout
    // to stack them.
    _containers[position] = engine::Ref<engine::Object>(&content);
}

// Null for a column not made yet or already gone. The Add methods dereference the result, so Check
// must have run before them.
engine::Object* DeveloperManager::Column(ContainerPosition position) const {
    auto it = _containers.find(position);
    return it == _containers.end() ? nullptr : it->second.Get();
}

// A disabled manager ignores every request, hiding included. The type is stored first, as
// GetShowTypeList and OpenPage read it.
void DeveloperManager::Show(ShowType s) {
    if (!_isEnable) return;
    _currentShowType = s;
    if (s == ShowType::Hided) {
        Clear();
        return;
    }
    GetWorld().Input().SetCursorLocked(false);
    ShowRepresent page = GetShowTypeList();
    OpenPage(std::move(page.Items), page.Position);
}

void DeveloperManager::Clear() {
    // Moved out first, so a nested Clear finds an empty list instead of the one being walked.
    DeveloperItemList items = std::move(_items);
    _items.clear();
    for (auto& item : items) item->Destroy();
}

DeveloperManager::ShowRepresent DeveloperManager::GetShowTypeList() {
    ShowRepresent page;
    if (_currentShowType == ShowType::MainPage) {
        page.Items.push_back(AddButton("Utils", [this] { ShowUtils(); }));
    } else if (_currentShowType == ShowType::Minimize) {
        page.Position = ContainerPosition::Middle;
        page.Items.push_back(CreateFps());
    }
    return page;
}

// The items already sit in their columns when they arrive here. Storing the list last gives the
// manager ownership; without it the items would be released on return while their objects stayed
// in the scene.
void DeveloperManager::OpenPage(DeveloperItemList list, ContainerPosition /*position*/) {
    Clear();
    // The comparison depends on the enum's order: types after MainPage get a button back to it.
    if (_currentShowType > ShowType::MainPage)
        list.push_back(AddButton("Main Page", [this] { Show(ShowType::MainPage); }));
    for (auto& item : list) item->Create();
    _items = std::move(list);
}

std::shared_ptr<DeveloperButton> DeveloperManager::CreateFps() {
    // The braces follow SettingsElement's order, height before width: 128 high, 100 wide, the
    // three flags off. The update callback replaces the start text with the average, or with 0
    // when no performance manager is found.
    return AddAlphaButton(
        "Fps ", [this] { ShowHideSwitch(); }, {128, 100, false, false, false}, ContainerPosition::Middle,
        [this](DeveloperButton& b) {
            auto* meter = PerformanceManager::Of(GetWorld());
            if (auto* t = b.Text()) t->SetText(fmt::format("Fps {}", meter ? meter->AverageFps() : 0));
        });
}

// _currentShowType is left alone, so OpenPage treats this page like the one it was opened from.
void DeveloperManager::ShowUtils() {
    DeveloperItemList list;
    list.push_back(AddButton("Console", [this] { ShowConsole(); }));
    list.push_back(AddText(std::string("Ver.") + engine::AppVersion()));
    list.push_back(AddButton("Mini Fps", [this] { Show(ShowType::Minimize); }));
    list.push_back(AddButton("Exit", [this] {
        if (!_isEnable) return;
        _currentShowType = ShowType::Hided;
        Clear();
    }));
    OpenPage(std::move(list), ContainerPosition::Left);
}

void DeveloperManager::ShowConsole() {
    DeveloperItemList list;
    auto console = AddConsole();
    // The buttons hold the console weakly, so they do not prolong its life, and a click after its
    // end does nothing.
    std::weak_ptr<DeveloperConsole> weak = console;
    list.push_back(console);
    list.push_back(AddButton("Copy", [weak] {
        if (auto c = weak.lock()) engine::SetClipboardText(c->CopyText());
    }));
    list.push_back(AddButton("Clear", [weak] {
        if (auto c = weak.lock()) c->ClearText();
    }));
    OpenPage(std::move(list), ContainerPosition::Middle);
}

// The item's rectangle is in the column as soon as this returns, but its controls wait for Create.
// Pass the result to OpenPage: dropping the pointer does not remove the object.
std::shared_ptr<DeveloperButton> DeveloperManager::AddButton(std::string text, std::function<void()> action,
                                                             SettingsElement element, ContainerPosition position,
                                                             std::function<void(DeveloperButton&)> onUpdate) {
    return std::make_shared<DeveloperButton>(*Column(position), std::move(text), std::move(action), element,
                                             std::move(onUpdate));
}

std::shared_ptr<DeveloperButton> DeveloperManager::AddAlphaButton(std::string text, std::function<void()> action,
                                                                  SettingsElement element, ContainerPosition position,
                                                                  std::function<void(DeveloperButton&)> onUpdate) {
    return std::make_shared<DeveloperAlphaButton>(*Column(position), std::move(text), std::move(action), element,
                                                  std::move(onUpdate));
}

std::shared_ptr<DeveloperText> DeveloperManager::AddText(std::string text, SettingsElement element,
                                                         ContainerPosition position,
                                                         std::function<void(DeveloperText&)> onUpdate) {
    return std::make_shared<DeveloperText>(*Column(position), std::move(text), element, std::move(onUpdate));
}

std::shared_ptr<DeveloperInput> DeveloperManager::AddInputField(std::string text, SettingsElement element,
                                                                ContainerPosition position,
                                                                std::function<void(const std::string&)> action,
                                                                std::function<void(DeveloperInput&)> onUpdate) {
    return std::make_shared<DeveloperInput>(*Column(position), std::move(text), element, std::move(action),
                                            std::move(onUpdate));
}

std::shared_ptr<DeveloperInputWithText> DeveloperManager::AddTextWithInputField(
    std::string text, SettingsElement element, std::string inputText, ContainerPosition position,
    std::function<void(const std::string&)> action, std::function<void(DeveloperInput&)> onUpdate) {
    return std::make_shared<DeveloperInputWithText>(*Column(position), std::move(text), element, std::move(inputText),
                                                    std::move(action), std::move(onUpdate));
}

// The console gets the manager's own list and event by reference, so its Clear button empties what
// is recorded here.
std::shared_ptr<DeveloperConsole> DeveloperManager::AddConsole(SettingsElement element, ContainerPosition position) {
    return std::make_shared<DeveloperConsole>(*Column(position), element, _consoleMessages,
                                              OnGetNewConsoleMessageEvent);
}

// Removing before adding leaves one listener however often this is called with true. The flag also
// stops direct calls to OnGetMessage.
void DeveloperManager::SetLogEnable(bool a) {
    _isLogsEnable = a;
    RemoveLogListener();
    if (a) AddLogListener();
}

void DeveloperManager::AddLogListener() {
    if (_logListener) return;
    // The log can hold the listener longer than the manager lives, hence the tracked reference.
    // The message is copied into a string because it is stored beyond the call.
    engine::Ref<DeveloperManager> self(this);
    _logListener = engine::Log::AddListener([self](engine::LogLevel level, std::string_view message) {
        if (auto* m = self.Get()) m->OnGetMessage(std::string(message), {}, TypeOf(level));
    });
}

void DeveloperManager::RemoveLogListener() {
    if (_logListener) engine::Log::RemoveListener(_logListener);
    _logListener = 0;
}

void DeveloperManager::OnGetMessage(const std::string& label, const std::string& text, ConsoleLogType type) {
    // Messages logged by the file write itself arrive with _writing set and are dropped; otherwise
    // each write could trigger another.
    if (!_isLogsEnable || _writing) return;
    ConsoleMessage message{label, text, type};
    _currentLogBufferSize += static_cast<std::int64_t>(label.size() + text.size());
    _consoleMessages.push_back(message);
    // Listeners get the local copy, not the list's element, so emptying the list from a listener
    // cannot invalidate it.
    OnGetNewConsoleMessageEvent(message);
    WriteLogFile(message);
}

void DeveloperManager::WriteLogFile(const ConsoleMessage& message) {
    _writing = true;
    const std::filesystem::path file = LogFile();
    // With a limit of 1000 and a count of 990, a 30-byte message has made it 1020: the file is
    // deleted, and this message becomes the first entry of the new one. It must not be an element
    // of _consoleMessages, as the clearing would destroy it.
    if (_currentLogBufferSize > _logBufferSize) {
        (void)engine::Files::DeleteFile(file);
        _currentLogBufferSize = 0;
        _consoleMessages.clear();
    }
    const std::string entry =
        fmt::format("\n[{}][{}][{}]\n{}", ConsoleTime(), ToString(message.typ), message.label, message.text);
    (void)engine::Files::Append(file, entry, GetWorld().DataFolder().Temp());
    _writing = false;
}

void DeveloperManager::Update() {
    OnUpdate();
    if (!_isEnable) return;
    // A copy keeps the items alive and the loop valid when an update opens another page.
    const DeveloperItemList items = _items;
    for (auto& item : items) item->OnUpdate();
    engine::Input& input = GetWorld().Input();
    // Both key tests belong to the branch for devices other than phones, where the overlay toggles
    // on release of either key.
    const bool gesture =
        GetWorld().Platform().IsPhone() ? input.TouchCount() == 5 : input.GetKeyUp("`") || input.GetKeyUp("Tab");
    if (gesture) ShowHideSwitch();
}

}  // namespace Vexmor
