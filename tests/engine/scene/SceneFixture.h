/*
 * Gives scene tests a fresh world over an empty content folder and a way to read back which
 * component hooks ran and in what order. A test can write content files, build objects and step
 * the world with Frames. Recorder components report through a global pointer to the fixture's
 * journal, which is set before the world is made and cleared after it is destroyed.
 */
#pragma once
// A world with a temporary content folder, and a component that records its hooks.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace enginetest {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    std::string Joined() const {
        std::string out;
        for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

inline Journal* gJournal = nullptr;

class Recorder : public engine::Component {
public:
    static void Describe(engine::Fields<Recorder>& f) {
        f.Add("label", &Recorder::label);
        f.Add("target", &Recorder::target);
        f.Add("numbers", &Recorder::numbers);
        f.Action("Poke", &Recorder::Poke);
    }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }
    void Poke() { Note("poke"); }
    void Note(const char* what) {
        // The label is read at the time of the call, so a line "fused:awake" shows that the
        // template's fields were filled in before the hook ran.
        if (gJournal) gJournal->Add(label + ":" + what);
    }
    std::string label = "r";
    engine::Ref<engine::Object> target;
    std::vector<int> numbers;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give tests that run side by side separate folders.
        root =
            std::filesystem::temp_directory_path() / ("tervansk-scene-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::Types::Global().RegisterComponent<Recorder>("Recorder");
        gJournal = &journal;
        world = std::make_unique<engine::World>(engine::WorldSettings{root.string(), 1});
    }
    void TearDown() override {
        // The world goes first, so hooks that run while it is destroyed can still reach the
        // journal.
        world.reset();
        gJournal = nullptr;
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file when
        // Write returns.
        std::ofstream(file) << text;
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->Frame(dt);
    }

    std::filesystem::path root;
    Journal journal;
    std::unique_ptr<engine::World> world;
};

}  // namespace enginetest
