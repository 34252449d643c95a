#pragma once
// The records of a map save: one per restorable object, then one for the inventory. Each names its fields for the
// file, which a save of one build and the reader of the next share.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/common/JsonConvert.h"

namespace engine {
class Object;
}

class SavedData {
public:
    virtual ~SavedData() = default;
    template <class V>
    static void JsonFields(V&) {}
};

class SavedObjectData : public SavedData {
public:
    std::string UniqueId;
    std::string PrefabId;
    float PositionX = 0, PositionY = 0, PositionZ = 0;
    float RotationX = 0, RotationY = 0, RotationZ = 0, RotationW = 1;
    float ScaleX = 1, ScaleY = 1, ScaleZ = 1;
    bool SpawnedFromUi = false;

    template <class V>
    static void JsonFields(V& v) {
        v("UniqueId", &SavedObjectData::UniqueId);
        v("PrefabId", &SavedObjectData::PrefabId);
        v("PositionX", &SavedObjectData::PositionX);
        v("PositionY", &SavedObjectData::PositionY);
        v("PositionZ", &SavedObjectData::PositionZ);
        v("RotationX", &SavedObjectData::RotationX);
        v("RotationY", &SavedObjectData::RotationY);
        v("RotationZ", &SavedObjectData::RotationZ);
        v("RotationW", &SavedObjectData::RotationW);
        v("ScaleX", &SavedObjectData::ScaleX);
        v("ScaleY", &SavedObjectData::ScaleY);
        v("ScaleZ", &SavedObjectData::ScaleZ);
        v("SpawnedFromUi", &SavedObjectData::SpawnedFromUi);
    }
    // A pose that the world can take: finite, inside the world's reach, with a usable rotation and scale.
    bool HasSanePose() const;
};

class SavedReconstructionCarData : public SavedObjectData {
public:
    class FilledCavity {
    public:
        FilledCavity() = default;
        FilledCavity(std::string detailName, std::string detailUniqueId, std::string cavityName)
            : SeparateDetailName(std::move(detailName)),
              CavityForDetailName(std::move(cavityName)),
              SeparateDetailUniqueID(std::move(detailUniqueId)) {}
        std::string SeparateDetailName;
        std::string CavityForDetailName;
        std::string SeparateDetailUniqueID;
        template <class V>
        static void JsonFields(V& v) {
            v("SeparateDetailName", &FilledCavity::SeparateDetailName);
            v("CavityForDetailName", &FilledCavity::CavityForDetailName);
            v("SeparateDetailUniqueID", &FilledCavity::SeparateDetailUniqueID);
        }
    };
    std::vector<FilledCavity> FilledCavities;
    template <class V>
    static void JsonFields(V& v) {
        SavedObjectData::JsonFields(v);
        v("FilledCavities", &SavedReconstructionCarData::FilledCavities);
    }
};

class SavedSeparateDetailData : public SavedObjectData {
public:
    // Always written as none.
    std::string CavityID;
    template <class V>
    static void JsonFields(V& v) {
        SavedObjectData::JsonFields(v);
        v("CavityID", &SavedSeparateDetailData::CavityID);
    }
};

class SavedInventoryData : public SavedData {
public:
    // Catalogue id to unique id, one entry per catalogue id, in the order of the slots.
    std::vector<std::pair<std::string, std::string>> ItemIDs;
    int Slot = 0;
    template <class V>
    static void JsonFields(V& v) {
        v("ItemIDs", &SavedInventoryData::ItemIDs);
        v("Slot", &SavedInventoryData::Slot);
    }
};

// Each record reads on its own: a damaged one is left out and the rest of the save comes back.
using SavedList = Vexmor::RecordList<std::shared_ptr<SavedData>>;

// How a level object writes its part of a map save and applies one.
class IRestorable {
public:
    virtual ~IRestorable() = default;
    virtual bool CanRestore() = 0;
    virtual std::shared_ptr<SavedData> Save() = 0;
    // Records of a kind the object does not handle are ignored.
    virtual void Load(const std::shared_ptr<SavedData>& record) = 0;
    virtual engine::Object& GetGameObject() = 0;
};

void RegisterSavedDataTypes();
