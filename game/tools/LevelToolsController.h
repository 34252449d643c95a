#pragma once
// The tool vocabulary that items store: their tags and the actions they refuse. The tools themselves come with the
// sandbox-tools subsystem.

class LevelToolsController {
public:
    enum class ItemTags { Static = 0, Singleton = 1, CanNotBeSpawn = 2, CanNotBeDeleted = 3 };
    enum class ActionType { All = 0, Resize, Rotate, Remove, Destroy, GravityEnable, CollisionEnable, Freeze };
};
