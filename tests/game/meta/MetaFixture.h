/*
 * Gives the tests of this folder a small game: a manager with the time, profile, window, ad and
 * analytics controllers, in a world whose content is written as JSON by the set-up. A test calls
 * StartGame and then reaches the controllers through short accessors, which look them up anew on
 * each call. Calling StartGame again plays a restart in the same world, so what the world keeps
 * outlives the manager. Time passes only when a test runs frames, and analytics are checked by
 * parsing the file on disk.
 */
#pragma once
// A world with the game's manager, the profile, the windows, the analytics and the ad service, the windows of
// the ads in the content, and the analytics file read back as events.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/EngineTypes.h"
#include "framework/managers/GameManager.h"
#include "framework/time/TimeController.h"
#include "framework/windows/WindowController.h"
#include "game/Game.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/ads/AdsControllerMediation.h"
#include "game/meta/ads/LocalAdNetwork.h"
#include "game/meta/analytics/AnalyticsManager.h"
#include "game/meta/analytics/LocalAnalyticsFile.h"
#include "tests/framework/FrameworkFixture.h"

namespace metatest {

// A manager with just the controllers these tests use. They are installed in the order written,
// and a derived manager can put its own before them.
class MetaGameManager : public Vexmor::GameManager {
protected:
    void InstallControllers() override {
        Vexmor::TimeController::TimeControllerSettings time;
        time.SendEventTick = true;  // as the game has it: the wall clock is read each second
        AddController<Vexmor::TimeController>().SetSettings(time).Install();
        AddController<ProfileControllerWrapper>().Install();
        AddController<Vexmor::WindowController>().Install();
        AddController<AdsControllerMediation>().Install();
        AddController<AnalyticsManager>().Install();
        AddController<AnalyticsCollector>().Install();
    }
};

class MetaTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The game's types must be registered before content naming them, such as "WindowAds", is
        // loaded.
        game::RegisterGameTypes();
        Write("Game/Windows/WindowAds.json", R"({"components": {"WindowAds": {}}})");
        Write("Game/Windows/WindowRewInterFake.json", R"({"components": {"WindowRewInterFake": {}}})");
        Write("Game/Windows/WindowNetworkNotReachable.json", R"({"components": {"WindowNetworkNotReachable": {}}})");
        Write("Game/Windows/WindowAdCard.json", R"({"components": {"WindowAdCard": {}}})");
        Write("Scenes/Map.json", R"({"objects": [{"name": "Level"}]})");
    }
    void StartGame(engine::PlatformKind kind = engine::PlatformKind::Phone) {
        // Replaces the whole platform, so a link launcher has to be set after the start, not
        // before.
        world->Platform() = engine::Platform(kind);
        // The old manager must be gone at once, not at the end of a frame, so that Of() finds the
        // new one. References a test took from the old controllers are dead after this.
        if (auto* m = Vexmor::GameManager::Of(*world)) world->DestroyImmediate(m->GetObject());
        world->CreateObject("Manager").AddComponent<MetaGameManager>();
        Frames(2);
    }
    Vexmor::GameManager& Manager() { return *Vexmor::GameManager::Of(*world); }
    ProfileControllerWrapper& Profile() { return *Manager().GetController<ProfileControllerWrapper>(); }
    AdsControllerMediation& Ads() { return *Manager().GetController<AdsControllerMediation>(); }
    // The cast is unchecked; it holds as long as the ads controller runs on the local network.
    LocalAdNetwork& Network() { return static_cast<LocalAdNetwork&>(Ads().Network()); }
    AnalyticsCollector& Collector() { return *Manager().GetController<AnalyticsCollector>(); }
    Vexmor::WindowController& Windows() { return *Manager().GetController<Vexmor::WindowController>(); }
    int Tickets() { return Profile().GetAdsCurrency(); }

    // Seconds of real time in frames of 0.1 s.
    void Seconds(float s) { Frames(static_cast<int>(s * 10 + 0.5f), 0.1f); }

    // The analytics file as events, oldest first.
    std::vector<nlohmann::ordered_json> Events() {
        std::vector<nlohmann::ordered_json> out;
        // With no file yet the loop doesn't run and the list is empty. A half written line makes
        // the parser throw, which fails the test.
        std::ifstream in(root / "data" / LocalAnalyticsFile::FileName);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    std::vector<std::string> EventNames(const std::string& prefix = "Ad") {
        std::vector<std::string> out;
        // rfind at position 0 is a "starts with" test: "Ad" takes "AdShown" but not "App
        // Launched". Records without an event name are skipped.
        for (auto& e : Events())
            if (e.contains("event") && e["event"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(e["event"]);
        return out;
    }
};

}  // namespace metatest
