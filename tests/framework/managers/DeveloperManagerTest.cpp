/*
 * Works the developer overlay as a user would, with keys, fingers and button clicks, and reads
 * back the page state, the item labels, the collected messages and the log file. Make prepares the
 * world and adds the manager, Key and Press act on it, and Labels turns the current page into
 * strings that can be compared. The console tests feed messages in through engine::Log or directly
 * through OnGetMessage. The last two tests need no world, because the message formatting is
 * static.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/TextMarkup.h"
#include "framework/managers/DeveloperManager.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;
using engine::InputEvent;
using Show = DeveloperManager::ShowType;

namespace {
// Counts the frames its hook sees, enabled or not.
class CountingOverlay : public DeveloperManager {
public:
    int updates = 0;

protected:
    void OnUpdate() override { ++updates; }
};

class DeveloperManagerTest : public fwtest::FrameworkTest {
protected:
    // The platform, the screen size and the UI system are in place before the component is added,
    // so its start-up finds them. One frame then runs before the test gets the reference. T lets a
    // test put in a subclass of the manager.
    template <class T = DeveloperManager>
    T& Make(bool phone = false) {
        if (phone) world->Platform() = engine::Platform(engine::PlatformKind::Phone);
        world->Input().SetScreenSize({900, 600});
        world->AddSystem<engine::UiSystem>(&world->Input());
        auto& dev = world->CreateObject("Dev").AddComponent<T>();
        Frames(1);
        return dev;
    }
    // Press and release take a frame each, so one call advances the world by two frames. Tests
    // that count updates rely on that.
    void Key(const char* name) {
        world->Input().Push(InputEvent::Key(name, true));
        Frames(1);
        world->Input().Push(InputEvent::Key(name, false));
        Frames(1);
    }
    // Gives one string per item, in page order. An item that is neither a button nor a text, or
    // that has no text object, shows as "<console>".
    static std::vector<std::string> Labels(const DeveloperManager& dev) {
        std::vector<std::string> out;
        for (const auto& item : dev.Items()) {
            engine::Text* text = nullptr;
            if (auto* b = dynamic_cast<DeveloperButton*>(item.get())) text = b->Text();
            if (auto* t = dynamic_cast<DeveloperText*>(item.get())) text = t->Text();
            out.push_back(text ? text->GetText() : "<console>");
        }
        return out;
    }
    // Clicks the first button with exactly this label, without going through the input system. It
    // returns straight after the click because a click can change the page, and with it the item
    // list that the loop is walking.
    static void Press(DeveloperManager& dev, const std::string& label) {
        for (const auto& item : dev.Items())
            if (auto* b = dynamic_cast<DeveloperButton*>(item.get()); b && b->Text() && b->Text()->GetText() == label) {
                b->Main()->GetComponent<engine::UiButton>()->Click();
                return;
            }
        FAIL() << "no button " << label;
    }
    std::string LogFile() { return (root / "data" / "Logs.txt").string(); }
};
}  // namespace

TEST_F(DeveloperManagerTest, TabAndTildeToggleTheMainPageAndDisablingStopsAllButTheHook) {
    auto& dev = Make<CountingOverlay>();
    EXPECT_NE(dev.GetObject().GetComponentInChildren<engine::Canvas>(), nullptr);
    Key("Tab");
    EXPECT_EQ(dev.CurrentShowType(), Show::MainPage);
    EXPECT_EQ(Labels(dev), std::vector<std::string>{"Utils"});
    Key("`");
    EXPECT_EQ(dev.CurrentShowType(), Show::Hided);
    EXPECT_TRUE(dev.Items().empty());

    dev.Enable(false);
    // Disabling hides the page and makes Key and Show do nothing, yet OnUpdate still runs: the two
    // frames of one Key call give before + 2.
    const int before = dev.updates;
    Key("Tab");
    dev.Show(Show::MainPage);
    EXPECT_EQ(dev.CurrentShowType(), Show::Hided);
    EXPECT_EQ(dev.updates, before + 2);
}

TEST_F(DeveloperManagerTest, FiveFingersToggleEveryFrameTheyStayOnAPhone) {
    auto& dev = Make(true);
    // Finger ids run from 1 to 5, at x = 100, 150, 200, 250 and 300, all inside the 900 wide
    // screen.
    for (int f = 0; f < 5; ++f)
        world->Input().Push(InputEvent::Finger(InputEvent::Type::FingerDown, f + 1, {100.0f + 50 * f, 100}));
    Frames(1);
    EXPECT_EQ(dev.CurrentShowType(), Show::MainPage);
    // No new event is pushed. The five fingers are still down, so this frame toggles the page back
    // to hidden.
    Frames(1);
    EXPECT_EQ(dev.CurrentShowType(), Show::Hided);
}

TEST_F(DeveloperManagerTest, UtilitiesPagesAndTheirButtons) {
    auto& dev = Make();
    dev.Show(Show::MainPage);
    Press(dev, "Utils");
    EXPECT_EQ(Labels(dev),
              (std::vector<std::string>{"Console", std::string("Ver.") + engine::AppVersion(), "Mini Fps", "Exit"}));
    // The utilities replace the items but are not a show type of their own, so the state still
    // reads MainPage.
    EXPECT_EQ(dev.CurrentShowType(), Show::MainPage);

    Press(dev, "Mini Fps");
    EXPECT_EQ(dev.CurrentShowType(), Show::Minimize);
    Frames(1);
    // The rest of the label depends on the measured rate, so it is read once and used again below
    // as the name of the button to press.
    const auto mini = Labels(dev);
    ASSERT_EQ(mini.size(), 1u);
    ASSERT_TRUE(mini[0].starts_with("Fps ")) << mini[0];
    // Clicking the counter hides everything.
    Press(dev, mini[0]);
    EXPECT_EQ(dev.CurrentShowType(), Show::Hided);
    dev.Show(Show::Secondary);
    EXPECT_EQ(Labels(dev), std::vector<std::string>{"Main Page"});
    Press(dev, "Main Page");
    EXPECT_EQ(dev.CurrentShowType(), Show::MainPage);

    Press(dev, "Utils");
    Press(dev, "Exit");
    EXPECT_EQ(dev.CurrentShowType(), Show::Hided);
    EXPECT_TRUE(dev.Items().empty());
}

TEST_F(DeveloperManagerTest, LogsGoToTheConsoleAndTheFileOnlyWhileLoggingIsOn) {
    auto& dev = Make();
    engine::Log::Info("first <b>");
    ASSERT_FALSE(dev.ConsoleMessages().empty());
    EXPECT_EQ(dev.ConsoleMessages().back().label, "first <b>");
    const auto file = engine::Files::ReadWhole(LogFile());
    ASSERT_TRUE(file.Ok());
    // Only the end of the record is compared: the type, the text and the line break. The markup in
    // the text goes to the file unchanged.
    EXPECT_NE(file.bytes.find("][Log][first <b>]\n"), std::string::npos) << file.bytes;

    dev.SetLogEnable(false);
    // Logging is switched off before the file is deleted, so if the file turns up again, the
    // warning below was written after all.
    std::filesystem::remove(LogFile());
    engine::Log::Warning("unheard");
    EXPECT_NE(dev.ConsoleMessages().back().label, "unheard");
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(DeveloperManagerTest, PassingTheLimitStartsTheFileAndTheListAfresh) {
    { std::ofstream(LogFile()) << std::string(40, 'x'); }
    auto& dev = Make();
    // The size starts from the 40 bytes already in the file. The check allows more, so messages
    // logged during start-up do no harm.
    EXPECT_GE(dev.CurrentLogBufferSize(), 40);
    dev.SetLogBufferSize(50);
    // At least 40 bytes are counted and the text alone adds 12, which makes 52 and passes the
    // limit of 50. The old content and the list are dropped and the count returns to 0, but the
    // message that passed the limit is still written to the new file.
    dev.OnGetMessage("0123456789ab", "", ConsoleLogType::Error);
    EXPECT_TRUE(dev.ConsoleMessages().empty());
    EXPECT_EQ(dev.CurrentLogBufferSize(), 0);
    const auto file = engine::Files::ReadWhole(LogFile());
    ASSERT_TRUE(file.Ok());
    EXPECT_EQ(file.bytes.find('x'), std::string::npos);
    EXPECT_NE(file.bytes.find("[Error][0123456789ab]"), std::string::npos);
}

TEST_F(DeveloperManagerTest, ConsoleShowsNewestFirstCopiesAndClears) {
    auto& dev = Make();
    dev.SetLogEnable(false);
    dev.SetLogEnable(true);
    dev.OnGetMessage("older", "trace", ConsoleLogType::Log);
    dev.Show(Show::MainPage);
    Press(dev, "Utils");
    Press(dev, "Console");
    auto* console = dynamic_cast<DeveloperConsole*>(dev.Items().front().get());
    ASSERT_NE(console, nullptr);
    // Arrives while the console is already open, and must still come out ahead of the older
    // message.
    dev.OnGetMessage("newer", "", ConsoleLogType::Warning);
    const std::string copy = console->CopyText();
    // A message's trace follows on the line after its label. The smaller position is the one
    // nearer the top.
    const auto newer = copy.find("]newer\n"), older = copy.find("]older\ntrace\n");
    ASSERT_NE(newer, std::string::npos) << copy;
    ASSERT_NE(older, std::string::npos) << copy;
    EXPECT_LT(newer, older);

    // The first child is the newest message, here the warning, so its text opens with the warning
    // colour.
    auto* top = console->MessageList()->Child(0).GetComponent<MessageContainer>();
    EXPECT_TRUE(top->Text->GetText().starts_with("<color=#FFEB04>[")) << top->Text->GetText();
    Press(dev, "Clear");
    EXPECT_TRUE(dev.ConsoleMessages().empty());
    // The message list is empty at once, while the rows on screen are counted only after another
    // frame.
    Frames(1);
    EXPECT_EQ(console->MessageList()->ChildCount(), 0);
}

TEST(DeveloperConsoleText, ShownStringsAndColours) {
    // A closed message shows its label, or the first 100 characters of the trace if the label is
    // empty, so 150 letters become 100. An open one shows both, and with neither there is a fixed
    // text.
    struct Case {
        ConsoleMessage message;
        bool open;
        std::string shown;
    };
    const std::string longTrace(150, 't');
    const std::vector<Case> cases{
        {{"", "", ConsoleLogType::Log}, false, "No text"},
        {{"", longTrace, ConsoleLogType::Log}, false, std::string(100, 't')},
        {{"label", "trace", ConsoleLogType::Log}, false, "label"},
        {{"label", "trace", ConsoleLogType::Log}, true, "label\ntrace"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageContainer::Shown(c.message, c.open), c.shown);
    EXPECT_TRUE(MessageContainer::FormatText("x", ConsoleLogType::Error).starts_with("<color=#FF0000>["));
    // Exceptions share the colour of warnings, not the red of errors.
    EXPECT_TRUE(MessageContainer::FormatText("x", ConsoleLogType::Exception).starts_with("<color=#FFEB04>["));
    EXPECT_TRUE(MessageContainer::FormatText("x", ConsoleLogType::Log).starts_with("<color=#FFFFFF>["));
}

TEST(DeveloperConsoleText, MarkupInAMessageShowsAsWritten) {
    // The sample holds a closing colour tag. Taken as markup, it would end the message's own
    // colour early and leave "tail" without one.
    const std::string formatted = MessageContainer::FormatText("<b>bold</b></color>tail", ConsoleLogType::Error);
    std::u32string wide;
    // Byte by byte: the escape's bytes are no '<' or '>', and only ASCII is compared below.
    for (unsigned char c : formatted) wide.push_back(c);
    const auto elements = engine::ParseTextMarkup(wide, nullptr);
    std::string shown;
    // Every parsed element must be coloured and not bold, which shows that the tags inside the
    // message had no effect. Bytes of 0x80 and above are left out, so the remaining text can be
    // compared with the input.
    for (const auto& e : elements) {
        EXPECT_FALSE(e.bold);
        EXPECT_TRUE(e.color.has_value());
        if (e.codepoint < 0x80) shown.push_back(static_cast<char>(e.codepoint));
    }
    EXPECT_NE(shown.find("<b>bold</b></color>tail"), std::string::npos) << shown;
}
