#pragma once
// Names one scene object across launches, so that a save record finds its object again.

#include <string>

#include "engine/scene/Component.h"

class UniqueID : public engine::Component {
public:
    static void Describe(engine::Fields<UniqueID>& f);

    const std::string& ID() const { return id; }
    void SetID(std::string value) { id = std::move(value); }
    // A new random id in the 36-character text form.
    void GenerateID();
    void Start() override;

    std::string id;
};

// A marker with no behaviour.
class UniqueIDChecker : public engine::Component {};
