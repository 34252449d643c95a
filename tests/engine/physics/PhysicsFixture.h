/*
 * Gives physics tests a world to build in and a record to check. A test makes objects with the
 * builders, adds a ContactLog where it wants to listen, and runs frames; the hooks append entries
 * in the order they arrive, and the test then reads them by hook name. Collision hooks share one
 * path that copies the contact's numbers, while trigger hooks store only names.
 */
#pragma once
// A scene world with the physics types registered, a component that records contact hooks, and builders.

#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "tests/engine/scene/SceneFixture.h"

namespace enginetest {

// Notes every contact and trigger hook it hears, with what came with it.
class ContactLog : public engine::Component {
public:
    // For trigger hooks the fields after the names keep their zero defaults.
    struct Entry {
        std::string hook;
        std::string other;
        int points = 0;
        engine::Vec3 normal{0.0f};
        engine::Vec3 impulse{0.0f};
        float relativeSpeed = 0.0f;
    };
    void OnCollisionEnter(const engine::Collision& c) override { Note("enter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Note("exit", c); }
    void OnTriggerEnter(engine::Collider& c) override { entries.push_back({"trigger-enter", c.GetObject().Name()}); }
    void OnTriggerStay(engine::Collider& c) override { entries.push_back({"trigger-stay", c.GetObject().Name()}); }
    void OnTriggerExit(engine::Collider& c) override { entries.push_back({"trigger-exit", c.GetObject().Name()}); }

    int Count(const std::string& hook) const {
        int n = 0;
        for (const Entry& e : entries) n += e.hook == hook;
        return n;
    }
    // Returns null if the hook was never heard. The pointer leads into the vector, so a later
    // entry may reallocate it and leave the pointer dangling: read it before running more steps.
    const Entry* First(const std::string& hook) const {
        for (const Entry& e : entries)
            if (e.hook == hook) return &e;
        return nullptr;
    }
    std::vector<Entry> entries;

private:
    void Note(const char* hook, const engine::Collision& c) {
        Entry e{hook, c.gameObject ? c.gameObject->Name() : std::string("?")};
        e.points = c.ContactCount();
        // Without a contact point there is no index 0 to read, so the normal stays zero.
        if (e.points > 0) e.normal = c.GetContact(0).normal;
        e.impulse = c.impulse;
        e.relativeSpeed = glm::length(c.relativeVelocity);
        entries.push_back(e);
    }
};

class PhysicsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::Types::Global().RegisterComponent<ContactLog>("ContactLog");
    }
    engine::PhysicsSystem& Physics() { return engine::PhysicsSystem::Of(*world); }

    // A box; mass 0 makes it static.
    engine::Object& Box(const std::string& name, engine::Vec3 position, engine::Vec3 size, float mass = 0.0f) {
        engine::Object& o = world->CreateObject(name);
        o.SetPosition(position);
        // Without mass the object gets a collider and no Rigidbody. Box at y -0.5 with height 1
        // has its top at 0.
        if (mass > 0.0f) o.AddComponent<engine::Rigidbody>().SetMass(mass);
        o.AddComponent<engine::BoxCollider>().SetSize(size);
        return o;
    }
    engine::Object& Ball(const std::string& name, engine::Vec3 position, float radius, float mass = 1.0f) {
        engine::Object& o = world->CreateObject(name);
        o.SetPosition(position);
        // Unlike a box, a ball gets a Rigidbody whatever its mass.
        o.AddComponent<engine::Rigidbody>().SetMass(mass);
        o.AddComponent<engine::SphereCollider>().SetRadius(radius);
        return o;
    }
    // Frames of one physics step each.
    void Steps(int n) { Frames(n, world->Time().FixedDeltaTime()); }
};

}  // namespace enginetest
