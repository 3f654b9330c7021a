/*
 * Dresses a spawned garment with its picture and shadow, turns it into the current target and
 * plays its end once found. SpawnItems calls Init on a new copy; SetNewRandomTarget later calls
 * InitAsTarget on the one to look for, and OnCorrect on it when the next one is due.
 */
#include "minigames/clothes_race/zerizez_aziduzira_item.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "world/visual/modify_polygon_collider_shape.h"

namespace game {

void ZerizezAziduziraItemTimerSingleItem::Init(ItemRecord record) {
    itemSO = std::move(record);
    engine::SpriteRenderer* picture = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    spriteRenderer = picture;
    if (!picture) return;
    picture->sortingOrder = 1;
    if (itemSO) picture->sprite = itemSO->sprite;

    // The picture is looked up before this child exists, so that search cannot return the shadow.
    // Order 0 against the picture's 1 keeps the shadow under neighbouring pictures as well as its
    // own.
    engine::GameObject* shadow = engine::GameObject::Create("Shadow", transform());
    shadow->layer = gameObject()->layer;
    auto* shadowRenderer = shadow->AddComponent<engine::SpriteRenderer>();
    shadowRenderer->sprite = picture->sprite;
    shadowRenderer->sortingLayerName = picture->sortingLayerName;
    shadowRenderer->color = engine::Color(0, 0, 0, 0.5f);
    shadowRenderer->sortingOrder = 0;
    shadow->transform()->SetPosition(picture->transform()->position() + engine::Vector3(0.05f, -0.05f, 0));
    shadow->transform()->SetRotation(picture->transform()->rotation());
    shadow->transform()->SetLocalScale(picture->transform()->localScale());
}

void ZerizezAziduziraItemTimerSingleItem::ItemPressed() { engine::Log::Info("Item pressed"); }

void ZerizezAziduziraItemTimerSingleItem::InitAsTarget() {
    auto* collider = gameObject()->AddComponent<engine::PolygonCollider2D>();
    auto* modify = gameObject()->AddComponent<ModifyPolygonColliderShape>();
    // The renderer, collider and tolerance have to be in place before the update call.
    modify->spriteRenderer = spriteRenderer;
    modify->polygonCollider2D = collider;
    modify->tolerance = 0.1f;
    modify->UpdatePolygonColliderTolerance();
    polygonCollider2D = collider;
    modifyPolygonColliderShape = modify;
    gameObject()->tag = kItemTag;
}

void ZerizezAziduziraItemTimerSingleItem::OnCorrect() {
    if (engine::SpriteRenderer* picture = spriteRenderer.Get()) picture->sortingOrder += 1;
    if (engine::PolygonCollider2D* collider = polygonCollider2D.Get()) collider->SetEnabled(false);
    // The item lives on for the 0.45 s of the tween; the handle covers its being destroyed
    // earlier, for instance together with the whole level.
    engine::Handle<engine::GameObject> self(gameObject());
    engine::Tweens::Scale(transform(), transform()->localScale() * 1.3f, 0.45f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self] {
            if (engine::GameObject* go = self.Get()) engine::Object::Destroy(go);
        });
}

}  // namespace game
