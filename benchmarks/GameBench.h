#pragma once
// What the benchmarks that run the game's own content share: the frame, the character kinds, where the built
// content is, and a game manager with no controllers.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "framework/managers/GameManager.h"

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

}  // namespace bench
