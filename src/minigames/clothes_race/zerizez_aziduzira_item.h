#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
struct Sprite;
class SpriteRenderer;
class PolygonCollider2D;
}  // namespace engine

namespace game {

class ModifyPolygonColliderShape;

// One kind of garment: its picture (whose physics shape is the garment's outline) and how spawned
// copies vary.
struct ZerizezAziduziraItemSO {
    std::string name;
    std::shared_ptr<engine::Sprite> sprite;
    engine::Vector2 sizeRange{1, 1};
    float maxRotationAmount = 0;
};
using ItemRecord = std::shared_ptr<const ZerizezAziduziraItemSO>;

class IZerizezAziduziraItem {
public:
    virtual ~IZerizezAziduziraItem() = default;
    virtual void Init(ItemRecord itemSO) = 0;
    virtual void ItemPressed() = 0;
    virtual bool IsPressedItemCorrect() = 0;
    virtual void CorrectItemPressed() = 0;
    virtual void IncorrectItemPressed() = 0;
};

// A garment lying on the play field. Only the current target carries a collider (and the tag the
// tap picking looks for), so every other tap is a miss.
class ZerizezAziduziraItemTimerSingleItem : public engine::Component, public IZerizezAziduziraItem {
public:
    static constexpr const char* kItemTag = "Item";

    ItemRecord itemSO;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::PolygonCollider2D> polygonCollider2D;
    engine::Handle<ModifyPolygonColliderShape> modifyPolygonColliderShape;

    // The first child sprite renderer is the picture; a darker copy under it is its shadow.
    void Init(ItemRecord itemSO) override;
    void ItemPressed() override;
    bool IsPressedItemCorrect() override { return true; }
    void CorrectItemPressed() override {}
    void IncorrectItemPressed() override {}

    // Makes this item tappable: a collider fitted to the picture's outline, tagged "Item".
    void InitAsTarget();
    // Found: drawn over its neighbours, untappable, grows and is destroyed.
    void OnCorrect();
};

}  // namespace game
