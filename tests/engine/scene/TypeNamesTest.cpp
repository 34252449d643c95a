// Content finds component and record types by name, so a name must lead to one type only.
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/scene/Component.h"

using namespace engine;

namespace {

class Stick : public Component {};
class OtherStick : public Component {};
class Pad : public Component {};
class TouchPad : public Pad {};
struct Settings {
    int value = 0;
};
struct OtherSettings {
    int value = 0;
};

TEST(TypeNames, ANameTakenByAnotherTypeIsRefusedAndKeepsItsFirstType) {
    Types types;
    const TypeInfo& first = types.RegisterComponent<Stick>("Joystick");
    EXPECT_THROW(types.RegisterComponent<OtherStick>("Joystick"), std::logic_error);
    EXPECT_EQ(types.Find("Joystick"), &first);
    // The same type again is the same registration.
    EXPECT_EQ(&types.RegisterComponent<Stick>("Joystick"), &first);

    types.RegisterRecord<Settings>("Settings");
    EXPECT_THROW(types.RegisterRecord<OtherSettings>("Settings"), std::logic_error);
    EXPECT_EQ(types.Find("Settings"), types.Of<Settings>());
}

TEST(TypeNames, ABaseRegisteredWithoutANameIsFoundByTheNameItGetsLater) {
    Types types;
    types.RegisterComponent<TouchPad, Pad>("TouchPad");
    EXPECT_EQ(types.Find("Pad"), nullptr);
    const TypeInfo& pad = types.RegisterComponent<Pad>("Pad");
    EXPECT_EQ(types.Find("Pad"), &pad);
    EXPECT_TRUE(types.Find("TouchPad")->IsA(pad));
}

}  // namespace
