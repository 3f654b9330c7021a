/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * the parent_ links on each call, with nothing cached. World setters convert into the parent's
 * space first. SetParent changes parent_ and the children_ lists together and lets the object's
 * scene and active state follow; the sibling methods reorder the same list.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"

namespace engine {

Transform::~Transform() = default;

// Applies scale, then rotation, then offset, from this transform outward. Without rotation, a
// transform of scale 2 at x 5, under an unscaled parent at x 10, takes x 1 to 7 and then 17.
Vector3 Transform::TransformPoint(Vector3 p) const {
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
    return p;
}

// An axis scaled to 0 cannot be undone; it yields 0 instead of infinity or NaN.
static Vector3 SafeDivide(Vector3 v, Vector3 s) {
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // The outermost parent is undone first, the reverse of TransformPoint: 17 becomes 7 in the
    // parent's space, then 1 here.
    if (parent_) p = parent_->InverseTransformPoint(p);
    return SafeDivide(localRotation_.Inverse() * (p - localPosition_), localScale_);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies per axis and ignores rotation, so it is approximate when a rotated transform sits
    // below an unevenly scaled one.
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
    return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent. A
    // cycle would make the walks along parent_ endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Transform::SetParent: '" + name() + "' cannot be parented under its own descendant.");
        return;
    }
    // World values must be read while the old parent is still linked.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    if (parent_) {
        auto& kids = parent_->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
    }
    bool wasActive = gameObject()->activeInHierarchy();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        gameObject()->MoveToScene(newParent->gameObject()->sceneHandle());
    }
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        localScale_ = SafeDivide(scale, ps);
    }
    bool nowActive = gameObject()->activeInHierarchy();
    if (wasActive != nowActive) ObjectStore::OnActiveChanged(gameObject(), nowActive);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first child with a matching name at each level and does not go back: with two children
// named a, the path a/b looks just in the first. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& kids = parent_->children_;
    return static_cast<int>(std::find(kids.begin(), kids.end(), this) - kids.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& kids = parent_->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
    // This transform is already removed, so size counts its siblings: in A, B, C, moving A to 3
    // clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(kids.size()));
    kids.insert(kids.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // A copy, because SetParent erases from children_ while the loop runs.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
