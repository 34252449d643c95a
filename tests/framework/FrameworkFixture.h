#pragma once
// A world with a temporary content folder and data folder, the framework's types and the device services.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "framework/Framework.h"
#include "framework/common/Services.h"

namespace fwtest {

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vexmor::RegisterFrameworkTypes();
        root =
            std::filesystem::temp_directory_path() / ("tervansk-fw-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "content");
        std::filesystem::create_directories(root / "data");
        engine::DataFolder folder(root / "data");
        folder.Prepare();
        preferences = std::make_unique<engine::Preferences>(root / "data" / "Preferences.json", folder.Temp());
        world = std::make_unique<engine::World>(engine::WorldSettings{(root / "content").string(), 1});
        world->AddSystem<Vexmor::Services>(folder,
                                           Vexmor::Services::Links{&input, preferences.get(), nullptr, &platform});
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        auto file = root / "content" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->Frame(dt);
    }
    std::filesystem::path Saves() const { return root / "data" / "Saves"; }

    std::filesystem::path root;
    engine::Input input;
    engine::Platform platform;
    std::unique_ptr<engine::Preferences> preferences;
    std::unique_ptr<engine::World> world;
};

}  // namespace fwtest
