/*
 * Writes small language tables as a prefab file, starts the localization manager on them and
 * checks which language it picks and which texts it returns. The order matters: tables and stored
 * preferences first, then Start, which sets the device language before asking for the manager. The
 * last test follows text, font and outline onto real labels and through a change of language.
 */
#include <gtest/gtest.h>

#include "framework/localization/Localization.h"
#include "framework/storage/PlayerPreferences.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

namespace {
class LocalizationTest : public fwtest::FrameworkTest {
protected:
    // Takes ready JSON objects joined by commas, which become the elements of the Values array.
    void Tables(const std::string& languages) {
        Write("Game/Prefabs/Singleton/LocalizationManager.json",
              R"({ "components": { "LocalizationManager": { "LocalizationData": { "Values": [)" + languages +
                  R"(] } } } })");
    }
    LocalizationManager& Start(const std::string& deviceIso) {
        world->Platform().SetLanguage(deviceIso);
        return *LocalizationManager::Of(*world);
    }
    // The presets go in as raw JSON in front of the values, so a text that is not empty must end
    // with a comma.
    static std::string Language(const char* name, const std::string& entries, const char* font = "",
                                const char* presets = "") {
        return std::string(R"({ "_language": ")") + name + R"(", "_font": ")" + font + "\", " + presets +
               R"( "_values": [)" + entries + "] }";
    }
};
// In a raw string the doubled backslash reaches the file as it stands. JSON then yields a
// backslash and an n, which the label test expects to see as a real line break.
const std::string kEnglish = R"({ "Key": "Play", "Text": "Play" }, { "Key": "two", "Text": "One\\nTwo" },
                                { "Key": "empty", "Text": "In English" }, { "Key": "only", "Text": "Only English" })";
// The upper-case key shows that lookup ignores case. One entry is present but blank, and two
// English keys are left out, so a blank text and a missing one can be told apart.
const std::string kRussian = R"({ "Key": "PLAY", "Text": "Играть" }, { "Key": "empty", "Text": "" })";
}  // namespace

TEST_F(LocalizationTest, TheDeviceLanguageIsMappedAndCheckedAgainstTheData) {
    Tables(Language("English", kEnglish) + "," + Language("Russian", kRussian, "Fonts/Cyrillic"));
    // The data has no Ukrainian, and Russian is chosen for this device language.
    auto& m = Start("uk");
    EXPECT_EQ(m.Language(), SystemLanguage::Russian);
    EXPECT_EQ(m.GetLocale("play"), "Играть");
    EXPECT_EQ(m.GetLocale("Play"), "Играть");
    // This lookup returns the blank text as it is, while GetLocale replaces it with the English
    // one.
    EXPECT_EQ(m.GetLocaleWithoutFont("empty"), "");
    LogCapture log;
    EXPECT_EQ(m.GetLocale("empty"), "In English");
    EXPECT_EQ(m.GetLocale("nothing"), "[No localization]");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Russian No localization for key: nothing"));
    EXPECT_EQ(m.GetLocale(""), LocalizationTable::InvalidKey);
    // The existence check looks at the current language alone: a key found just in English does
    // not count, but a blank entry does.
    EXPECT_FALSE(m.IsLocaleExist("only"));
    EXPECT_TRUE(m.IsLocaleExist("EMPTY"));
}

TEST_F(LocalizationTest, TraditionalChineseFindsChineseAndAMissingLanguageFallsBackToEnglish) {
    Tables(Language("English", kEnglish) + "," + Language("Chinese", R"({ "Key": "play", "Text": "玩" })"));
    EXPECT_EQ(Start("zh").Language(), SystemLanguage::Chinese);
    EXPECT_EQ(LocalizationManager::Of(*world)->Table().SystemLanguageChoice(SystemLanguage::ChineseTraditional),
              SystemLanguage::Chinese);
    // Ukrainian would lead to Russian, but these tables have none, so the choice ends at English.
    EXPECT_EQ(LocalizationManager::Of(*world)->Table().SystemLanguageChoice(SystemLanguage::Ukrainian),
              SystemLanguage::English);
}

