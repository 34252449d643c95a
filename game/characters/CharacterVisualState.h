#pragma once
// A character's detail level: None before the first switch, the cheap Light body, or the full Heavy one.

enum class CharacterVisualState { None = 0, Light = 1, Heavy = 2 };
