/*
 * Adds to the base protocol what single-seat pieces need: a doll body that does not collide while
 * seated, and a play that starts as soon as seating ends. The other helpers tag scene objects and
 * keep a piece's own skeleton in step with the doll's.
 */
#include "world/furniture/single_seat_furniture.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/sphere_collider.h"
#include "world/doll_behaviour.h"

namespace game {

void SingleSeatFurniture::BeginEquip(engine::GameObject* obj) {
    ToyBase::BeginEquip(obj);
    if (DollBehaviour* doll = Doll())
        if (engine::SphereCollider* c = doll->sphereCollider.Get()) c->SetEnabled(false);
}

void SingleSeatFurniture::EndEquip() {
    ToyBase::EndEquip();
    // Comes last, so the play starts with the doll's movement track already reset and the state at
    // Equipped.
    BeginToyAnimation();
}

void SingleSeatFurniture::SetTag(engine::GameObject* go, const char* tag) {
    if (go) go->tag = tag;
}

void SingleSeatFurniture::SetTag(engine::Component* c, const char* tag) {
    if (c) c->gameObject()->tag = tag;
}

void SingleSeatFurniture::MoveToDollEventTime(const std::string& eventName, engine::TrackEntry* entry,
                                              engine::SkeletonAnimation* skeleton) {
    // The time comes from the doll's collected events, so those must be gathered first. A doll
    // event at 1.2 s puts the piece's track at 1.2 s too.
    const engine::SkeletonEvent* e = GetEvent(eventName);
    if (!e) {
        engine::Log::Error("Event " + eventName + " not found!");
        return;
    }
    if (!entry) return;
    entry->SetTrackTime(e->time);
    engine::Skeleton* s = skeleton ? skeleton->skeleton() : nullptr;
    engine::AnimationState* st = skeleton ? skeleton->state() : nullptr;
    if (!s || !st) return;
    // Zero-length updates followed by Apply show the new pose without advancing time.
    s->Update(0);
    st->Update(0);
    st->Apply(*s);
}

engine::TrackEntryPtr SingleSeatFurniture::PlayOwn(engine::SkeletonAnimation* skeleton, const std::string& name,
                                                   bool loop) {
    if (!skeleton) return nullptr;
    skeleton->Initialize();
    engine::AnimationState* st = skeleton->state();
    return st ? st->SetAnimation(0, name, loop) : nullptr;
}

}  // namespace game
