#pragma once
// Layout: rows, columns and grids that place their children, the sizes elements ask for, and an element that
// takes the size of its content (a scroll view's list).

#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// Where children sit in spare room: rows top, middle, bottom; columns left, centre, right.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Overrides the sizes an element asks of a layout group. Negative values leave the element's own.
class LayoutElement final : public Component {
public:
    static void Describe(Fields<LayoutElement>& fields);
    Vec2 MinSize() const { return _minSize; }
    Vec2 PreferredSize() const { return _preferredSize; }
    // Shares of the room left over once everyone has their preferred size.
    Vec2 FlexibleSize() const { return _flexibleSize; }
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetPreferredSize(Vec2 size);

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

private:
    void MarkDirty() const;
    Vec2 _minSize{-1};
    Vec2 _preferredSize{-1};
    Vec2 _flexibleSize{-1};
    bool _ignoreLayout = false;
};

class LayoutGroup : public Component {
public:
    static void Describe(Fields<LayoutGroup>& fields);

    // Left, right, top, bottom, in canvas units.
    Vec4 Padding() const { return _padding; }
    ChildAlignment Alignment() const { return _childAlignment; }
    void SetAlignment(ChildAlignment alignment) {
        _childAlignment = alignment;
        MarkDirty();
    }

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

protected:
    void MarkDirty() const;
    Vec4 _padding{0};
    ChildAlignment _childAlignment = ChildAlignment::UpperLeft;
};

// A row (horizontal) or a column (vertical) of children.
class LinearLayoutGroup : public LayoutGroup {
public:
    static void Describe(Fields<LinearLayoutGroup>& fields);
    virtual bool Vertical() const = 0;
    float Spacing() const { return _spacing; }
    // The group sets its children's sizes (to what they ask, plus their share of spare room) on each axis.
    bool ControlWidth() const { return _controlChildWidth; }
    bool ControlHeight() const { return _controlChildHeight; }
    // Children without a flexible size of their own take a share of spare room on that axis.
    bool ExpandWidth() const { return _expandChildWidth; }
    bool ExpandHeight() const { return _expandChildHeight; }
    void SetSpacing(float spacing) {
        _spacing = spacing;
        MarkDirty();
    }
    void SetControlChildSize(bool width, bool height) {
        _controlChildWidth = width;
        _controlChildHeight = height;
        MarkDirty();
    }
    void SetExpandChildSize(bool width, bool height) {
        _expandChildWidth = width;
        _expandChildHeight = height;
        MarkDirty();
    }

protected:
    float _spacing = 0;
    bool _controlChildWidth = false;
    bool _controlChildHeight = false;
    bool _expandChildWidth = false;
    bool _expandChildHeight = false;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    bool Vertical() const override { return false; }
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    bool Vertical() const override { return true; }
};

enum class GridConstraint { Flexible, FixedColumns, FixedRows };

// Cells of one size, filled left to right and top to bottom.
class GridLayoutGroup final : public LayoutGroup {
public:
    static void Describe(Fields<GridLayoutGroup>& fields);
    Vec2 CellSize() const { return _cellSize; }
    Vec2 Spacing() const { return _spacing; }
    GridConstraint Constraint() const { return _constraint; }
    int ConstraintCount() const { return _constraintCount; }
    void SetCellSize(Vec2 size);

private:
    Vec2 _cellSize{100, 100};
    Vec2 _spacing{0};
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its own element to what its content asks for, on each axis.
class ContentSizeFitter final : public Component {
public:
    static void Describe(Fields<ContentSizeFitter>& fields);
    FitMode Horizontal() const { return _horizontalFit; }
    FitMode Vertical() const { return _verticalFit; }
    void SetFit(FitMode horizontal, FitMode vertical) {
        _horizontalFit = horizontal;
        _verticalFit = vertical;
        MarkDirty();
    }

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

private:
    void MarkDirty() const;
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
