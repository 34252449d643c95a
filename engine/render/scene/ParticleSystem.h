#pragma once
// Particles: small camera-facing spots born from a shape, in bursts or at a rate, that fly, fall, change
// colour and size over their life and die. One draw call for each system.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/RenderComponent.h"

namespace engine {

enum class ParticleShape {
    Point,       // all from the object's place
    Sphere,      // inside a ball of radius, flying outward
    Hemisphere,  // the upper half of it, along the object's up axis
    Cone,        // along the object's forward axis, spread by angle
    Box,         // inside a box of boxSize, flying along forward
};

enum class ParticleBlend {
    Additive,  // light: sparks, flashes, fire
    Fade,      // blended by alpha: smoke, dust, blood
};

struct ParticleBurst {
    // Seconds into each cycle.
    float time = 0;
    int count = 10;
    static void Describe(Fields<ParticleBurst>& fields);
};

class ParticleSystem final : public RenderComponent {
public:
    static void Describe(Fields<ParticleSystem>& fields);

    // With children, every particle system below this object does the same.
    void Play(bool withChildren = true);
    // Stops emitting; the living particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes the living particles.
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    // Emitting or with living particles; with children, so is any system below.
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color color) { _startColor = color; }
    // The least and greatest size a particle is born with.
    Vec2 StartSize() const { return _size; }
    void SetStartSize(float size) { _size = Vec2{size}; }
    float Rate() const { return _rate; }
    void SetRate(float perSecond) { _rate = perSecond; }
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    // How fast its own time runs against the game's: 2 plays twice as fast, 0 freezes it.
    float SimulationSpeed() const { return _simulationSpeed; }
    void SetSimulationSpeed(float speed) { _simulationSpeed = speed; }
    // A looping system that prewarms starts as if it had already played one whole cycle: smoke that is
    // switched on is at once a full cloud.
    bool Prewarm() const { return _prewarm; }
    void SetPrewarm(bool on) { _prewarm = on; }

    void Awake() override;
    void Update() override;
    void Gather(RenderGather& gather) override;

    // Advances by dt seconds; Update calls it with the frame's game time.
    void Simulate(float dt);

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float life;
        float size;
    };
    // What data and named messages call: with the children.
    void PlayAction() { Play(true); }
    void StopAction() { Stop(true); }
    void Spawn();
    template <class F>
    void ForEachSystem(bool withChildren, F&& f);
    Color ColorAt(float t) const;
    float SizeAt(float t) const;

    float _duration = 5;
    float _simulationSpeed = 1;
    bool _looping = true;
    bool _prewarm = false;
    bool _playOnAwake = true;
    Vec2 _lifetime{1, 1};
    Vec2 _speed{5, 5};
    Vec2 _size{0.2f, 0.2f};
    Color _startColor{1, 1, 1, 1};
    // Keys spread evenly over a life; empty keeps the start colour and size.
    std::vector<Color> _colorOverLife;
    std::vector<float> _sizeOverLife;
    // Times the world's gravity.
    float _gravity = 0;
    float _rate = 10;
    std::vector<ParticleBurst> _bursts;
    int _maxParticles = 1000;
    ParticleShape _shape = ParticleShape::Cone;
    float _radius = 0.5f;
    float _angle = 25;
    Vec3 _boxSize{1};
    // Particles stay where they were born as the object moves, or move with it.
    bool _worldSpace = true;
    ParticleBlend _blend = ParticleBlend::Additive;
    std::string _texture;

    std::vector<Particle> _particles;
    Random _random;
    bool _playing = false;
    float _cycleTime = 0;
    float _rateDebt = 0;
    size_t _nextBurst = 0;
    std::unique_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
};

}  // namespace engine
