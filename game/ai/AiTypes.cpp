#include "game/ai/AiTypes.h"

#include "engine/core/Types.h"
#include "game/ai/CharacterAi.h"

void RegisterAiTypes() {
    auto& types = engine::Types::Global();
    types.RegisterComponent<CharacterAi>("CharacterAi");
}
