/*
 * Simulates particles on the CPU and draws them as camera-facing quads in one mesh. Awake seeds
 * the random sequence and sorts the bursts, Play starts a cycle, and Update runs Simulate, which
 * ages and moves the living particles and then spawns new ones through Emit and Spawn. Gather
 * rebuilds the mesh from what is alive. _playing governs only emission: after Stop, or the end of
 * a cycle that does not loop, the particles already out live on to their end. Positions are in
 * world space or the object's own, as _worldSpace says.
 */
#include "engine/render/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/scene/RenderContent.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
constexpr float Gravity = 9.81f;
constexpr int ParticleLimit = 100000;

// The two ends may come in either order.
float Between(Random& random, Vec2 range) {
    return random.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

// Keys are spread evenly over 0 to 1. With 3 keys, t = 0.75 gives at = 1.5, halfway between keys 1
// and 2; t = 1 gives at = 2, and capping i at 1 keeps i + 1 inside the list.
template <class T, class L>
T Curve(const std::vector<T>& keys, float t, T fallback, L lerp) {
    if (keys.empty()) return fallback;
    if (keys.size() == 1) return keys[0];
    float at = math::Clamp01(t) * static_cast<float>(keys.size() - 1);
    auto i = std::min(static_cast<size_t>(at), keys.size() - 2);
    return lerp(keys[i], keys[i + 1], at - static_cast<float>(i));
}
}  // namespace

void ParticleBurst::Describe(Fields<ParticleBurst>& fields) {
    fields.Add("time", &ParticleBurst::time);
    fields.Add("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(Fields<ParticleSystem>& fields) {
    fields.Add("duration", &ParticleSystem::_duration);
    fields.Add("looping", &ParticleSystem::_looping);
    fields.Add("prewarm", &ParticleSystem::_prewarm);
    fields.Add("playOnAwake", &ParticleSystem::_playOnAwake);
    fields.Add("lifetime", &ParticleSystem::_lifetime);
    fields.Add("speed", &ParticleSystem::_speed);
    fields.Add("size", &ParticleSystem::_size);
    fields.Add("color", &ParticleSystem::_startColor);
    fields.Add("colorOverLife", &ParticleSystem::_colorOverLife);
    fields.Add("sizeOverLife", &ParticleSystem::_sizeOverLife);
    fields.Add("gravity", &ParticleSystem::_gravity);
    fields.Add("rate", &ParticleSystem::_rate);
    fields.Add("bursts", &ParticleSystem::_bursts);
    fields.Add("maxParticles", &ParticleSystem::_maxParticles);
    fields.Add("shape", &ParticleSystem::_shape);
    fields.Add("radius", &ParticleSystem::_radius);
    fields.Add("angle", &ParticleSystem::_angle);
    fields.Add("boxSize", &ParticleSystem::_boxSize);
    fields.Add("worldSpace", &ParticleSystem::_worldSpace);
    fields.Add("blend", &ParticleSystem::_blend);
    fields.Add("texture", &ParticleSystem::_texture);
    fields.Action("Play", &ParticleSystem::PlayAction);
    fields.Action("Stop", &ParticleSystem::StopAction);
}

void ParticleSystem::Awake() {
    // Its own sequence, seeded from the world's, so that drawing or not never changes the game's random numbers.
    _random.Seed(GetWorld().Random().Next());
    // Simulate walks the bursts with a single index, so they must be in order of time.
    std::sort(_bursts.begin(), _bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    if (_playOnAwake) Play(false);
}

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    std::vector<ParticleSystem*> all;
    GetObject().GetComponentsInChildren(all, true);
    for (ParticleSystem* p : all) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        // Playing again while playing changes nothing; Stop first to start the cycle over.
        if (p._playing) return;
        // Set before the prewarm below, since Simulate emits nothing while _playing is false.
        p._playing = true;
        p._cycleTime = 0;
        p._rateDebt = 0;
        p._nextBurst = 0;
        if (!p._prewarm || !p._looping) return;
        // In steps of a frame, so that the cloud spreads as it would have.
        constexpr float PrewarmStep = 1.0f / 30;
        const float cycle = std::max(p._duration, 0.01f);
        for (float t = 0; t < cycle; t += PrewarmStep) p.Simulate(std::min(PrewarmStep, cycle - t));
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) { p._playing = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_playing || !_particles.empty()) return true;
    if (!withChildren) return false;
    std::vector<ParticleSystem*> all;
    GetObject().GetComponentsInChildren(all, true);
    return std::any_of(all.begin(), all.end(),
                       [](const ParticleSystem* p) { return p->_playing || !p->_particles.empty(); });
}

