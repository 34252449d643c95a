// The play-test driver's protocol, on the real game and content.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Image.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/level/data/GameData.h"
#include "game/level/lobby/Lobby.h"
#include "tools/playtest/PlayDriver.h"

namespace {

using engine::Json;

// HandleLine takes one request and returns one line of JSON. A refusal also comes back as JSON, so
// tests read its fields; a reply that is not JSON makes parse throw and fails the test.
Json Ask(playtest::PlayDriver& d, const std::string& line) { return Json::parse(d.HandleLine(line)); }

TEST(PlayDriver, AnswersEveryLineAndRefusesWhatItCannotDo) {
    // One driver answers all the cases in turn, so a refused line must also leave it able to serve
    // the next.
    playtest::PlayDriver driver({});
    struct Case {
        const char* line;
        bool ok;
        const char* why;  // part of the reason, when refused
    };
    // The refusals go from the outside in: text that does not parse, JSON that is no object, an
    // unknown verb, then known verbs with a bad value, an unknown type, a dead id or nothing to
    // do.
    const Case cases[] = {
        {R"({"do":"wait","frames":3})", true, ""},
        {R"({"do":"wait","seconds":0.1})", true, ""},
        {R"({"do":"key","key":"W","state":"tap"})", true, ""},
        {R"({"do":"mouse","at":[10,20],"button":0,"state":"tap"})", true, ""},
        {R"({"do":"mouse","wheel":1})", true, ""},
        {R"({"do":"touch","finger":1,"state":"down","at":[5,5]})", true, ""},
        {R"({"do":"status"})", true, ""},
        {"not json", false, "request"},
        {R"([1,2])", false, "JSON object"},
        {R"({"do":"fly"})", false, "no request"},
        {R"({"do":"key","key":"W","state":"sideways"})", false, "state"},
        {R"({"do":"wait","frames":-1})", false, "frames"},
        {R"({"do":"find","type":"NoSuchType"})", false, "NoSuchType"},
        {R"({"do":"get","id":12345678901,"type":"Component"})", false, "gone"},
        {R"({"do":"mouse"})", false, "mouse request"},
    };
    for (const Case& c : cases) {
        Json answer = Ask(driver, c.line);
        SCOPED_TRACE(c.line);
        // Asserted for refusals too: the errors list is part of every answer, and a failure here
        // ends the whole test rather than this one case.
        ASSERT_TRUE(answer.contains("errors"));
        EXPECT_EQ(answer["ok"].get<bool>(), c.ok);
        if (!c.ok) {
            // The reason is matched by a part of its text, so its wording may change as long as
            // the named word stays. It is read on refusals only, since get would throw on an
            // answer that has no reason.
            EXPECT_NE(answer["why"].get<std::string>().find(c.why), std::string::npos) << answer.dump();
        }
    }
}

TEST(PlayDriver, WaitReportsFrameCostsAndStatusCountsFrames) {
    playtest::PlayDriver driver({});
    Json before = Ask(driver, R"({"do":"status"})");
    Json wait = Ask(driver, R"({"do":"wait","frames":10})");
    ASSERT_TRUE(wait["ok"].get<bool>());
    EXPECT_TRUE(wait["frameMs"].contains("median"));
    EXPECT_TRUE(wait["frameMs"].contains("p99"));
    Json after = Ask(driver, R"({"do":"status"})");
    // Exactly 10, not at least 10: neither status request may advance a frame itself.
    EXPECT_EQ(after["frame"].get<int64_t>() - before["frame"].get<int64_t>(), 10);
    EXPECT_EQ(after["scene"], "Start");
}

TEST(PlayDriver, LoggedErrorsReachTheNextAnswerOnce) {
    playtest::PlayDriver driver({});
    // Logged directly and not through a request, after the driver exists, so only its own
    // listening to the log can bring the message into the next answer.
    engine::Log::Error("something broke");
    Json first = Ask(driver, R"({"do":"status"})");
    ASSERT_EQ(first["errors"].size(), 1u);
    EXPECT_EQ(first["errors"][0], "something broke");
    EXPECT_TRUE(Ask(driver, R"({"do":"status"})")["errors"].empty());
    // Handing an error over empties the list but not the count, which goes on holding the total
    // for the driver's life.
    EXPECT_GE(driver.ErrorCount(), 1);
}

TEST(PlayDriver, AMissingSceneIsRefusedAndLeavesNothingListeningToTheLog) {
    playtest::DriverOptions options;
    options.scene = "NoSuchScene";
    // When a constructor throws, the object's own destructor never runs, so leaving the log cannot
    // depend on the driver's destructor body.
    EXPECT_THROW(std::make_unique<playtest::PlayDriver>(options), std::runtime_error);
    // A listener left behind would now write into the freed driver.
    engine::Log::Error("logged after a refused start");
    playtest::PlayDriver driver({});
    // The count belongs to one driver: the error logged before this one was built must not appear
    // in it.
    EXPECT_EQ(driver.ErrorCount(), 0);
}

TEST(PlayDriver, SpawnPutsACatalogueItemDownFreeAndRefusesAnUnknownOne) {
    playtest::DriverOptions options;
    options.scene = "Tervansk";
    playtest::PlayDriver driver(options);
    Ask(driver, R"({"do":"wait","frames":5})");
    Json refused = Ask(driver, R"({"do":"spawn","item":"NoSuchItem","at":[0,1,0]})");
    EXPECT_FALSE(refused["ok"].get<bool>());
    EXPECT_NE(refused["why"].get<std::string>().find("NoSuchItem"), std::string::npos);
    Json made = Ask(driver, R"({"do":"spawn","item":"WoodBox","at":[3,2,-20]})");
    ASSERT_TRUE(made["ok"].get<bool>()) << made.dump();
    Json found = Ask(driver, R"({"do":"find","type":"LevelItem"})");
    bool there = false;
    // The scene may have items of its own, so the spawned one is recognised by the id its answer
    // gave.
    for (const Json& o : found["objects"])
        if (o["id"] == made["id"]) {
            // Only x and z are compared. The item is put down free at height 2, so its height is
            // not fixed.
            EXPECT_NEAR(o["position"][0].get<float>(), 3, 0.01f);
            EXPECT_NEAR(o["position"][2].get<float>(), -20, 0.01f);
            there = true;
        }
    EXPECT_TRUE(there);
    // A spawn can answer ok and still have logged something on the way, so the errors are checked
    // apart.
    EXPECT_TRUE(made["errors"].empty());
}

TEST(PlayDriver, KeysReachTheGameAsTheWindowsWould) {
    playtest::PlayDriver driver({});
    // A key sent down stays down until its up is sent. The frame run after each request lets the
    // world take the change in before GetKey is read.
    Ask(driver, R"({"do":"key","key":"W","state":"down"})");
    Ask(driver, R"({"do":"wait","frames":1})");
    EXPECT_TRUE(driver.World().Input().GetKey("W"));
    Ask(driver, R"({"do":"key","key":"W","state":"up"})");
    Ask(driver, R"({"do":"wait","frames":1})");
    EXPECT_FALSE(driver.World().Input().GetKey("W"));
}

TEST(PlayDriver, OneSeedAndOneInputGiveOneHash) {
    // Each run builds and destroys its own driver, so the second starts afresh with the same seed.
    // Game code that draws on the wall clock or on unseeded randomness can make the two hashes
    // differ.
    auto run = [] {
        playtest::DriverOptions options;
        options.seed = 7;
        playtest::PlayDriver driver(options);
        Ask(driver, R"({"do":"monkey","seconds":3})");
        return Ask(driver, R"({"do":"status"})")["hash"].get<std::string>();
    };
    EXPECT_EQ(run(), run());
}

}  // namespace

