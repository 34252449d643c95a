#include "framework/common/Utils.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace Vexmor {

engine::Object* Utils::GetRandomChild(engine::Object& parent, engine::Random& random) {
    if (parent.ChildCount() == 0) return nullptr;
    return &parent.Child(random.Range(0, parent.ChildCount()));
}

namespace {
constexpr float CameraCastDistance = 1000;

std::vector<engine::Object*> Objects(const std::vector<engine::RaycastHit>& hits) {
    std::vector<engine::Object*> out;
    out.reserve(hits.size());
    for (const engine::RaycastHit& h : hits)
        if (h.collider) out.push_back(&h.collider->GetObject());
    return out;
}

std::optional<engine::RaycastHit> CameraCast(const engine::Camera& camera, engine::Vec3 pos, uint32_t layer) {
    const engine::Ray ray = camera.ScreenPointToRay(engine::Vec2(pos));
    return engine::PhysicsSystem::Of(camera.GetWorld()).Raycast(ray.origin, ray.direction, CameraCastDistance, layer);
}
}  // namespace

std::vector<engine::Object*> Utils::RayCastAllFrom(engine::World& world, engine::Vec3 place, engine::Vec3 pos,
                                                   uint32_t layer) {
    const engine::Vec3 d = pos - place;
    const float distance = glm::length(d);
    const engine::Vec3 direction = distance > 0.00001f ? d / distance : engine::Vec3(0);
    if (direction == engine::Vec3(0)) return {};
    return Objects(engine::PhysicsSystem::Of(world).RaycastAll(place, direction, distance, layer));
}

std::vector<engine::Object*> Utils::RayCastAllFromCamera(const engine::Camera& camera, engine::Vec3 pos,
                                                         uint32_t layer) {
    const engine::Ray ray = camera.ScreenPointToRay(engine::Vec2(pos));
    return Objects(
        engine::PhysicsSystem::Of(camera.GetWorld()).RaycastAll(ray.origin, ray.direction, CameraCastDistance, layer));
}

engine::Object* Utils::RayCastFromCamera(const engine::Camera& camera, engine::Vec3 pos, uint32_t layer) {
    auto hit = CameraCast(camera, pos, layer);
    return hit && hit->collider ? &hit->collider->GetObject() : nullptr;
}

engine::Object* Utils::RayCastFromCamera(const engine::Camera& camera, engine::Vec3 pos) {
    return RayCastFromCamera(camera, pos, DefaultRaycastLayers);
}

engine::Object* Utils::RayCastFromCamera(const engine::Camera& camera, engine::Vec3 pos, engine::RaycastHit& hitPoint) {
    auto hit = CameraCast(camera, pos, DefaultRaycastLayers);
    hitPoint = hit ? *hit : engine::RaycastHit{};
    return hit && hit->collider ? &hit->collider->GetObject() : nullptr;
}

bool Utils::RayCastFromCamera(const engine::Camera& camera, engine::Vec3 pos, engine::Vec3& returnPos, uint32_t layer) {
    auto hit = CameraCast(camera, pos, layer);
    returnPos = hit ? hit->point : engine::Vec3(0);
    return hit.has_value();
}

void Utils::ClearChildObjects(engine::Object& parent, const std::vector<engine::Object*>* exception) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
        engine::Object& child = parent.Child(i);
        if (exception && std::find(exception->begin(), exception->end(), &child) != exception->end()) continue;
        parent.GetWorld().Destroy(child);
    }
}

void Utils::ClearChildObjectsNow(engine::Object& parent) {
    std::vector<engine::Ref<engine::Object>> children;
    children.reserve(static_cast<size_t>(parent.ChildCount()));
    for (int i = 0; i < parent.ChildCount(); ++i) children.emplace_back(parent.Child(i));
    for (auto& c : children)
        if (engine::Object* o = c.Get()) parent.GetWorld().DestroyImmediate(*o);
}

void Utils::SetLayerToAll(engine::Object& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.ChildCount(); ++i) SetLayerToAll(object.Child(i), layer);
}

engine::Quat Utils::RotationTowardZ(engine::Vec3 from, engine::Vec3 to, float offset) {
    float a = glm::degrees(std::atan2(to.y - from.y, to.x - from.x));
    return engine::math::Euler(engine::Vec3(0, 0, a + offset));
}

