#pragma once
// The test car with the AI car engine.

namespace cartest {

// The test car with the engine and its four wheel mounts, off until an AI driver sits in; the tyres stand on the
// ground at the springs' rest point.
inline const char* AiCarTemplate = R"({
  "base": "Game/Prefabs/Test/Car",
  "components": {"AiCarEngine": {
    "FrontLeftWheelCollider": "@AI Wheels/FL", "FrontRightWheelCollider": "@AI Wheels/FR",
    "RearLeftWheelCollider": "@AI Wheels/RL", "RearRightWheelCollider": "@AI Wheels/RR",
    "FrontLeftWheelTransform": "@Wheels/wheel FL", "FrontRightWheelTransform": "@Wheels/wheel FR",
    "RearLeftWheelTransform": "@Wheels/wheel RL", "RearRightWheelTransform": "@Wheels/wheel RR",
    "CenterOfMassAir": "@CenterOfMassAir"}},
  "children": [{"name": "AI Wheels", "children": [
    {"name": "FL", "position": [-0.75, -0.4, 1.25], "active": false, "components": {"WheelCollider": {}}},
    {"name": "FR", "position": [0.75, -0.4, 1.25], "active": false, "components": {"WheelCollider": {}}},
    {"name": "RL", "position": [-0.75, -0.4, -1.25], "active": false, "components": {"WheelCollider": {}}},
    {"name": "RR", "position": [0.75, -0.4, -1.25], "active": false, "components": {"WheelCollider": {}}}]}]
})";

}  // namespace cartest
