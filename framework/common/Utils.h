#pragma once
// Helpers that every part of the game calls: random picks, shuffles, the stored text form of values, strings.

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "framework/common/JsonConvert.h"

namespace engine {
class Camera;
class Object;
class World;
struct RaycastHit;
}  // namespace engine

namespace Vexmor {

class Utils {
public:
    // Compact JSON; the root never carries a type tag.
    template <class T>
    static std::string ToJson(const T& value) {
        auto j = jsonio::NewValue();
        JsonCodec<T>::Write(value, *j);
        return jsonio::Dump(*j);
    }
    // Throws JsonError for text that is not a value of T.
    template <class T>
    static T FromJson(std::string_view text) {
        auto j = jsonio::Parse(text);
        T value{};
        JsonCodec<T>::Read(*j, value, 0);
        return value;
    }
    template <class T>
    static T Copy(const T& value) {
        return FromJson<T>(ToJson(value));
    }

    // Throws std::out_of_range for an empty list.
    template <class T>
    static const T& RandomElement(const std::vector<T>& list, engine::Random& random) {
        if (list.empty()) throw std::out_of_range("a random element of an empty list");
        return list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
    }
    template <class T>
    static T DefaultRandomElement(const std::vector<T>* list, T fallback, engine::Random& random) {
        return list && !list->empty() ? RandomElement(*list, random) : fallback;
    }
    // Fisher-Yates from the back, on a generator of its own.
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        std::mt19937 generator(std::random_device{}());
        for (size_t c = list.size(); c >= 2; --c) {
            std::uniform_int_distribution<size_t> pick(0, c - 1);
            std::swap(list[pick(generator)], list[c - 1]);
        }
    }
    template <class T>
    static std::vector<T> ToArraySaveReferences(const std::vector<T>& list) {
        return list;
    }
    static engine::Object* GetRandomChild(engine::Object& parent, engine::Random& random);

    // Every layer but the one that casts pass through (layer 2).
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
    // Objects whose colliders the segment from place to pos meets, nearest first.
    static std::vector<engine::Object*> RayCastAllFrom(engine::World& world, engine::Vec3 place, engine::Vec3 pos,
                                                       uint32_t layer);
    // Casts along the camera's ray through a screen point (z ignored), up to 1000 units.
    static std::vector<engine::Object*> RayCastAllFromCamera(const engine::Camera& camera, engine::Vec3 pos,
                                                             uint32_t layer);
    static engine::Object* RayCastFromCamera(const engine::Camera& camera, engine::Vec3 pos, uint32_t layer);
    static engine::Object* RayCastFromCamera(const engine::Camera& camera, engine::Vec3 pos);
    // hitPoint is the whole hit, or all zero when nothing is hit.
    static engine::Object* RayCastFromCamera(const engine::Camera& camera, engine::Vec3 pos,
                                             engine::RaycastHit& hitPoint);
    // The hit point in returnPos, or zero and false.
    static bool RayCastFromCamera(const engine::Camera& camera, engine::Vec3 pos, engine::Vec3& returnPos,
                                  uint32_t layer);

    static void ClearChildObjects(engine::Object& parent, const std::vector<engine::Object*>* exception = nullptr);
    static void ClearChildObjectsNow(engine::Object& parent);
    static void SetLayerToAll(engine::Object& object, int layer);

    // Rotations in the XY plane toward a point: (0, 0, atan2 angle + offset).
    static engine::Quat RotationTowardZ(engine::Vec3 from, engine::Vec3 to, float offset);
    static void RotateZ(engine::Object& t, engine::Vec3 pos);
    static void RotateReverseZ(engine::Object& t, engine::Vec3 pos);
    static void RotateZExtraOffset(engine::Object& t, engine::Vec3 pos, float offset);
    static void RotateYExtraOffset(engine::Object& t, engine::Vec3 pos, float offset);
    static engine::Quat RotateZReturn(engine::Object& t, engine::Vec3 pos);
    static engine::Quat RotateZ(engine::Vec3 from, engine::Vec3 pos);
    static engine::Vec3 RotateZVec(engine::Vec3 from, engine::Vec3 pos);
    static void RotateZExtraOffset(engine::Object& t, engine::Vec3 pos, float offset, float time);
    static void RotateZ(engine::Object& t, engine::Vec3 pos, float percent);
    static void RotateReverseZ(engine::Object& t, engine::Vec3 pos, float percent);
    static engine::Quat RotateZReturn(engine::Object& t, engine::Vec3 pos, float percent);

    static bool CheckStringForOnlyAlphabetSymbolsAndNumbers(std::string_view str, int maxLength);
    static bool CheckStringForOnlyNumbers(std::string_view str, int maxLength);
    static std::string Base64Encode(std::string_view plainText);
    // Throws std::invalid_argument for text that is not Base64.
    static std::string Base64Decode(std::string_view encoded);
    static std::vector<std::string> GetAllFilesInInnerDictionary(const std::string& path);
    static double RoundToHalf(double value, int n = 0);
    static bool HasSybmols(std::string_view) { return false; }
    static void AddSybmols(std::string_view) {}
    static void RemoveSymbol(std::string_view) {}
    static float ClampAngle(float, float, float) { return 0; }
};

// Weighted random pick.
class MathHelper {
public:
    template <class T>
    struct PercentDrop {
        float Percent = 0;
        T Object{};
    };

    // Throws std::invalid_argument for an empty list.
    template <class T>
    static T GetDrop(const std::vector<PercentDrop<T>>& drops, engine::Random& random) {
        if (drops.empty()) throw std::invalid_argument("no elements to drop from");
        float total = 0;
        for (const auto& d : drops) total += d.Percent;
        if (total > 0) {
            float r = random.Range(0.0f, total);
            std::vector<const PercentDrop<T>*> ordered;
            ordered.reserve(drops.size());
            for (const auto& d : drops) ordered.push_back(&d);
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](const PercentDrop<T>* a, const PercentDrop<T>* b) { return a->Percent < b->Percent; });
            float running = 0;
            for (const auto* d : ordered) {
                running += d->Percent;
                if (r < running) return d->Object;
            }
        }
        return drops.back().Object;
    }
};

}  // namespace Vexmor
