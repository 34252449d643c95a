/*
 * Drives the analytics through a running game world and checks the outcome in two places: the
 * event file read back as JSON, and the collector's values in the profile. Most tests start the
 * game, let the collector or manager record something, run frames and then compare events or
 * stored numbers. Play time is set by hand where exact seconds matter, so the expected values are
 * plain subtractions. A crash is played by starting the game again in the same world, where the
 * profile's stored values are still found.
 */
#include <filesystem>

#include "game/level/flow/StartRouting.h"
#include "game/meta/analytics/AnalyticsPlayerActivity.h"
#include "tests/game/meta/MetaFixture.h"

namespace metatest {
namespace {

using Key = ProfileControllerWrapper::Key;

class AnalyticsTest : public MetaTest {
protected:
    // Play time by hand, as the game's counter would give it.
    void StartAt(uint64_t playtime) {
        // The game must start first: it builds a new collector, and a source set on the earlier
        // one would be lost with it.
        StartGame();
        now = playtime;
        Collector().PlaytimeSource = [this] { return now; };
    }
    // The source reads this through the captured fixture, so a later assignment in a test moves
    // the play time at once, without a new call to StartAt.
    uint64_t now = 0;
};

// Writes far more than the 400 byte limit allows, then checks size, order and content. The file
// object lives in an inner block, so it is gone before the file is read.
TEST_F(AnalyticsTest, EventsAreOneJsonObjectALineBoundedAndWithoutTheKey) {
    // The same folder that Events() reads, so the fixture's reader works on a file this test
    // opened itself.
    auto folder = root / "data";
    {
        LocalAnalyticsFile file(folder, 400);
        file.Activate({"0123-secret-key", false, "1.0", true});
        file.Report("App Launched", "");
        file.Report("MapSelected", R"({"Map":"Tervansk"})");
        file.Flush();
        // Flushing after each report makes the file reach its limit many times over, not just once
        // at the end.
        for (int i = 0; i < 40; ++i) {
            file.Report("PlayerActivity", R"({"Playtime":)" + std::to_string(i) + "}");
            file.Flush();
        }
    }
    auto events = Events();
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_LE(std::filesystem::file_size(folder / LocalAnalyticsFile::FileName), 400u);
    // The newest are kept, whole.
    EXPECT_EQ(events.back()["event"], "PlayerActivity");
    // The loop ends with i = 39, so this is the very last report.
    EXPECT_EQ(events.back()["params"]["Playtime"], 39);
    // Searches the raw text and not the parsed events, so the key would be found in whatever field
    // or line it stood.
    std::ifstream in(folder / LocalAnalyticsFile::FileName);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.find("secret"), std::string::npos);
}

TEST_F(AnalyticsTest, TheManagerReportsTheLaunchAndAdPayloadsWithNullForEmptyFields) {
    StartGame();
    Manager().GetController<AnalyticsManager>()->ReportEvent(
        "AdInvoked", AdsController::AdEventData{"Inter", "", "", "", "Map"}.ToDictionary());
    auto events = Events();
    // The three are the activation record, the launch and the ad event reported above. The
    // activation record has no "event" field, which is why the fixture's readers test for it.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].contains("activate"));
    EXPECT_EQ(events[1]["event"], "App Launched");
    // Comparing the dumped text also fixes the order of the fields, which ordered_json keeps as
    // written in the file.
    EXPECT_EQ(events[2]["params"].dump(),
              R"({"Type":"Inter","Placement":null,"Reward":null,"Category":null,"Map":"Map"})");
}

// Starts three periods at 100, lets the run end without stopping them, and starts again. Expected
// time is 130 - 100 = 30.
TEST_F(AnalyticsTest, PeriodsLeftOpenByACrashCloseFromTheirStoredStartsAndNeverWrap) {
    StartAt(100);
    Collector().StartGameOnMap("Tervansk");
    Collector().StartDriveCar();
    Collector().StartDriftMode();
    now = 130;  // the killed run last saved 130 s of play
    Profile().SetValue(Key::TotalGameTime, now);

    // The next launch closes each period at the stored play time, from the start the killed run stored.
    StartGame();
    // StartGame, unlike StartAt, leaves the new collector on its own play time source, so up to
    // one more second may be counted: hence 30 to 31.
    auto maps = Profile().GetValue(Key::AnalyticsCollectorMapsTime, std::vector<AnalyticsCollector::MapsTime>{});
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].Key, "Tervansk");
    EXPECT_LE(maps[0].Value, 31u);
    EXPECT_GE(maps[0].Value, 30u);
    EXPECT_GE(Profile().GetValue(Key::AnalyticsCollectorDriveCarTotalTime, uint64_t{0}), 30u);
    EXPECT_LE(Profile().GetValue(Key::AnalyticsCollectorDriveCarTotalTime, uint64_t{0}), 31u);
    // A start mark of 0 means no period is open. The fallback of 1 differs from the expected 0, so
    // a missing value can't pass as a cleared one.
    EXPECT_EQ(Profile().GetValue(Key::AnalyticsCollectorDriveCarStartTime, uint64_t{1}), 0u);
    EXPECT_EQ(Profile().GetValue(Key::AnalyticsCollectorMapTimeStart, uint64_t{1}), 0u);
    EXPECT_EQ(Profile().GetValue(Key::AnalyticsCollectorDriftModeStartTime, uint64_t{1}), 0u);

    // A start mark later than the play time (a total that was never saved) counts 0, not a wrapped huge number.
    Profile().SetValue(Key::AnalyticsCollectorDriveCarTotalTime, uint64_t{0});
    // Play time is near 130 here, so an unsigned 130 - 5000 would come out close to 2^64.
    Profile().SetValue(Key::AnalyticsCollectorDriveCarStartTime, uint64_t{5000});
    Profile().SetValue(Key::AnalyticsCollectorMapTimeStart, uint64_t{5000});
    Profile().SetValue(Key::AnalyticsCollectorMapCurrent, std::string("Tervansk"));
    // The old totals are emptied so that the 0 expected below can come only from this launch.
    Profile().SetValue(Key::AnalyticsCollectorMapsTime, std::vector<AnalyticsCollector::MapsTime>{});
    StartGame();
    EXPECT_EQ(Profile().GetValue(Key::AnalyticsCollectorDriveCarTotalTime, uint64_t{1}), 0u);
    maps = Profile().GetValue(Key::AnalyticsCollectorMapsTime, std::vector<AnalyticsCollector::MapsTime>{});
    // The visit is still booked as an entry; just its length is 0.
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].Value, 0u);
}

