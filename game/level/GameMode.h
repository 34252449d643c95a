#pragma once
// The two modes of a map: the free edit camera with its tools, and first-person play.

enum class GameModeE { Edit = 0, Play = 1 };
