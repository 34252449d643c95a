/*
 * Registers the settings of the layout components and reports changes to them. Nothing here places
 * a child: the components only hold values, and each MarkDirty passes its object to
 * MarkCanvasDirty.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/Canvas.h"

namespace engine {

void LayoutElement::Describe(Fields<LayoutElement>& fields) {
    fields.Add("_minSize", &LayoutElement::_minSize);
    fields.Add("_preferredSize", &LayoutElement::_preferredSize);
    fields.Add("_flexibleSize", &LayoutElement::_flexibleSize);
    fields.Add("_ignoreLayout", &LayoutElement::_ignoreLayout);
}

void LayoutElement::SetPreferredSize(Vec2 size) {
    // An unchanged size returns before MarkDirty, so setting the same value every frame does not
    // ask for a new layout.
    if (size == _preferredSize) return;
    _preferredSize = size;
    MarkDirty();
}

void LayoutElement::MarkDirty() const { MarkCanvasDirty(GetObject()); }

void LayoutGroup::Describe(Fields<LayoutGroup>& fields) {
    fields.Add("_padding", &LayoutGroup::_padding);
    fields.Add("_childAlignment", &LayoutGroup::_childAlignment);
}

void LayoutGroup::MarkDirty() const { MarkCanvasDirty(GetObject()); }

// Lists only the fields this class adds; the padding and alignment it inherits are registered by
// LayoutGroup::Describe.
void LinearLayoutGroup::Describe(Fields<LinearLayoutGroup>& fields) {
    fields.Add("_spacing", &LinearLayoutGroup::_spacing);
    fields.Add("_controlChildWidth", &LinearLayoutGroup::_controlChildWidth);
    fields.Add("_controlChildHeight", &LinearLayoutGroup::_controlChildHeight);
    fields.Add("_expandChildWidth", &LinearLayoutGroup::_expandChildWidth);
    fields.Add("_expandChildHeight", &LinearLayoutGroup::_expandChildHeight);
}

void GridLayoutGroup::Describe(Fields<GridLayoutGroup>& fields) {
    fields.Add("_cellSize", &GridLayoutGroup::_cellSize);
    fields.Add("_spacing", &GridLayoutGroup::_spacing);
    fields.Add("_constraint", &GridLayoutGroup::_constraint);
    fields.Add("_constraintCount", &GridLayoutGroup::_constraintCount);
}

void GridLayoutGroup::SetCellSize(Vec2 size) {
    // Both axes are compared, so going from 100 by 100 to 100 by 120 still marks the canvas.
    if (size == _cellSize) return;
    _cellSize = size;
    MarkDirty();
}

void ContentSizeFitter::Describe(Fields<ContentSizeFitter>& fields) {
    fields.Add("_horizontalFit", &ContentSizeFitter::_horizontalFit);
    fields.Add("_verticalFit", &ContentSizeFitter::_verticalFit);
}

void ContentSizeFitter::MarkDirty() const { MarkCanvasDirty(GetObject()); }

}  // namespace engine