TEST_F(AnalyticsTest, StoppingAVisitThatNeverStartedBooksNothing) {
    StartAt(500);
    Collector().StopGameOnMap("Tervansk");
    EXPECT_TRUE(
        Profile().GetValue(Key::AnalyticsCollectorMapsTime, std::vector<AnalyticsCollector::MapsTime>{}).empty());
    Collector().StartGameOnMap("Tervansk");
    now = 520;
    Collector().StopGameOnMap("Tervansk");
    auto maps = Profile().GetValue(Key::AnalyticsCollectorMapsTime, std::vector<AnalyticsCollector::MapsTime>{});
    ASSERT_EQ(maps.size(), 1u);
    // 520 - 500 = 20: the stop without a start left no mark that could stretch this visit.
    EXPECT_EQ(maps[0].Value, 20u);
}

// Play time and frame time move separately here: the frames give the collector its turns, while
// the play time decides whether a report is due.
TEST_F(AnalyticsTest, AReportComesAfterAMinuteOfPlaySplittingAnOpenVisit) {
    StartAt(0);
    Collector().StartGameOnMap(world->ActiveScene().Name());
    Collector().AddItem("Crate", "Probs");
    Collector().AddItem("Crate", "Probs");
    Collector().AddItem("Pistol", "Weapons");
    Collector().TicketsAdded(7);
    // Eleven rounds of 5 s bring the play time to 50, still under a minute.
    for (int s = 0; s < 55; s += 5) {
        now = static_cast<uint64_t>(s);
        Seconds(5);
    }
    EXPECT_TRUE(EventNames("PlayerInfo").empty());
    // The first value past the minute; the visit began at 0, so its share in the report is 61 as
    // well.
    now = 61;
    Seconds(5.1f);
    auto events = Events();
    ASSERT_EQ(EventNames("PlayerInfo").size(), 1u);
    nlohmann::ordered_json info;
    for (auto& e : events)
        if (e.value("event", "") == "PlayerInfo") info = e["params"];
    EXPECT_EQ(info["Playtime"], 61);
    EXPECT_EQ(info["MapsTime"][0]["Value"], 61);
    EXPECT_EQ(info["TicketsAdded"], 7);
    EXPECT_EQ(info["UsedItems"][0]["Category"], "Probs");
    EXPECT_EQ(info["UsedItems"][0]["Items"][0]["Count"], 2);
    EXPECT_EQ(info["UsedItems"][1]["Items"][0]["Id"], "Pistol");
    // The visit goes on into the next report, which counts one more start of the map.
    EXPECT_EQ(Collector().CurrentMap(), world->ActiveScene().Name());
    auto counts = Profile().GetValue(Key::AnalyticsCollectorMapsCount, std::vector<AnalyticsCollector::MapsCount>{});
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].Value, 1);
    // The counter starts over once reported. The fallback of -1 shows that the 0 is really stored.
    EXPECT_EQ(Profile().Get(Key::AnalyticsCollectorTicketsAdded, -1), 0);
}

