#pragma once
// A world with a temporary content folder and data folder, the framework's types and the device services.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "framework/Framework.h"
#include "framework/audio/AudioSource.h"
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
        audio = std::make_unique<engine::AudioSystem>(engine::AudioSettings{engine::AudioMode::Silent});
        world->AddSystem<Vexmor::Services>(folder,
                                           Vexmor::Services::Links{&input, preferences.get(), audio.get(), &platform});
        world->AddSystem<Vexmor::AudioStep>(*audio);
    }
    void TearDown() override {
        world.reset();
        audio.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        auto file = root / "content" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->Frame(dt);
    }
    std::filesystem::path Saves() const { return root / "data" / "Saves"; }

    std::filesystem::path root;
    engine::Input input;
    engine::Platform platform;
    std::unique_ptr<engine::Preferences> preferences;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::World> world;
};

// A mono 16-bit WAV of the given length, for clips in the content folder.
inline std::string Wav(float seconds, int rate = 8000) {
    auto frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
    };
    out += "RIFF";
    u32(36 + frames * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 40) * 400));
    return out;
}

}  // namespace fwtest