namespace {

class Doorbell : public engine::Component {
public:
    // The scene's button calls this action by its name, so the string here and the one in the
    // scene's _onClick must stay the same.
    static void Describe(engine::Fields<Doorbell>& f) { f.Action("Ring", &Doorbell::Ring); }
    void Ring() { ++rings; }
    int rings = 0;
};

// A scene of its own: one button on an overlay canvas, and one behind a panel that covers it.
struct ButtonScene {
    ButtonScene() {
        // Must come before a driver loads the scene, which names this component by the same
        // string.
        engine::Types::Global().RegisterComponent<Doorbell>("Doorbell");
        // The process id keeps test processes running at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("tervansk-play-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Scenes");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a driver reads it. Cover follows Hidden among the children and has the same
        // centre; its 300 by 200 takes in the whole 160 by 60 button.
        std::ofstream(root / "Scenes/Door.json") << R"({"objects": [{"name": "Canvas",
            "components": {"RectTransform": {}, "Canvas": {"_scaling": "Constant"}, "Doorbell": {}},
            "children": [
              {"name": "Bell", "components": {"RectTransform": {"_anchoredPosition": [-200, 0], "_sizeDelta": [160, 60]},
                 "Image": {}, "UiButton": {"_onClick": [{"target": "@/", "action": "Ring"}]}},
               "children": [{"name": "Label", "components": {"RectTransform": {}, "Text": {"_text": "Ring"}}}]},
              {"name": "Hidden", "components": {"RectTransform": {"_anchoredPosition": [200, 0], "_sizeDelta": [160, 60]},
                 "Image": {}, "UiButton": {}}},
              {"name": "Cover", "components": {"RectTransform": {"_anchoredPosition": [200, 0], "_sizeDelta": [300, 200]},
                 "Image": {}}}]}]})";
    }
    // The content folder goes with this object, so it must outlive the drivers that use it;
    // declaring it before them ensures that.
    ~ButtonScene() { std::filesystem::remove_all(root); }
    playtest::DriverOptions Options(engine::PlatformKind platform) const {
        playtest::DriverOptions o;
        o.contentRoot = root.string();
        o.scene = "Door";
        o.platform = platform;
        return o;
    }
    std::filesystem::path root;
};

