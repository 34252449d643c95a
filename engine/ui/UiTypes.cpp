/*
 * Fills the global type registry with the interface's enums, records and components, each under a
 * text name. One function does it in a single straight pass: enums first, then two records, then
 * the components, where a base goes in before the components that name it as their second type
 * argument. Nothing is kept here; the state lives in the registry that Types::Global() hands out,
 * so a lookup finds these names once the pass has run.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyHint.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Names are passed as string literals, so renaming a C++ type leaves its registered name as it was
// until the string is changed too.
void RegisterUiTypes() {
    Types& types = Types::Global();
    // Each pair ties a spelling to its enumerator explicitly, so reordering the enum in its header
    // does not change what a name means. A newly added enumerator has no name here until it gets a
    // pair of its own.
    types.RegisterEnum<CanvasMode>(
        "CanvasMode", {{"Overlay", CanvasMode::Overlay}, {"Camera", CanvasMode::Camera}, {"World", CanvasMode::World}});
    types.RegisterEnum<CanvasScaling>("CanvasScaling",
                                      {{"Constant", CanvasScaling::Constant}, {"Screen", CanvasScaling::Screen}});
    // Custom stands in the same list as the named theme colours, so it is one more value of this
    // enum and not a separate flag.
    types.RegisterEnum<ThemeColor>("ThemeColor", {{"Custom", ThemeColor::Custom},
                                                  {"Panel", ThemeColor::Panel},
                                                  {"Control", ThemeColor::Control},
                                                  {"Accent", ThemeColor::Accent},
                                                  {"Text", ThemeColor::Text},
                                                  {"MutedText", ThemeColor::MutedText}});
    types.RegisterEnum<ImageType>(
        "ImageType", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    types.RegisterEnum<FillMethod>(
        "FillMethod",
        {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial", FillMethod::Radial}});
    // Text splits its alignment into two enums, one per axis, while ChildAlignment below joins
    // both axes in one value: text at the lower right needs Right and Bottom, a child just
    // LowerRight.
    types.RegisterEnum<TextAlign>(
        "TextAlign", {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
    types.RegisterEnum<TextVerticalAlign>("TextVerticalAlign", {{"Top", TextVerticalAlign::Top},
                                                                {"Middle", TextVerticalAlign::Middle},
                                                                {"Bottom", TextVerticalAlign::Bottom}});
    types.RegisterEnum<TextOverflow>("TextOverflow",
                                     {{"Overflow", TextOverflow::Overflow}, {"Truncate", TextOverflow::Truncate}});
    // Three rows times three columns give nine names, with the row first in each; a spelling such
    // as "LeftUpper" matches none of them.
    types.RegisterEnum<ChildAlignment>("ChildAlignment", {{"UpperLeft", ChildAlignment::UpperLeft},
                                                          {"UpperCenter", ChildAlignment::UpperCenter},
                                                          {"UpperRight", ChildAlignment::UpperRight},
                                                          {"MiddleLeft", ChildAlignment::MiddleLeft},
                                                          {"MiddleCenter", ChildAlignment::MiddleCenter},
                                                          {"MiddleRight", ChildAlignment::MiddleRight},
                                                          {"LowerLeft", ChildAlignment::LowerLeft},
                                                          {"LowerCenter", ChildAlignment::LowerCenter},
                                                          {"LowerRight", ChildAlignment::LowerRight}});
    types.RegisterEnum<GridConstraint>("GridConstraint", {{"Flexible", GridConstraint::Flexible},
                                                          {"FixedColumns", GridConstraint::FixedColumns},
                                                          {"FixedRows", GridConstraint::FixedRows}});
    types.RegisterEnum<FitMode>("FitMode",
                                {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});
    types.RegisterEnum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                            {"RightToLeft", SliderDirection::RightToLeft},
                                                            {"BottomToTop", SliderDirection::BottomToTop},
                                                            {"TopToBottom", SliderDirection::TopToBottom}});
    types.RegisterEnum<ScrollMovement>("ScrollMovement", {{"Unrestricted", ScrollMovement::Unrestricted},
                                                          {"Elastic", ScrollMovement::Elastic},
                                                          {"Clamped", ScrollMovement::Clamped}});

    // Records are registered with a type and a name alone; they have no place in the component
    // chains that follow.
    types.RegisterRecord<Theme>("Theme");
    types.RegisterRecord<FontMaterial>("FontMaterial");
    types.RegisterComponent<RectTransform>("RectTransform");
    types.RegisterComponent<Canvas>("Canvas");
    types.RegisterComponent<CanvasGroup>("CanvasGroup");
    types.RegisterComponent<Mask>("Mask");
    // Graphic comes before Image and Text because both name it as their base; keep that order when
    // adding another graphic.
    types.RegisterComponent<Graphic>("Graphic");
    types.RegisterComponent<Image, Graphic>("Image");
    types.RegisterComponent<Text, Graphic>("Text");
    types.RegisterComponent<LayoutElement>("LayoutElement");
    // The layout groups form a chain: HorizontalLayoutGroup and VerticalLayoutGroup name
    // LinearLayoutGroup, which names LayoutGroup, while GridLayoutGroup names LayoutGroup
    // directly. The base given here has to be a real base in the class declarations, so change
    // both together.
    types.RegisterComponent<LayoutGroup>("LayoutGroup");
    types.RegisterComponent<LinearLayoutGroup, LayoutGroup>("LinearLayoutGroup");
    types.RegisterComponent<HorizontalLayoutGroup, LinearLayoutGroup>("HorizontalLayoutGroup");
    types.RegisterComponent<VerticalLayoutGroup, LinearLayoutGroup>("VerticalLayoutGroup");
    types.RegisterComponent<GridLayoutGroup, LayoutGroup>("GridLayoutGroup");
    types.RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
    // UiButton, Toggle, InputField and Slider name Selectable as their base. KeyHint, ToggleGroup
    // and ScrollRect, listed among them, name none.
    types.RegisterComponent<Selectable>("Selectable");
    types.RegisterComponent<UiButton, Selectable>("UiButton");
    types.RegisterComponent<Toggle, Selectable>("Toggle");
    types.RegisterComponent<InputField, Selectable>("InputField");
    types.RegisterComponent<KeyHint>("KeyHint");
    types.RegisterComponent<ToggleGroup>("ToggleGroup");
    types.RegisterComponent<Slider, Selectable>("Slider");
    types.RegisterComponent<ScrollRect>("ScrollRect");
}

}  // namespace engine
