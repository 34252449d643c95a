#pragma once
// The primitive colliders: box, sphere and capsule.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    static void Describe(Fields<BoxCollider>& fields);
    // Whole edge lengths, before the object's scale.
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);

protected:
    ShapeDesc Shape() const override;

private:
    Vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
public:
    static void Describe(Fields<SphereCollider>& fields);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    ShapeDesc Shape() const override;

private:
    float _radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    static void Describe(Fields<CapsuleCollider>& fields);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Whole length, caps included.
    float Height() const { return _height; }
    void SetHeight(float height);
    // The long axis: 0 X, 1 Y, 2 Z.
    int Direction() const { return _direction; }
    void SetDirection(int axis);

protected:
    ShapeDesc Shape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
