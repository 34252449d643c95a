#pragma once
// The kinds of car parts and of the slots that take them. Values are stored in scenes and templates, so they keep
// their numbers; two pairs share a value and therefore light up each other's slots.

#include <cstdint>

namespace Reconstruction {

enum class DetailType : int32_t {
    None = 0,
    Wheel = 1,
    Engine = 2,
    Kapot = 3,
    BamperFront = 4,
    BamperBack = 5,
    DoorRight = 6,
    DoorLeft = 7,
    Vihlopnaya = 8,
    SeatsBack = 9,
    SeatFront = 10,
    Podkapotka = 12,
    Spoiler = 13,
    Intake = 13,
    LightRight = 14,
    LightLeft = 25,
    AirFilterRight = 15,
    AirFilterLeft = 16,
    Bahazh = 17,
    KriloLeft = 18,
    KriloRight = 19,
    Rudder = 20,
    PorogLeft = 21,
    PorogRight = 22,
    GubaFront = 23,
    GubaBack = 24,
    FenderBackLeft = 25,
    FenderBackRight = 26,
    FenderFrontLeft = 27,
    FenderFrontRight = 28,
    ChristmasTree = 29,
};

}  // namespace Reconstruction
