#pragma once
// The key that works a control, shown after its label where there are keys: on a phone the label stays bare.

#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Component.h"

namespace engine {

class KeyHint final : public Component {
public:
    static void Describe(Fields<KeyHint>& fields);

    void Awake() override;

private:
    std::string _key;
};

}  // namespace engine
