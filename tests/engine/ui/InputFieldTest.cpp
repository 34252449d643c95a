// The one-line text field: focus by a click and losing it, typing at the caret, erasing whole characters, the
// caret's moves, what the label shows, and the events it raises.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/scene/SceneFixture.h"

namespace engine::test {
namespace {

// Drives the field as a user would: the helpers push events into the world's input, and these take
// effect in the frame that Step runs. None of them calls the field to change it.
class InputFieldTest : public enginetest::SceneTest {
public:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterUiTypes();
        Input& input = world->Input();
        input.SetScreenSize({800, 600});
        world->AddSystem<UiSystem>(&input);
        Object& canvas = world->CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>().SetScaling(CanvasScaling::Constant);
        Object& o = world->CreateObject("Field", &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        // With both anchors at zero the position counts from the canvas's corner, so the tests'
        // clicks at (400, 300) land on the field and the one at (50, 50) misses it.
        rt.SetAnchors(Vec2{0});
        rt.SetAnchoredPosition({400, 300});
        rt.SetSizeDelta({200, 40});
        o.AddComponent<Image>();
        Object& label = world->CreateObject("Text", &o);
        label.AddComponent<RectTransform>();
        field = &o.AddComponent<InputField>();
        field->SetTextComponent(&label.AddComponent<Text>());
        // Both lists keep the whole text as it stood at each event, so the tests can check how
        // often and in what order the events came.
        field->OnValueChanged.AddCallback(*field, [this](const std::string& t) { changes.push_back(t); });
        field->OnEndEdit.AddCallback(*field, [this](const std::string& t) { ended.push_back(t); });
        Step();
    }
    void Step() { world->Frame(1.0f / 60); }
    void Click(Vec2 at) {
        world->Input().Push(InputEvent::MouseMoved(at, Vec2{0}));
        world->Input().Push(InputEvent::MouseButton(0, true, at));
        Step();
        // The release goes into a frame of its own, so that the press is handled before it. Tap
        // does the same with keys.
        world->Input().Push(InputEvent::MouseButton(0, false, at));
        Step();
    }
    void Type(const std::string& text) {
        world->Input().Push(InputEvent::Text(text));
        Step();
    }
    void Tap(const char* key) {
        world->Input().Push(InputEvent::Key(key, true));
        Step();
        world->Input().Push(InputEvent::Key(key, false));
        Step();
    }
    // The label's raw string, with the caret's bar and any escaping, which can differ from the
    // field's own text.
    std::string Shown() const { return field->TextComponent()->GetText(); }

    InputField* field = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypingReachesTheFieldOnlyOnceAClickHasFocusedIt) {
    Type("lost");
    EXPECT_EQ(field->GetText(), "");
    Click({400, 300});
    ASSERT_TRUE(field->IsFocused());
    Type("ab");
    Type("c");
    EXPECT_EQ(field->GetText(), "abc");
    // One event for each piece of text that arrives, not for each letter, and none for the "lost"
    // typed before the click.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc"}));
    // The caret shows at once after typing, at the end.
    EXPECT_EQ(Shown(), "abc|");
}

TEST_F(InputFieldTest, TheCaretMovesAndEditsAtItsPlaceErasingWholeCharacters) {
    Click({400, 300});
    Type("héllo");
    // The caret starts behind the o. Three moves take it past o, l and l to just behind the é,
    // which is what Backspace then erases.
    Tap("Left");
    Tap("Left");
    Tap("Left");
    Tap("Backspace");
    EXPECT_EQ(field->GetText(), "hllo") << "the two bytes of é go together";
    Type("€");
    EXPECT_EQ(field->GetText(), "h€llo");
    Tap("Home");
    Tap("Delete");
    EXPECT_EQ(field->GetText(), "€llo");
    Tap("End");
    Tap("Backspace");
    EXPECT_EQ(field->GetText(), "€ll");
    // The caret counts bytes, not characters: the € takes three and each l one, so it stands at 5.
    EXPECT_EQ(field->Caret(), field->GetText().size());
    // At either end there is nothing more to erase, and nothing is announced.
    const size_t announced = changes.size();
    Tap("Delete");
    Tap("Home");
    Tap("Backspace");
    EXPECT_EQ(field->GetText(), "€ll");
    EXPECT_EQ(changes.size(), announced);
}

TEST_F(InputFieldTest, TypedMarkupAndControlCharactersShowAsWrittenOrNotAtAll) {
    Click({400, 300});
    Type("<b>x</b>\t\n\x7f");
    // Neither byte can occur in valid UTF-8, so the field must drop both, as it drops the tab, the
    // line break and the delete character above.
    Type(std::string("\xff\xfe"));
    EXPECT_EQ(field->GetText(), "<b>x</b>");
    Tap("Escape");
    // Unfocused, the label shows the text, escaped so that its tags are letters, and no caret.
    EXPECT_EQ(Shown().find('|'), std::string::npos);
    EXPECT_NE(Shown(), "<b>x</b>");
    EXPECT_NE(Shown().find("b>x"), std::string::npos);
}

TEST_F(InputFieldTest, ReturnEscapeOrAPressElsewhereEndTheEditOnce) {
    const struct {
        const char* how;
        std::function<void(InputFieldTest&)> leave;
    } cases[] = {
        {"Return", [](InputFieldTest& t) { t.Tap("Return"); }},
        {"Escape", [](InputFieldTest& t) { t.Tap("Escape"); }},
        {"press elsewhere",
         [](InputFieldTest& t) {
             t.Click({50, 50});
         }},
    };
    for (const auto& c : cases) {
        // The field is shared by all rounds, so the list is emptied to let the count below cover
        // this round alone. The field's text is not reset, which is why the checks compare with
        // its present text and last letter instead of a fixed string.
        ended.clear();
        Click({400, 300});
        ASSERT_TRUE(field->IsFocused()) << c.how;
        EXPECT_TRUE(world->Input().KeyboardTaken()) << c.how;
        // A second click on the field keeps it.
        Click({410, 300});
        EXPECT_TRUE(field->IsFocused()) << c.how;
        Type("k");
        c.leave(*this);
        EXPECT_FALSE(field->IsFocused()) << c.how;
        EXPECT_FALSE(world->Input().KeyboardTaken()) << c.how << ": the keys stay with a field that let go";
        ASSERT_EQ(ended.size(), 1u) << c.how;
        EXPECT_EQ(ended[0], field->GetText()) << c.how;
        // The edit is over, so this letter must not arrive: the text still ends in the k typed
        // before.
        Type("z");
        EXPECT_EQ(field->GetText().back(), 'k') << c.how;
    }
}

TEST_F(InputFieldTest, SetTextChangesQuietlyAndAFieldThatTakesNoInputCannotBeFocused) {
    field->SetText("start");
    EXPECT_EQ(field->GetText(), "start");
    EXPECT_TRUE(changes.empty());
    // The label follows at once, without a Step in between, and has no caret as the field is not
    // focused.
    EXPECT_EQ(Shown(), "start");
    field->SetInteractable(false);
    // The same click focuses the field in the other tests, so here only the interactable flag can
    // hold it back.
    Click({400, 300});
    EXPECT_FALSE(field->IsFocused());
}

}  // namespace
}  // namespace engine::test