TEST(PlayDriver, ListsTheControlsAPressWouldReachAndClicksThem) {
    ButtonScene scene;
    // Each platform gets a new driver and with it a new Doorbell, so the count of 1 below holds on
    // both passes.
    for (auto platform : {engine::PlatformKind::Desktop, engine::PlatformKind::Phone}) {
        SCOPED_TRACE(engine::ToString(platform));
        playtest::PlayDriver driver(scene.Options(platform));
        Ask(driver, R"({"do":"wait","frames":2})");
        Json controls = Ask(driver, R"({"do":"controls"})")["controls"];
        ASSERT_EQ(controls.size(), 1u) << controls.dump();  // the covered one is out of reach
        EXPECT_EQ(controls[0]["label"], "Ring");
        EXPECT_EQ(controls[0]["path"], "Canvas/Bell");
        // 1280x720, centred 200 px left of the middle, from the top left.
        EXPECT_NEAR(controls[0]["rect"][0].get<float>(), 640 - 200 - 80, 1);
        // The rect gives the left and top edges: 640 - 200 - 160 / 2 = 360 across, and 360 - 60 /
        // 2 = 330 down.
        EXPECT_NEAR(controls[0]["rect"][1].get<float>(), 360 - 30, 1);
        Json click = Ask(driver, Json{{"do", "click"}, {"id", controls[0]["id"]}}.dump());
        ASSERT_TRUE(click["ok"].get<bool>()) << click.dump();
        // Exactly one ring, with no wait in between: the click must have been carried through by
        // the time it is answered.
        EXPECT_EQ(driver.World().FindFirst<Doorbell>()->rings, 1);
        // The covered button is missing from the controls list, so it is found by path and its id
        // made from the object. Knowing an id must not be enough to press what a pointer cannot
        // reach.
        engine::Object* hidden = driver.World().Find("Canvas/Hidden");
        Json refused = Ask(driver, Json{{"do", "click"}, {"id", playtest::PlayDriver::IdOf(*hidden)}}.dump());
        EXPECT_FALSE(refused["ok"].get<bool>());
    }
}

}  // namespace

