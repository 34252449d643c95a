#include "game/level/saving/SavedData.h"

#include <cmath>

#include "framework/common/JsonConvert.h"

namespace {
// Further than any map reaches; a record past it was written by a broken run.
constexpr float MaxCoordinate = 100000.0f;
constexpr float MaxScale = 1000.0f;
constexpr float MinScale = 1e-4f;
}  // namespace

bool SavedObjectData::HasSanePose() const {
    for (float p : {PositionX, PositionY, PositionZ})
        if (!std::isfinite(p) || std::fabs(p) > MaxCoordinate) return false;
    float length2 = 0;
    for (float r : {RotationX, RotationY, RotationZ, RotationW}) {
        if (!std::isfinite(r)) return false;
        length2 += r * r;
    }
    if (length2 < 0.5f || length2 > 1.5f) return false;
    for (float s : {ScaleX, ScaleY, ScaleZ})
        if (!std::isfinite(s) || std::fabs(s) < MinScale || std::fabs(s) > MaxScale) return false;
    return true;
}

void RegisterSavedDataTypes() {
    // The tags name the classes exactly, as the file form asks.
    Vexmor::RegisterJsonRecord<SavedObjectData, SavedData>("SavedObjectData");
    Vexmor::RegisterJsonRecord<SavedReconstructionCarData, SavedObjectData, SavedData>("SavedReconstructionCarData");
    Vexmor::RegisterJsonRecord<SavedSeparateDetailData, SavedObjectData, SavedData>("SavedSeparateDetailData");
    Vexmor::RegisterJsonRecord<SavedInventoryData, SavedData>("SavedInventoryData");
}