void ParticleSystem::SetMaxParticles(int count) {
    _maxParticles = std::clamp(count, 0, ParticleLimit);
    // Drops the particles at the back of the list, which are the newest.
    if (static_cast<int>(_particles.size()) > _maxParticles) _particles.resize(static_cast<size_t>(_maxParticles));
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // The limit is clamped again because a value bound through Describe does not pass
    // SetMaxParticles. A full system drops the new particle and keeps the old.
    if (static_cast<int>(_particles.size()) >= std::clamp(_maxParticles, 0, ParticleLimit)) return;
    Vec3 position{0}, direction = math::Forward;
    switch (_shape) {
        case ParticleShape::Point:
            direction = _random.OnUnitSphere();
            break;
        case ParticleShape::Sphere:
            position = _random.InsideUnitSphere() * _radius;
            direction = _random.OnUnitSphere();
            break;
        case ParticleShape::Hemisphere:
            direction = _random.OnUnitSphere();
            // Folding the lower half up keeps directions even over the dome; the position then
            // lies along the same direction, somewhere from the centre to the radius.
            direction.y = std::abs(direction.y);
            position = direction * _radius * _random.Value();
            break;
        case ParticleShape::Cone: {
            // Evenly over the cap of the cone: cos of the angle from the axis uniform in [cos angle, 1].
            float cosAngle = std::cos(std::clamp(_angle, 0.0f, 180.0f) * math::Deg2Rad);
            // With an angle of 60 and a random value of 0.5, z is 0.75 and r about 0.66: a unit
            // vector around the z axis.
            float z = math::Lerp(cosAngle, 1.0f, _random.Value());
            float around = _random.Range(0.0f, 2 * math::Pi);
            float r = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {r * std::cos(around), r * std::sin(around), z};
            Vec2 disc = _random.InsideUnitCircle() * _radius;
            position = {disc.x, disc.y, 0};
            break;
        }
        // The direction stays forward, as set above.
        case ParticleShape::Box:
            position =
                Vec3{_random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f)} * _boxSize;
            break;
    }
    Particle p{};
    float speed = Between(_random, _speed);
    if (_worldSpace) {
        const Object& o = GetObject();
        p.position = o.TransformPoint(position);
        p.velocity = o.TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    // Kept above zero because Gather divides age by life.
    p.life = std::max(Between(_random, _lifetime), 0.001f);
    p.size = Between(_random, _size);
    _particles.push_back(p);
}

void ParticleSystem::Update() { Simulate(GetWorld().Time().DeltaTime() * _simulationSpeed); }

