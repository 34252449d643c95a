// The developer menu through real keys and clicks over a running level.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "framework/managers/DeveloperManager.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/meta/ads/AdsController.h"
#include "game/meta/dev/DeveloperManagerWrapper.h"
#include "game/tools/LevelUiController.h"
#include "tests/play/PlayFixture.h"

namespace {

using Show = Vexmor::DeveloperManager::ShowType;

class DeveloperMenuPlayTest : public playtest::PlayTest {
protected:
    // The last buttons lie below the screen's edge: the wheel over the left column brings them up.
    void ScrollDown() {
        Ask({{"do", "mouse"}, {"at", {120, 600}}});
        Ask({{"do", "mouse"}, {"wheel", -6}});
        Wait(0.5);
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
};

TEST_F(DeveloperMenuPlayTest, TabOpensTheMenuOverALevelAndEachMainPageButtonDoesItsJob) {
    StoreFpsTested();
    Launch("Tervansk", engine::PlatformKind::Editor);
    Wait(2);
    auto* dev = One<DeveloperManagerWrapper>();
    ASSERT_NE(dev, nullptr);
    ASSERT_TRUE(dev->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(HasControl("Utils"));

    Key("Tab");
    Wait(0.2);
    EXPECT_EQ(dev->CurrentShowType(), Show::MainPage);
    for (const char* label : {"Unlock fps", "Weapon offer", "Hide/Show Ui"}) EXPECT_TRUE(HasControl(label)) << label;
    Shot("devmenu-main");

    Click("Unlock fps");
    EXPECT_EQ(driver->World().Time().TargetFrameRate(), 999);

    auto* ads = One<AdsController>();
    ASSERT_NE(ads, nullptr);
    const bool test = ads->TestAds();
    const std::string before = std::string("Free inters rewards is ") + (test ? "True" : "False");
    const std::string after = std::string("Free inters rewards is ") + (test ? "False" : "True");
    Click(before);
    Wait(0.1);
    EXPECT_EQ(ads->TestAds(), !test);
    EXPECT_TRUE(HasControl(after));

    ScrollDown();
    auto* master = One<LevelMasterWrapper>();
    ASSERT_NE(master, nullptr);
    auto* field = master->Field()->GetComponent<LevelField>();
    ASSERT_NE(field, nullptr);
    Click("Hide Items");
    EXPECT_FALSE(field->Items().ActiveSelf());
    Click("Hide Items");
    EXPECT_TRUE(field->Items().ActiveSelf());

    Click("Hide/Show Ui");
    EXPECT_TRUE(dev->Showd);
    Click("Hide/Show Ui");
    EXPECT_FALSE(dev->Showd);

    Click("Weapon offer");
    Wait(0.5);
    Shot("devmenu-offer");

    Key("Tab");
    Wait(0.1);
    EXPECT_EQ(dev->CurrentShowType(), Show::Hided);
    EXPECT_FALSE(HasControl("Utils"));

    // The utilities: the version, the minimised counters, and the way out.
    Key("`");
    Wait(0.1);
    ScrollDown();
    Click("Utils");
    Wait(0.1);
    EXPECT_TRUE(HasControl("Console"));
    Shot("devmenu-utils");
    Click("Mini Fps");
    Wait(0.6);
    EXPECT_EQ(dev->CurrentShowType(), Show::Minimize);
    EXPECT_TRUE(HasControl("Killed 0"));
    Shot("devmenu-mini");
    Key("Tab");
    Wait(0.1);
    EXPECT_EQ(dev->CurrentShowType(), Show::Hided);
    Key("Tab");
    Wait(0.1);
    ScrollDown();
    Click("Utils");
    Click("Exit");
    EXPECT_EQ(dev->CurrentShowType(), Show::Hided);
    EXPECT_FALSE(HasControl("Utils"));

    // Logging is off in the game: nothing is written.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "Logs.txt"));

    // Switched on, the console shows a message's own markup as written.
    dev->SetLogEnable(true);
    engine::Log::Warning("a <b>tag</b> in a message");
    Key("Tab");
    Wait(0.1);
    ScrollDown();
    Click("Utils");
    Wait(0.5);
    Click("Console");
    Wait(0.3);
    EXPECT_TRUE(HasControl("Copy"));
    EXPECT_TRUE(HasControl("Clear"));
    Shot("devmenu-console");
    Click("Clear");
    EXPECT_TRUE(dev->ConsoleMessages().empty());
    EXPECT_TRUE(std::filesystem::exists(dataDir / "Logs.txt"));
}

TEST_F(DeveloperMenuPlayTest, APageWithAnInputFieldTakesTypedTextAndHandsEachChangeToItsAction) {
    StoreFpsTested();
    Launch("Tervansk", engine::PlatformKind::Editor);
    Wait(2);
    auto* dev = One<DeveloperManagerWrapper>();
    ASSERT_NE(dev, nullptr);
    Key("Tab");
    Wait(0.2);
    // A page assembled by a caller, as the example pages are: a field that starts with its prompt.
    std::vector<std::string> changes;
    auto input = dev->AddInputField("Input some ", Vexmor::SettingsElement::Default(),
                                    Vexmor::DeveloperManager::ContainerPosition::Left,
                                    [&](const std::string& text) { changes.push_back(text); });
    dev->OpenPage({input}, Vexmor::DeveloperManager::ContainerPosition::Left);
    Wait(0.2);
    Click("Input some ");
    ASSERT_NE(input->Field(), nullptr);
    EXPECT_TRUE(input->Field()->IsFocused());
    Ask({{"do", "type"}, {"text", "walkers 12"}});
    Key("Backspace");
    Ask({{"do", "type"}, {"text", "<b>"}});
    EXPECT_EQ(input->Field()->GetText(), "Input some walkers 1<b>");
    EXPECT_EQ(changes,
              (std::vector<std::string>{"Input some walkers 12", "Input some walkers 1", "Input some walkers 1<b>"}));
    Shot("devmenu-input");
    // Return lets go of the keyboard: what is typed next goes nowhere.
    Key("Return");
    Ask({{"do", "type"}, {"text", "x"}});
    EXPECT_FALSE(input->Field()->IsFocused());
    EXPECT_EQ(changes.size(), 3u);
    const auto refused = engine::Json::parse(driver->HandleLine(R"({"do": "type", "text": 5})"));
    EXPECT_FALSE(refused["ok"].get<bool>()) << "text that is not a string is refused with a reason";
}

// While a field has the keyboard the game's keys stay quiet: W types rather than walks, Backspace erases rather
// than pausing, and the Escape that ends the typing neither pauses nor leaves the mode. Then the keys act again.
TEST_F(DeveloperMenuPlayTest, TypingIntoAFieldReachesNoneOfTheGamesKeys) {
    StoreFpsTested();
    Launch("Yard", engine::PlatformKind::Editor);
    Wait(2);
    auto* dev = One<DeveloperManagerWrapper>();
    auto* player = One<LevelItemPlayer>();
    ASSERT_NE(dev, nullptr);
    ASSERT_NE(player, nullptr);
    auto key = [&](const char* name, const char* state) { Ask({{"do", "key"}, {"key", name}, {"state", state}}); };
    auto status = [&] { return Ask({{"do", "status"}}); };
    auto moved = [&](const engine::Vec3& from) { return glm::distance(from, player->GetObject().Position()); };
    Key("Tab");
    Wait(0.2);
    auto input = dev->AddInputField("Seed ", Vexmor::SettingsElement::Default(),
                                    Vexmor::DeveloperManager::ContainerPosition::Left, [](const std::string&) {});
    dev->OpenPage({input}, Vexmor::DeveloperManager::ContainerPosition::Left);
    Wait(0.2);
    Click("Seed ");
    ASSERT_TRUE(input->Field()->IsFocused());

    const engine::Vec3 start = player->GetObject().Position();
    // A key typed is both a key and a character, as the system hands them over.
    key("W", "down");
    Ask({{"do", "type"}, {"text", "w"}});
    Wait(1);
    key("W", "up");
    Key("Backspace");
    Ask({{"do", "type"}, {"text", "42"}});
    Wait(0.5);
    EXPECT_EQ(input->Field()->GetText(), "Seed 42");
    EXPECT_LT(moved(start), 0.05f) << "W walked while it typed";
    EXPECT_GT(status()["timeScale"].get<double>(), 0) << "Backspace paused the game while it erased";
    Shot("devmenu-typing");

    Key("Escape");
    Wait(0.3);
    EXPECT_FALSE(input->Field()->IsFocused());
    EXPECT_GT(status()["timeScale"].get<double>(), 0);
    EXPECT_EQ(status()["mode"], "Play") << "the Escape that ended the typing left the mode";
    EXPECT_EQ(dev->CurrentShowType(), Show::MainPage);

    Key("Tab");
    Wait(0.2);
    EXPECT_EQ(dev->CurrentShowType(), Show::Hided) << "the keys stay quiet after the typing";
    const engine::Vec3 before = player->GetObject().Position();
    key("W", "down");
    Wait(1);
    key("W", "up");
    EXPECT_GT(moved(before), 0.5f) << "W no longer walks once the typing is over";
}

}  // namespace