TEST_F(LocalizationTest, AStoredLanguageTheDataLacksStartsInEnglish) {
    Tables(Language("English", kEnglish));
    // Stored before the manager starts. Neither this language nor the device's is in the data, so
    // English is what remains.
    preferences->SetText("Language", "30");
    EXPECT_EQ(Start("ru").Language(), SystemLanguage::English);
}

TEST_F(LocalizationTest, LabelsAndRowsTakeTheTextFontAndMaterialAndOnlyRealChangesRefresh) {
    Write("Fonts/Thin.json", R"({ "outlineWidth": 1 })");
    Write("Fonts/Rim.json", R"({ "outlineWidth": 2, "outlineColor": [1, 0, 0, 1] })");
    Write("Fonts/Wide.json", R"({ "outlineWidth": 4 })");
    Tables(Language("English", kEnglish, "Fonts/Latin.otf", R"("_presetNormal": "Fonts/Thin",)") + "," +
           Language("Russian", kRussian, "Fonts/Cyrillic.otf",
                    R"("_presetNormal": "Fonts/Rim", "_presetOutline": "Fonts/Wide",)"));
    auto& m = Start("en");
    engine::Object& o = world->CreateObject("Label");
    auto& label = o.AddComponent<TextLabel>();
    auto& single = o.AddComponent<LocalizationTextUiLocalizer>();
    single._text = engine::Ref<TextLabel>(label);
    single._upper = true;
    // The arguments are key, prefix and suffix. Upper case is applied to the joined text, so "a-"
    // and "-b" change too, and the line break must come through intact.
    single.SetText("two", "a-", "-b");
    EXPECT_EQ(label.GetText(), "A-ONE\nTWO-B");

    engine::Object& r = world->CreateObject("Row");
    auto& rowLabel = r.AddComponent<TextLabel>();
    auto& row = r.AddComponent<LocalizationTextUiLocalizerRow>();
    row._text = engine::Ref<TextLabel>(rowLabel);
    // The entry flagged true shows its key as plain text and the other is looked up. Both pieces
    // get a leading space, which gives " Level" and then " Play!".
    row._keys = {{"Level", "", "", true}, {"play", "!", "", false}};
    row.Refresh();
    EXPECT_EQ(rowLabel.GetText(), " Level Play!");
    // English has no outline preset: the outlined row keeps its own.
    EXPECT_EQ(label.FontFile(), "Fonts/Latin.otf");
    EXPECT_EQ(label.OutlineWidth(), 1);
    EXPECT_EQ(rowLabel.FontFile(), "Fonts/Latin.otf");
    EXPECT_EQ(rowLabel.OutlineWidth(), 0);

    int changes = 0;
    m.OnUpdateLanguageEvent.push_back([&](SystemLanguage) { ++changes; });
    // English is already current, so listeners are not told.
    m.ChangeLanguage(SystemLanguage::English, false);
    EXPECT_EQ(changes, 0);
    LogCapture log;  // the first label's key has no Russian text
    m.ChangeLanguage(SystemLanguage::Russian, false);
    EXPECT_EQ(changes, 1);
    // The plain word stays as it was while the looked-up part follows the language.
    EXPECT_EQ(rowLabel.GetText(), " Level Играть!");
    // The change brings the language's font and materials to every label it refreshes.
    EXPECT_EQ(label.FontFile(), "Fonts/Cyrillic.otf");
    EXPECT_EQ(label.OutlineWidth(), 2);
    EXPECT_EQ(label.OutlineColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(rowLabel.FontFile(), "Fonts/Cyrillic.otf");
    // The row takes the outline preset, width 4, while the single label took the normal one, width
    // 2.
    EXPECT_EQ(rowLabel.OutlineWidth(), 4);
    // Leaving out prefix and suffix clears the earlier ones, and upper case has to work for
    // Cyrillic letters as well.
    single.SetText("play");
    EXPECT_EQ(label.GetText(), "ИГРАТЬ");
}
