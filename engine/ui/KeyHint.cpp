/*
 * Adds the key to the text of the object's own Text on Awake: "Open" with key "E" becomes "Open
 * [E]"; an empty key adds nothing.
 */
#include "engine/ui/KeyHint.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

namespace engine {

void KeyHint::Describe(Fields<KeyHint>& fields) { fields.Add("_key", &KeyHint::_key); }

void KeyHint::Awake() {
    if (_key.empty() || GetWorld().Platform().IsPhone()) return;
    if (auto* text = GetObject().GetComponent<Text>()) text->SetText(text->GetText() + "  [" + _key + "]");
}

}  // namespace engine
