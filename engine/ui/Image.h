#pragma once
// A picture or a plain shape filling its rectangle: whole, sliced into nine so that corners keep their size, or
// filled part way for bars and timers. Without a picture it is a flat rectangle with rounded corners.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image final : public Graphic {
public:
    static void Describe(Fields<Image>& fields);

    // A resource path of a PNG in the content folder; empty draws the shape alone.
    const std::string& Picture() const { return _picture; }
    void SetPicture(std::string path);
    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    // 0 to 1.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    FillMethod Fill() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    // Canvas units; negative takes the theme's radius for a themed image and none otherwise.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius);

    void Populate(const UiBuildContext& context, const UiRect& rect) override;
    Vec2 PreferredSize(UiResources& resources, const Theme& theme, float width) override;

private:
    void PopulateSliced(const UiBuildContext& context, const UiRect& rect, Vec2 pictureSize, Color color);
    void PopulateFilled(const UiBuildContext& context, const UiRect& rect, Vec4 shape, bool textured, Color color);

    std::string _picture;
    ImageType _type = ImageType::Simple;
    // Pixels of the picture kept whole at each side when sliced: left, bottom, right, top.
    Vec4 _border{0};
    float _fillAmount = 1;
    FillMethod _fillMethod = FillMethod::Horizontal;
    // Horizontal and vertical fills grow from the left or bottom, or from the other side; radial fills turn
    // clockwise from the top, or the other way.
    bool _fillReversed = false;
    float _cornerRadius = -1;
};

}  // namespace engine
