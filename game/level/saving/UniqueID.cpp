#include "game/level/saving/UniqueID.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

void UniqueID::Describe(engine::Fields<UniqueID>& f) {
    f.Add("id", &UniqueID::id).Action("GenerateID", &UniqueID::GenerateID);
}

void UniqueID::GenerateID() {
    // Not the world's seeded source: ids must differ between runs that share a seed, or a new item could take
    // the id of a saved one.
    engine::Random& random = GetWorld().Unseeded();
    const uint64_t bits[2] = {random.Next(), random.Next()};
    std::string hex;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) hex += '-';
        hex += "0123456789abcdef"[(bits[i / 16] >> (4 * (i % 16))) & 15];
    }
    id = hex;
    engine::Log::Info("Generated new Unique ID: {} for {}", id, GetObject().Name());
}

void UniqueID::Start() {
    if (id.empty()) GenerateID();
}
