#pragma once
// Small parts of the character effects and bodies: a spray that plays fast or slow along a curve and then
// freezes and goes, a system that removes its object once it has died out, start colours set in data, and a
// motion amplitude fed into a material. Three more hold data only.

#include <vector>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine
class LevelItemCharacter;
class LevelCharacterPart;

class MotionDetect : public engine::Component {
public:
    static void Describe(engine::Fields<MotionDetect>& f);
    void Start() override;
    void Update() override;
    float Amplitude() const { return amp; }

private:
    // The renderer whose own material gets the amplitude as "_Amp".
    engine::Ref<engine::MeshRenderer> targetMat;
    float sensitivity = 1;
    float decayRate = 0.2f;
    float maxAmplitude = 10;
    engine::Vec3 lastPos{0};
    engine::Quat lastRot{1, 0, 0, 0};
    float amp = 0;
};

class ParticlesAutoClean : public engine::Component {
public:
    static void Describe(engine::Fields<ParticlesAutoClean>& f);
    void Update() override;

private:
    engine::Ref<engine::ParticleSystem> SelfParticle;
    bool isPlayNow = true;
};

class ParticleRecolor : public engine::Component {
public:
    struct ParticleColorItem {
        static void Describe(engine::Fields<ParticleColorItem>& f);
        std::vector<engine::Ref<engine::ParticleSystem>> Particles;
        engine::Color Color{1, 1, 1, 1};
    };
    static void Describe(engine::Fields<ParticleRecolor>& f);
    void Start() override;

private:
    std::vector<ParticleColorItem> _particles;
};

class ReactiveParticleSystem : public engine::Component {
public:
    static void Describe(engine::Fields<ReactiveParticleSystem>& f);
    void Start() override;
    void Update() override;

private:
    bool Ignored(const engine::ParticleSystem* p) const;
    engine::Curve _curve;
    std::vector<engine::Ref<engine::ParticleSystem>> _ignoreParticles;
    float _power = 3;
    float _noPhysTime = 1;
    float _flyTime = 3;
    int _curveMaxParticles = 0;
    bool _inactive = false;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    float _flyTimer = 0;
    bool _destroyed = false;
    bool _removing = false;
};

class ParticleRecolorSystem : public engine::Component {
public:
    struct ParticleColor {
        static void Describe(engine::Fields<ParticleColor>& f);
        int Index = 0;
        engine::Color Color{1, 1, 1, 1};
    };
    static void Describe(engine::Fields<ParticleRecolorSystem>& f);

private:
    std::vector<ParticleColor> _colors;
};

class IncreaseParticleCountByTime : public engine::Component {
public:
    static void Describe(engine::Fields<IncreaseParticleCountByTime>& f);

private:
    float _maxtime = 1;
    float _counter = 0.2f;
};

class DamageTextureAmplifier : public engine::Component {
public:
    static void Describe(engine::Fields<DamageTextureAmplifier>& f);
    void Start() override;

private:
    float _minimumDamageVelocity = 2;
    engine::Ref<engine::Object> _target;
    float _size = 1;
    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<LevelCharacterPart> _characterPart;
    float force = 100;
    std::vector<engine::Ref<engine::Object>> _ignoreTransforms;
};
