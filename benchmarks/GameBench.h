#pragma once
// What the benchmarks that run the game's own content share: the frame, the character kinds, where the built
// content is, a game manager with no controllers, and asking the play-test driver.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "tools/playtest/PlayDriver.h"

namespace bench {

constexpr float kFrame = 1.0f / 60;
inline const char* const Kinds[] = {"BystanderA",  "BystanderB", "BystanderC", "Police", "BottleMan",
                                    "BottleMelon", "Kachok",     "Skromnik",   "ThinMan"};

// TERVANSK_CONTENT, else the content built beside the benchmark program.
inline std::string ContentFolder() {
    if (const char* dir = std::getenv("TERVANSK_CONTENT")) return dir;
    std::error_code error;
    auto exe = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::string("content") : (exe.parent_path().parent_path() / "content").string();
}

class EmptyManager : public Vexmor::GameManager {
protected:
    void InstallControllers() override {}
};

// The driver's answer; a refused request throws, with the request and the answer.
inline engine::Json Ask(playtest::PlayDriver& driver, const engine::Json& request) {
    engine::Json answer = driver.Handle(request);
    if (!answer.value("ok", false)) throw std::runtime_error(request.dump() + " -> " + answer.dump());
    return answer;
}

// The world's first component of the type, or null.
template <class T>
T* First(engine::World& world) {
    std::vector<T*> all;
    world.FindAll(all);
    return all.empty() ? nullptr : all.front();
}

}  // namespace bench