void ParticleSystem::Simulate(float dt) {
    // A step of 0, as with a simulation speed of 0, ends here, so the particles hang still.
    if (!(dt > 0)) return;
    Vec3 fall{0, -Gravity * _gravity, 0};
    // Gravity is a world direction, but these velocities are in the object's space.
    if (!_worldSpace) fall = GetObject().InverseTransformDirection(fall);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
    }
    // Runs before the spawning, so the dead make room under the limit and new particles start at
    // age 0.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });

    if (!_playing) return;
    float duration = std::max(_duration, 0.01f);
    float from = _cycleTime, to = _cycleTime + dt;
    // Bursts whose time falls in this step, across the end of a cycle when looping.
    while (true) {
        float end = std::min(to, duration);
        // The step includes its start but not its end, so a burst on the border of two steps goes
        // off once. One at or past the duration never does.
        while (_nextBurst < _bursts.size() && _bursts[_nextBurst].time < end &&
               _bursts[_nextBurst].time >= from - 1e-6f) {
            Emit(_bursts[_nextBurst].count);
            ++_nextBurst;
        }
        // The fraction carries over: at a rate of 50 and a step of 0.03, 1.5 are owed, 1 is
        // emitted and 0.5 waits for the next step.
        _rateDebt += std::max(_rate, 0.0f) * (end - from);
        int due = static_cast<int>(_rateDebt);
        _rateDebt -= static_cast<float>(due);
        Emit(due);
        if (to < duration) break;
        if (!_looping) {
            _playing = false;
            break;
        }
        // The rest of the step goes to the next cycle: with a duration of 1, a step from 0.9 to
        // 1.2 covers 0.9 to 1, then 0 to 0.2.
        from = 0;
        to -= duration;
        _nextBurst = 0;
    }
    _cycleTime = to;
}

Color ParticleSystem::ColorAt(float t) const {
    Color c =
        Curve(_colorOverLife, t, Color{1, 1, 1, 1}, [](Color a, Color b, float k) { return math::Lerp(a, b, k); });
    return {c.r * _startColor.r, c.g * _startColor.g, c.b * _startColor.b, c.a * _startColor.a};
}

float ParticleSystem::SizeAt(float t) const {
    return Curve(_sizeOverLife, t, 1.0f, [](float a, float b, float k) { return math::Lerp(a, b, k); });
}

void ParticleSystem::Gather(RenderGather& gather) {
    if (_particles.empty()) return;
    // Blend, texture and name are read only while there is no material yet.
    if (!_material) {
        _material = std::make_shared<Material>(_blend == ParticleBlend::Additive ? Shading::Additive : Shading::Fade,
                                               GetObject().Name());
        _material->SetDoubleSided(true);
        std::shared_ptr<const Texture> texture =
            _texture.empty() ? gather.system.SoftDisc() : gather.content.Image(_texture);
        if (texture) _material->SetTexture(Material::TextureName, texture);
    }
    Quat facing = gather.eye.rotation;
    Mat4 world{1};
    if (!_worldSpace) {
        world = GetObject().LocalToWorld();
        // The world matrix will turn the quads with the object, so its rotation is taken out of
        // the facing beforehand.
        facing = glm::inverse(GetObject().Rotation()) * facing;
    }
    Vec3 right = facing * math::Right, up = facing * math::Up;
    MeshData data;
    data.positions.reserve(_particles.size() * 4);
    for (const Particle& p : _particles) {
        float t = p.age / p.life;
        // Size is the full width: size 2 at scale 0.5 gives half = 0.5, a quad 1 across.
        float half = p.size * SizeAt(t) * 0.5f;
        Color c = ColorAt(t);
        auto base = static_cast<std::uint32_t>(data.positions.size());
        const Vec2 corners[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (Vec2 k : corners) {
            data.positions.push_back(p.position + (right * k.x + up * k.y) * half);
            data.normals.push_back(-(facing * math::Forward));
            data.colors.push_back(c);
            data.uvs.push_back(k * 0.5f + 0.5f);
        }
        data.indices.insert(data.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!_mesh) _mesh = std::make_unique<Mesh>(GetObject().Name());
    _mesh->SetData(std::move(data));
    DrawItem item;
    item.mesh = _mesh.get();
    item.material = _material.get();
    item.world = world;
    item.layer = GetObject().Layer();
    item.castShadows = false;
    gather.frame.items.push_back(item);
}

}  // namespace engine
