/*
 * Builds the controls of the overlay's pages: buttons, labels, input fields and a console of log
 * messages. A constructor makes the item's object and rectangle in the column and stores a build
 * action; Create later runs that action once, and Destroy removes the object. Scene objects are
 * held by tracked references, since an object and its item can end at different times. The console
 * replays the recorded messages, then follows an event; it borrows both list and event, which must
 * outlive it.
 */
#include "framework/managers/DeveloperItems.h"

#include <chrono>
#include <cstdio>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/text/TextMarkup.h"

namespace Vexmor {
namespace {

constexpr engine::Color Black{0, 0, 0, 1};

engine::RectTransform& Rect(engine::Object& o) {
    auto* rt = o.GetComponent<engine::RectTransform>();
    return rt ? *rt : o.AddComponent<engine::RectTransform>();
}

// A centred black best-fit label filling its parent.
engine::Text& Label(engine::Object& parent, const std::string& text) {
    engine::Object& o = parent.GetWorld().CreateObject("Text", &parent);
    StretchRect(o);
    auto& t = o.AddComponent<engine::Text>();
    t.SetRole(engine::ThemeColor::Custom);
    t.SetColor(Black);
    t.SetAlignment(engine::TextAlign::Center, engine::TextVerticalAlign::Middle);
    t.SetBestFit(true);
    t.SetText(text);
    t.SetRaycastTarget(false);
    return t;
}

}  // namespace

std::string ConsoleTime() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // localtime_r fills this local struct, so the result is not shared with other threads as with
    // localtime.
    std::tm local{};
    localtime_r(&t, &local);
    return fmt::format("{:%d/%m/%Y %H:%M:%S}", local);
}

// With the anchors on the parent's corners and a zero size delta, a 300 by 200 parent gives 300 by
// 200, and a later resize is followed.
engine::RectTransform& StretchRect(engine::Object& o) {
    auto& rt = Rect(o);
    rt.SetAnchorMin(engine::Vec2{0});
    rt.SetAnchorMax(engine::Vec2{1});
    rt.SetSizeDelta(engine::Vec2{0});
    rt.SetAnchoredPosition(engine::Vec2{0});
    return rt;
}

