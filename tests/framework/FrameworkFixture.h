/*
 * Gives a test a fresh world over a folder of its own, with helpers to fill that folder, step time
 * by hand and build sound data. A derived fixture calls this SetUp first, then writes its files
 * and adds its objects. The plain pointers lead into the world and are dead once it is reset.
 */
#pragma once
// A world with a temporary content folder and data folder, the framework's types and a silent sound system.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/World.h"
#include "framework/Framework.h"
#include "framework/localization/Localization.h"

namespace fwtest {

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        Vexmor::RegisterFrameworkTypes();
        // The process id keeps parallel runs apart. The suite's name is not part of the path, so
        // tests that share a name reuse the folder, and clearing it first gives them an empty
        // start.
        root =
            std::filesystem::temp_directory_path() / ("tervansk-fw-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "content");
        std::filesystem::create_directories(root / "data");
        engine::WorldSettings settings{(root / "content").string(), 1};
        settings.dataDir = (root / "data").string();
        world = std::make_unique<engine::World>(settings);
        preferences = &world->Preferences();
        audio = &world->AddSystem<engine::AudioSystem>(engine::AudioSettings{engine::AudioMode::Silent});
    }
    void TearDown() override {
        // The world goes before its folder, so that files it still holds or writes while closing
        // are done with. A test may have reset it already; a second reset does nothing.
        world.reset();
        std::filesystem::remove_all(root);
    }
    // Takes a path relative to the content folder. Binary mode keeps WAV bytes unchanged, and the
    // temporary stream closes at the end of the statement, so the file is complete on return.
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
    engine::Preferences* preferences = nullptr;
    engine::AudioSystem* audio = nullptr;
    std::unique_ptr<engine::World> world;
};

// A mono 16-bit WAV of the given length, for clips in the content folder.
inline std::string Wav(float seconds, int rate = 8000) {
    auto frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    std::string out;
    // Shifting puts the low byte first, as WAV needs, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
    };
    out += "RIFF";
    // The size counts what follows these first eight bytes: 0.1 s at 8000 gives 800 frames, 1600
    // data bytes and 1636 here.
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
    // A sawtooth that climbs to 39 * 400 = 15600, within the range of a signed 16-bit sample.
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 40) * 400));
    return out;
}

}  // namespace fwtest