// Two drives of about 4 and 3 s with a 1 s stop between them. Counting the stop as well would give
// 8, not 7.
TEST_F(AnalyticsTest, ANewDriveClearsTheEndOfTheLastSoARunningDriveIsKeptAcrossEvents) {
    StartGame();
    auto& activity = *Collector().PlayerActivity();
    activity.StartDriveCar();
    Seconds(4.05f);
    activity.StopDriveCar();
    Seconds(1);
    activity.StartDriveCar();
    Seconds(3.05f);
    auto first = activity.Collect(1);
    EXPECT_EQ(first.DriveTime, 7u);
    Seconds(2.05f);
    // The drive still runs: the next event counts its time since the last one.
    EXPECT_EQ(activity.Collect(2).DriveTime, 2u);
}

TEST_F(AnalyticsTest, TheFrameRateTestReportsTheQualityItChose) {
    StartGame();
    Write("Game/Windows/WindowLoading.json", R"({"components": {"WindowLoading": {}}})");
    Write("Scenes/FpsTest.json", R"({"objects": [{"name": "Test", "components": {"FpsTestLevelMaster": {}}}]})");
    // Names the scene to go on to, and must do so before the test scene loads. "Map" is written by
    // the fixture's set-up.
    FpsTestLevelMaster::SetNextScene(*world, "Map");
    ASSERT_TRUE(world->LoadSceneNow("FpsTest"));
    Seconds(6);
    // No frame rate was measured, so the device counts as the low step.
    bool reported = false;
    for (auto& e : Events())
        if (e.contains("event") && e["event"] == "FTUE" && e["params"].contains("Quality")) {
            // Step 0 is the lowest; the same number must also be stored in the profile, checked
            // below with a fallback of -1.
            EXPECT_EQ(e["params"].dump(), R"({"Quality":0})");
            reported = true;
        }
    EXPECT_TRUE(reported);
    EXPECT_EQ(Profile().GetValue(Key::ResolutionScale, -1), 0);
}

}  // namespace
}  // namespace metatest