const char* ToString(ConsoleLogType type) {
    switch (type) {
        case ConsoleLogType::Error:
            return "Error";
        case ConsoleLogType::Assert:
            return "Assert";
        case ConsoleLogType::Warning:
            return "Warning";
        case ConsoleLogType::Log:
            return "Log";
        case ConsoleLogType::Exception:
            return "Exception";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new type is left out.
    return "Log";
}

DeveloperItem::DeveloperItem(engine::Object& content, const std::string& className, SettingsElement element)
    : _settingsElement(element) {
    engine::Object& main = content.GetWorld().CreateObject(className, &content);
    auto& rt = Rect(main);
    rt.SetSizeDelta({element.Wight, element.Height});
    if (element.Hide) main.AddComponent<engine::CanvasGroup>().SetAlpha(0);
    _main = engine::Ref<engine::Object>(&main);
}

void DeveloperItem::Create() {
    if (!_createAction) return;
    // The action is taken out before it runs, so a second Create, even one made from inside it,
    // does nothing. The explicit null matters, as a moved-from std::function has no specified
    // content.
    auto action = std::move(_createAction);
    _createAction = nullptr;
    if (!_main) return;
    // The column lays items out in the order their page builds them, whatever order they were made in.
    _main->SetAsLastSibling();
    action();
}

// OnDestroy runs even when the object went first, so a console still unsubscribes.
void DeveloperItem::Destroy() {
    if (auto* main = _main.Get()) main->GetWorld().Destroy(*main);
    OnDestroy();
}

DeveloperButton::DeveloperButton(engine::Object& content, std::string text, std::function<void()> action,
                                 SettingsElement element, std::function<void(DeveloperButton&)> onUpdate, bool alpha,
                                 const std::string& className)
    : DeveloperItem(content, className, element), _action(std::move(action)), _onUpdate(std::move(onUpdate)) {
    _createAction = [this, text = std::move(text), alpha] {
        engine::Object& main = *_main;
        auto& image = main.AddComponent<engine::Image>();
        if (alpha) {
            image.SetRole(engine::ThemeColor::Custom);
            image.SetColor({1, 1, 1, 0});
        }
        auto& button = main.AddComponent<engine::UiButton>();
        // The listener sits in the scene's button, which can outlive this item, so it holds a
        // tracked reference; a late click finds null and does nothing.
        button.OnClick().AddListener([self = engine::Ref<DeveloperButton>(this)] {
            if (auto* b = self.Get()) b->Click();
        });
        _text = engine::Ref<engine::Text>(&Label(main, text));
    };
}

void DeveloperButton::Click() {
    if (_action) _action();
}

DeveloperText::DeveloperText(engine::Object& content, std::string text, SettingsElement element,
                             std::function<void(DeveloperText&)> onUpdate)
    : DeveloperItem(content, "DeveloperText", element), _onUpdate(std::move(onUpdate)) {
    _createAction = [this, text = std::move(text)] {
        engine::Object& main = *_main;
        main.AddComponent<engine::Image>().SetRaycastTarget(false);
        _text = engine::Ref<engine::Text>(&Label(main, text));
    };
}

DeveloperInput::DeveloperInput(engine::Object& content, std::string text, SettingsElement element,
                               std::function<void(const std::string&)> action,
                               std::function<void(DeveloperInput&)> onUpdate, const std::string& className)
    : DeveloperItem(content, className, element), _action(std::move(action)), _onUpdate(std::move(onUpdate)) {
    _createAction = [this, text = std::move(text)] {
        _main->AddComponent<engine::Image>();
        BuildField(*_main, text);
    };
}

// Shared by the plain input, which passes its own object, and the labelled one, which passes its
// second container. The start text is set before the callback is added, so the action hears only
// later changes.
void DeveloperInput::BuildField(engine::Object& parent, const std::string& text) {
    auto& field = parent.AddComponent<engine::InputField>();
    field.SetTextComponent(&Label(parent, ""));
    field.SetText(text);
    field.OnValueChanged.AddCallback(*this, [this](const std::string& value) {
        if (_action) _action(value);
    });
    _field = engine::Ref<engine::InputField>(&field);
}

DeveloperInputWithText::DeveloperInputWithText(engine::Object& content, std::string text, SettingsElement element,
                                               std::string inputText, std::function<void(const std::string&)> action,
                                               std::function<void(DeveloperInput&)> onUpdate)
    : DeveloperInput(content, "", element, std::move(action), std::move(onUpdate), "DeveloperInputWithText") {
    // Replaces the action the base constructor stored, so the plain field is not built and the
    // empty text given to the base is not used.
    _createAction = [this, text = std::move(text), inputText = std::move(inputText)] {
        engine::Object& main = *_main;
        main.AddComponent<engine::Image>();
        auto& row = main.AddComponent<engine::HorizontalLayoutGroup>();
        row.SetControlChildSize(true, true);
        row.SetExpandChildSize(true, true);
        engine::World& world = main.GetWorld();
        engine::Object& label = world.CreateObject("textContainer", &main);
        Rect(label);
        label.AddComponent<engine::Image>().SetRaycastTarget(false);
        // Qualified because the member Label() hides the free function inside this class.
        _label = engine::Ref<engine::Text>(&Vexmor::Label(label, text));
        engine::Object& input = world.CreateObject("inputTextContainer", &main);
        Rect(input);
        input.AddComponent<engine::Image>();
        BuildField(input, inputText);
    };
}

// A closed message without a label falls back to its trace, cut at 100: a trace of 250 shows its
// first 100, one of 40 shows whole.
std::string MessageContainer::Shown(const ConsoleMessage& message, bool open) {
    if (open) return message.FullText();
    if (!message.label.empty()) return message.label;
    if (!message.text.empty()) return message.text.substr(0, 100);
    return "No text";
}

// Errors come out red, asserts, warnings and exceptions yellow, the rest white. Only the shown
// string is escaped, since the colour tags around it must still be read as markup.
std::string MessageContainer::FormatText(const std::string& shown, ConsoleLogType type) {
    const char* colour = "FFFFFF";
    switch (type) {
        case ConsoleLogType::Error:
            colour = "FF0000";
            break;
        case ConsoleLogType::Assert:
        case ConsoleLogType::Warning:
        case ConsoleLogType::Exception:
            colour = "FFEB04";
            break;
        default:
            break;
    }
    return fmt::format("<color=#{}>[{}]{}</color>", colour, ConsoleTime(), engine::EscapeTextMarkup(shown));
}

// Rebuilds the whole string from Message, so a toggle needs nothing from the text on screen.
void MessageContainer::Open(bool a) {
    IsOpen = a;
    if (auto* t = Text.Get()) t->SetText(FormatText(Shown(Message, a), Message.typ));
}

DeveloperConsole::DeveloperConsole(engine::Object& content, SettingsElement element,
                                   std::vector<ConsoleMessage>& messages,
                                   engine::Event<const ConsoleMessage&>& newMessages)
    : DeveloperItem(content, "DeveloperConsole", element), _messages(messages), _newMessages(newMessages) {
    // The column is held by reference until Create, so it must still exist then.
    _createAction = [this, &content] { Build(content); };
}

void DeveloperConsole::Build(engine::Object& column) {
    engine::World& world = column.GetWorld();
    auto& columnRect = Rect(column);
    // Measured once; a later resize of the column does not reach the console.
    const engine::Vec2 size{
        _settingsElement.ContainerWidth ? columnRect.Rect().Size().x : _settingsElement.Wight,
        _settingsElement.ContainerHeight ? std::abs(columnRect.SizeDelta().y) : _settingsElement.Height};
    auto& mainRect = Rect(*_main);
    mainRect.SetPivot({0, 1});
    mainRect.SetSizeDelta(size);

    engine::Object& scroll = world.CreateObject("ScrollRect", _main.Get());
    auto& scrollRect = Rect(scroll);
    scrollRect.SetSizeDelta(size);
    scrollRect.SetPivot({0, 1});
    // Anchored at its top left, so that the view lies over the item rather than from its middle out.
    scrollRect.SetAnchors({0, 1});
    auto& view = scroll.AddComponent<engine::ScrollRect>();
    view.SetDirections(false, true);
    engine::Object& port = world.CreateObject("ViewPort", &scroll);
    StretchRect(port);
    port.AddComponent<engine::Mask>();
    port.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.01f});
    engine::Object& list = world.CreateObject("Container", &port);
    auto& listRect = StretchRect(list);
    listRect.SetAnchorMin({0, 1});
    listRect.SetPivot({0, 1});
    // Add reads this width back as the preferred width of each message, so it must be set before
    // the first one.
    listRect.SetSizeDelta({size.x, 0});
    auto& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout.SetAlignment(engine::ChildAlignment::UpperCenter);
    layout.SetControlChildSize(true, true);
    list.AddComponent<engine::ContentSizeFitter>().SetFit(engine::FitMode::Unconstrained,
                                                          engine::FitMode::PreferredSize);
    view.SetViewport(&Rect(port));
    view.SetContent(&listRect);
    _list = engine::Ref<engine::Object>(&list);

    // A copy, because a message logged while Add creates objects could append to _messages and
    // invalidate the loop.
    const std::vector<ConsoleMessage> recorded = _messages;
    for (const ConsoleMessage& m : recorded) Add(m);
    // Subscribed after the replay: Add puts each message on top, so a live one arriving earlier
    // would end up below older ones.
    _subscription = _newMessages.AddCallback(*this, [this](const ConsoleMessage& m) { Add(m); });
}