namespace {

TEST(PlayDriver, TheCatalogueListsTheGamesItemsWithTheirCostsAndPictures) {
    playtest::PlayDriver driver({});
    Ask(driver, R"({"do":"wait","frames":2})");
    Json items = Ask(driver, R"({"do":"catalogue"})")["items"];
    ASSERT_FALSE(items.empty());
    bool prop = false;
    for (const Json& item : items) {
        ASSERT_TRUE(item["id"].is_string() && item["category"].is_string() && item["cost"].is_number_integer() &&
                    item["picture"].is_string())
            << item.dump();
        // The category is spelled this way in the catalogue's data, so the string has to match it
        // as it stands.
        prop = prop || item["category"] == "Probs";
        // The tile's picture is the item itself on a clear background.
        const std::string picture = item["picture"].get<std::string>();
        auto file = driver.World().Resources().AssetFileFor(picture, {});
        ASSERT_TRUE(file) << item.dump();
        auto image = engine::LoadImage(*file);
        ASSERT_TRUE(image) << picture;
        int covered = 0;
        // Pixels are four bytes with alpha last, so the walk starts at 3 and steps by 4, counting
        // pixels that are more than half opaque.
        for (size_t i = 3; i < image->pixels.size(); i += 4) covered += image->pixels[i] > 128;
        EXPECT_EQ(image->Pixel(0, 0)[3], 0) << picture;
        // At least a fortieth must be covered, so an empty picture fails: one of 256 by 256 needs
        // more than 1638 such pixels.
        EXPECT_GT(covered, image->width * image->height / 40) << picture;
    }
    EXPECT_TRUE(prop) << "props can be spawned";
}

TEST(PlayDriver, TheLobbysMapListShowsEachMapsPictureOnItsTileAndTheSelectedOneLarge) {
    playtest::DriverOptions options;
    options.scene = "Lobby";
    playtest::PlayDriver driver(options);
    Ask(driver, R"({"do":"wait","seconds":1})");
    const Json controls = Ask(driver, R"({"do":"controls"})")["controls"];
    // Goes through the list taken before the click. If no control is labelled Play nothing is
    // pressed, and the check for the map list below reports it.
    for (const Json& c : controls)
        if (c["label"] == "Play") Ask(driver, Json{{"do", "click"}, {"id", c["id"]}}.dump());
    Ask(driver, R"({"do":"wait","seconds":1})");
    // Drawn: a picture that cannot be read is a logged error.
    auto shot = std::filesystem::temp_directory_path() / ("tervansk-maps-" + std::to_string(::getpid()) + ".png");
    Json drawn = Ask(driver, Json{{"do", "shot"}, {"file", shot.string()}}.dump());
    // Removed before the checks, so a failed one leaves no picture behind.
    std::filesystem::remove(shot);
    EXPECT_TRUE(drawn["ok"].get<bool>() && drawn["errors"].empty()) << drawn.dump();
    LobbyMaps* list = driver.World().FindFirst<LobbyMaps>();
    ASSERT_NE(list, nullptr) << "the map list did not open";
    ASSERT_FALSE(list->Items().empty());
    for (const auto& ref : list->Items()) {
        LobbyMapItem* tile = ref.Get();
        ASSERT_NE(tile, nullptr);
        // The picture's path follows from the map's id: an id of Yard gives
        // pictures/maps/Yard.png.
        EXPECT_EQ(tile->Data->Picture(), "pictures/maps/" + tile->Data->Id() + ".png");
        std::vector<engine::Image*> images;
        // A tile may hold several images, such as a frame, so it is enough that one of them shows
        // the map.
        tile->GetObject().GetComponentsInChildren(images);
        EXPECT_TRUE(std::any_of(images.begin(), images.end(), [&](engine::Image* i) {
            return i->Picture() == tile->Data->Picture();
        })) << tile->Data->Id();
    }
    engine::Object* preview = driver.World().Find("Lobby/UI/Maps/Panel/Preview");
    ASSERT_NE(preview, nullptr);
    // No tile has been clicked, so the list must open with its first map selected.
    EXPECT_EQ(preview->GetComponent<engine::Image>()->Picture(), list->Items().front().Get()->Data->Picture());
}

}  // namespace