void Utils::RotateZ(engine::Object& t, engine::Vec3 pos) { t.SetRotation(RotationTowardZ(t.Position(), pos, 0)); }
void Utils::RotateReverseZ(engine::Object& t, engine::Vec3 pos) {
    t.SetRotation(RotationTowardZ(pos, t.Position(), 0));
}
void Utils::RotateZExtraOffset(engine::Object& t, engine::Vec3 pos, float offset) {
    t.SetRotation(RotationTowardZ(t.Position(), pos, offset));
}
void Utils::RotateYExtraOffset(engine::Object& t, engine::Vec3 pos, float offset) {
    engine::Vec3 p = t.Position();
    float a = glm::degrees(std::atan2(pos.y - p.y, pos.x - p.x));
    t.SetRotation(engine::math::Euler(engine::Vec3(0, a + offset, 0)));
}
engine::Quat Utils::RotateZReturn(engine::Object& t, engine::Vec3 pos) {
    return RotationTowardZ(t.Position(), pos, -90);
}
engine::Quat Utils::RotateZ(engine::Vec3 from, engine::Vec3 pos) { return RotationTowardZ(from, pos, -90); }
engine::Vec3 Utils::RotateZVec(engine::Vec3 from, engine::Vec3 pos) {
    engine::Vec3 e = engine::math::EulerAngles(RotateZ(from, pos));
    for (int i = 0; i < 3; ++i) {
        e[i] = std::fmod(e[i], 360.0f);
        if (e[i] < 0) e[i] += 360.0f;
    }
    return e;
}

void Utils::RotateZExtraOffset(engine::Object& t, engine::Vec3 pos, float offset, float time) {
    t.SetRotation(engine::math::Lerp(t.Rotation(), RotationTowardZ(t.Position(), pos, offset), time));
}
void Utils::RotateZ(engine::Object& t, engine::Vec3 pos, float percent) {
    t.SetRotation(engine::math::Lerp(t.Rotation(), RotationTowardZ(t.Position(), pos, -90), percent));
}
void Utils::RotateReverseZ(engine::Object& t, engine::Vec3 pos, float percent) {
    t.SetRotation(engine::math::Lerp(t.Rotation(), RotationTowardZ(pos, t.Position(), -90), percent));
}
engine::Quat Utils::RotateZReturn(engine::Object& t, engine::Vec3 pos, float percent) {
    return engine::math::Lerp(t.Rotation(), RotationTowardZ(t.Position(), pos, -90), percent);
}

namespace {
bool OnlyOf(std::string_view str, int maxLength, std::string_view allowed) {
    if (static_cast<int>(str.size()) > maxLength) return false;
    for (char ch : str)
        if (allowed.find(static_cast<char>(std::tolower(static_cast<unsigned char>(ch)))) == std::string_view::npos)
            return false;
    return true;
}
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

bool Utils::CheckStringForOnlyAlphabetSymbolsAndNumbers(std::string_view str, int maxLength) {
    return OnlyOf(str, maxLength, "1234567890_qwertyuiopasdfghjklzxcvbnm");
}
bool Utils::CheckStringForOnlyNumbers(std::string_view str, int maxLength) {
    return OnlyOf(str, maxLength, "1234567890");
}

std::string Utils::Base64Encode(std::string_view plain) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < plain.size(); i += 3) {
        uint32_t v = (uint8_t(plain[i]) << 16) | (uint8_t(plain[i + 1]) << 8) | uint8_t(plain[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kBase64[(v >> s) & 63];
    }
    size_t rest = plain.size() - i;
    if (rest > 0) {
        uint32_t v = uint8_t(plain[i]) << 16;
        if (rest == 2) v |= uint8_t(plain[i + 1]) << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += rest == 2 ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Utils::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw std::invalid_argument("Base64 text of a length that is not a multiple of 4");
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            char ch = text[i + k];
            if (ch == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            size_t p = kBase64.find(ch);
            if (p == std::string_view::npos || pad) throw std::invalid_argument("text that is not Base64");
            v = (v << 6) | static_cast<uint32_t>(p);
        }
        out += static_cast<char>((v >> 16) & 255);
        if (pad < 2) out += static_cast<char>((v >> 8) & 255);
        if (pad < 1) out += static_cast<char>(v & 255);
    }
    return out;
}

std::vector<std::string> Utils::GetAllFilesInInnerDictionary(const std::string& path) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().stem().string());
    return out;
}

double Utils::RoundToHalf(double value, int) { return std::nearbyint(value * 2) / 2; }

}  // namespace Vexmor