// Without a list, before the build or after teardown, nothing is shown; the message stays in the
// recorded list.
void DeveloperConsole::Add(const ConsoleMessage& message) {
    engine::Object* list = _list.Get();
    if (!list) return;
    engine::Object& o = list->GetWorld().CreateObject("Message", list);
    Rect(o);
    // A message wraps at the console's width rather than running past its edge.
    o.AddComponent<engine::LayoutElement>().SetPreferredSize({Rect(*list).SizeDelta().x, -1});
    auto& container = o.AddComponent<MessageContainer>();
    auto& text = o.AddComponent<engine::Text>();
    text.SetRole(engine::ThemeColor::Custom);
    text.SetColor({1, 1, 1, 1});
    text.SetFontSize(26);
    auto& button = o.AddComponent<engine::UiButton>();
    // Text and Message must be in place before Open below, which reads both to write the first
    // string.
    container.Text = engine::Ref<engine::Text>(&text);
    container.Message = message;
    engine::Ref<MessageContainer> ref(&container);
    button.OnClick().AddListener([ref] {
        if (auto* c = ref.Get()) c->Open(!c->IsOpen);
    });
    container.Open(false);
    // Adding A, B, C leaves the children as C, B, A, the order CopyText walks to give the newest
    // first.
    o.SetAsFirstSibling();
}

// Reads the shown containers, not _messages, which the manager also empties when its log file
// starts afresh. Closed messages are copied with their trace too. Before the build the result is
// empty.
std::string DeveloperConsole::CopyText() const {
    std::string out;
    engine::Object* list = _list.Get();
    if (!list) return out;
    for (int i = 0; i < list->ChildCount(); ++i)
        if (auto* c = list->Child(i).GetComponent<MessageContainer>())
            out += fmt::format("[{}]{}\n", ConsoleTime(), c->Message.FullText());
    return out;
}

// _messages is the caller's own list, so a console opened later starts without these messages too.
// It is emptied even when nothing is built yet.
void DeveloperConsole::ClearText() {
    _messages.clear();
    engine::Object* list = _list.Get();
    if (!list) return;
    for (int i = 0; i < list->ChildCount(); ++i) list->GetWorld().Destroy(list->Child(i));
}

// Zero means not subscribed, so the destructor may repeat what OnDestroy already did.
void DeveloperConsole::Unsubscribe() {
    if (_subscription) _newMessages.RemoveCallback(_subscription);
    _subscription = 0;
}

// Teardown ends the subscription at once, even while another shared pointer keeps the console
// alive.
void DeveloperConsole::OnDestroy() { Unsubscribe(); }

}  // namespace Vexmor
