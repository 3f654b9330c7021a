#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

class Canvas;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// The transform of a user-interface object: a rectangle placed relative to its parent's rectangle.
// Create such objects with GameObject::CreateWith<RectTransform>(name, parent).
//
// Placement (all in the parent's local space, whose origin is the parent's pivot):
// - the anchors (anchorMin, anchorMax, 0..1 of the parent rect) mark two points of the parent
//   rect; equal anchors make a point, different ones a stretched area;
// - the own size = the anchors' span + sizeDelta;
// - anchoredPosition is the pivot's offset from the anchor reference point (the anchors' span
//   interpolated by the pivot); offsetMin/offsetMax are the corners' offsets from the anchors
//   (insets of a stretched rectangle);
// - rect() is the rectangle in the own local space: its origin is the pivot.
// On screen-space canvases world units are screen pixels (origin bottom-left, y up).
//
// The Transform's localPosition always follows anchoredPosition: setting either one updates the
// other (a tween of localPosition or a SetPosition moves anchoredPosition with it). A change of
// a rectangle is pushed down to the child rectangles at once. After a re-parenting (Transform::
// SetParent) or a move of a plain Transform in between, the values are brought up to date by the
// next read of any rectangle value, or at the latest by the UI update at the start of the next
// frame. A root canvas takes a new screen size or scale factor in that update (or at once with
// Canvas::ForceUpdateCanvases / Canvas::SetScaleFactor).
//
// A plain Transform between rect transforms (an Instantiate root, for example) passes its
// parent's rectangle through: it counts as a stretched rectangle moved by its localPosition and
// scaled by its localScale.
class RectTransform : public Transform {
public:
    RectTransform() = default;
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Changing the pivot keeps anchoredPosition, so the rectangle moves around the new pivot.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    Vector2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Bounding box of the world corners (on a screen-space canvas: pixels on the screen).
    Rect GetScreenRect() const;
    // True when the screen point lies inside the rectangle (tested in the rectangle's own space,
    // so rotation and scale count).
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The screen point in the rectangle's local space (origin at the pivot).
    Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;

    // Sets the size along one axis keeping the anchors (sizeDelta absorbs the anchors' span).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors the rectangle to one edge of the parent, `inset` away from it, with the given size.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Brings this rectangle and everything under it up to date now.
    void ForceUpdateRectTransforms();
    // The same for every rectangle under any transform (rect or plain).
    static void UpdateHierarchy(Transform* root);
    // Sets what a layout group sets, as one change.
    void SetLayoutValues(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition);
    // The rectangle a transform offers its children, in its local space (see above for plain
    // transforms; a root plain transform offers an empty rectangle at its origin).
    static Rect ChildSpaceRect(const Transform* t);

private:
    friend class Canvas;
    // Brings localPosition and anchoredPosition in line, given the parent's rectangle.
    void SyncWith(const Rect& parentRect);
    // Up to date when the parent and its rectangle are what they were at the last sync (checked
    // up the chain by version stamps); then only an outside move of localPosition is taken in.
    bool Fresh() const;
    void Sync() const;
    void Changed();  // after a setter: this and, where their parent rectangle changed, the children
    Rect LocalRectFor(const Rect& parentRect) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // full: visit every rectangle below (taking in re-parenting); else stop where nothing changed.
    static void SyncChildren(Transform* node, const Rect& nodeRect, bool full);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_;
    Vector2 syncedLocal_;  // the localPosition last written by the sync: any other value was set from outside
    Rect parentRect_;      // the parent's rectangle at the last sync
    Rect localRect_;       // rect() at the last sync
    Transform* syncedParent_ = nullptr;
    const RectTransform* syncedParentRect_ = nullptr;  // the same when it is a rect transform
    unsigned parentVersion_ = 0;  // the parent's rectVersion_ at the last sync
    unsigned rectVersion_ = 0;    // bumped whenever localRect_ changes
    bool everSynced_ = false;
};

}  // namespace engine
