#pragma once
// The overlay's page items: each builds its controls under its own rectangle only when its page opens, and is
// torn down with the page.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vexmor {

// Size and look of one item.
struct SettingsElement {
    float Height = 128;
    float Wight = 256;
    // Console only: take the column's width or height.
    bool ContainerWidth = false;
    bool ContainerHeight = false;
    // Built but fully transparent.
    bool Hide = false;

    static SettingsElement Default() { return {}; }
};

// Log types as the console knows them.
enum class ConsoleLogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* ToString(ConsoleLogType type);

// The local date and time as the console and the log file stamp their lines.
std::string ConsoleTime();
// The object's rectangle, made when missing, stretched over its parent's.
engine::RectTransform& StretchRect(engine::Object& o);

struct ConsoleMessage {
    std::string label;  // the message
    std::string text;   // the stack trace
    ConsoleLogType typ = ConsoleLogType::Log;

    std::string FullText() const { return label + "\n" + text; }
};

// Tracked so that an event never calls an item that is gone.
class DeveloperItem : public engine::Tracked {
public:
    // Makes the item's rectangle under the column's content at once; its controls wait for Create.
    DeveloperItem(engine::Object& content, const std::string& className, SettingsElement element);
    virtual ~DeveloperItem() = default;
    DeveloperItem(const DeveloperItem&) = delete;
    DeveloperItem& operator=(const DeveloperItem&) = delete;

    virtual void OnUpdate() {}
    // Builds the controls once.
    virtual void Create();
    virtual void OnDestroy() {}
    void Destroy();

    engine::Object* Main() const { return _main.Get(); }
    const SettingsElement& Settings() const { return _settingsElement; }

protected:
    engine::Ref<engine::Object> _main;
    std::function<void()> _createAction;
    SettingsElement _settingsElement;
};

using DeveloperItemList = std::vector<std::shared_ptr<DeveloperItem>>;

// A button with a label; Alpha shows only the label.
class DeveloperButton : public DeveloperItem {
public:
    DeveloperButton(engine::Object& content, std::string text, std::function<void()> action, SettingsElement element,
                    std::function<void(DeveloperButton&)> onUpdate, bool alpha = false,
                    const std::string& className = "DeveloperButton");
    void OnUpdate() override {
        if (_onUpdate && _main) _onUpdate(*this);
    }
    // The label, once built.
    engine::Text* Text() const { return _text.Get(); }
    void Click();

private:
    std::function<void()> _action;
    std::function<void(DeveloperButton&)> _onUpdate;
    engine::Ref<engine::Text> _text;
};

class DeveloperAlphaButton final : public DeveloperButton {
public:
    DeveloperAlphaButton(engine::Object& content, std::string text, std::function<void()> action,
                         SettingsElement element, std::function<void(DeveloperButton&)> onUpdate)
        : DeveloperButton(content, std::move(text), std::move(action), element, std::move(onUpdate), true,
                          "DeveloperAlphaButton") {}
};

class DeveloperText final : public DeveloperItem {
public:
    DeveloperText(engine::Object& content, std::string text, SettingsElement element,
                  std::function<void(DeveloperText&)> onUpdate);
    void OnUpdate() override {
        if (_onUpdate && _main) _onUpdate(*this);
    }
    engine::Text* Text() const { return _text.Get(); }

private:
    std::function<void(DeveloperText&)> _onUpdate;
    engine::Ref<engine::Text> _text;
};

// A field to type into, over an image; every change of its text is handed to the action.
class DeveloperInput : public DeveloperItem {
public:
    DeveloperInput(engine::Object& content, std::string text, SettingsElement element,
                   std::function<void(const std::string&)> action, std::function<void(DeveloperInput&)> onUpdate,
                   const std::string& className = "DeveloperInput");
    void OnUpdate() override {
        if (_onUpdate && _main) _onUpdate(*this);
    }
    // The field, once built.
    engine::InputField* Field() const { return _field.Get(); }

protected:
    // Builds the field with its text child "Text" under parent.
    void BuildField(engine::Object& parent, const std::string& text);

private:
    std::function<void(const std::string&)> _action;
    std::function<void(DeveloperInput&)> _onUpdate;
    engine::Ref<engine::InputField> _field;
};

// A label and a field side by side across the item's width.
class DeveloperInputWithText final : public DeveloperInput {
public:
    DeveloperInputWithText(engine::Object& content, std::string text, SettingsElement element, std::string inputText,
                           std::function<void(const std::string&)> action,
                           std::function<void(DeveloperInput&)> onUpdate);
    engine::Text* Label() const { return _label.Get(); }

private:
    engine::Ref<engine::Text> _label;
};

class DeveloperConsole;

// One shown message; a click opens or closes its stack trace.
class MessageContainer final : public engine::Component {
public:
    engine::Ref<engine::Text> Text;
    ConsoleMessage Message;
    bool IsOpen = false;

    void Open(bool a);
    // The string shown for the message in its state, before colouring.
    static std::string Shown(const ConsoleMessage& message, bool open);
    // The shown string in the log type's colour, stamped with the local time. The string is escaped so that
    // markup inside a log message shows as written.
    static std::string FormatText(const std::string& shown, ConsoleLogType type);
};

class DeveloperConsole final : public DeveloperItem {
public:
    // messages: the manager's recorded list; newMessages: raised for each message recorded after the build.
    DeveloperConsole(engine::Object& content, SettingsElement element, std::vector<ConsoleMessage>& messages,
                     engine::Event<const ConsoleMessage&>& newMessages);
    ~DeveloperConsole() override { Unsubscribe(); }
    void OnDestroy() override;

    // Every shown message, newest first, as "[time]label\ntrace" lines.
    std::string CopyText() const;
    // Forgets every recorded message and removes the shown ones.
    void ClearText();
    // The content that holds the message objects, once built.
    engine::Object* MessageList() const { return _list.Get(); }

private:
    void Build(engine::Object& column);
    void Add(const ConsoleMessage& message);
    void Unsubscribe();

    std::vector<ConsoleMessage>& _messages;
    engine::Event<const ConsoleMessage&>& _newMessages;
    int _subscription = 0;
    engine::Ref<engine::Object> _list;
};

}  // namespace Vexmor
