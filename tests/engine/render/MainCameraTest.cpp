// Which camera is the main one: an enabled camera on an object tagged "MainCamera" before any other, else the
// screen camera of lowest order; switched-off and destroyed cameras never, and none in a world without cameras.
#include <gtest/gtest.h>

#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

using namespace engine;

TEST(MainCamera, TheTaggedEnabledCameraElseTheLowestScreenCameraAndNoneWithoutOne) {
    World world;
    World other;
    EXPECT_EQ(Camera::Main(world), nullptr);
    Object& high = world.CreateObject("High");
    Camera& h = high.AddComponent<Camera>();
    h.SetOrder(5);
    Object& low = world.CreateObject("Low");
    Camera& l = low.AddComponent<Camera>();
    l.SetOrder(1);
    EXPECT_EQ(Camera::Main(world), &l);
    high.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), &h);
    high.SetActive(false);
    EXPECT_EQ(Camera::Main(world), &l);
    high.SetActive(true);
    EXPECT_EQ(Camera::Main(world), &h);
    h.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &l);
    // Another world's cameras are its own.
    EXPECT_EQ(Camera::Main(other), nullptr);
    world.DestroyImmediate(low);
    EXPECT_EQ(Camera::Main(world), nullptr);
    h.SetEnabled(true);
    EXPECT_EQ(Camera::Main(world), &h);
}
