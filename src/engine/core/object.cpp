/*
 * Gives each object an id and a shared token pointing back at it, and clears that token on
 * destruction.
 */
#include "engine/core/object.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"

namespace engine {

Object::Object() : token_(std::make_shared<detail::ObjectToken>()), instanceId_(ObjectStore::nextInstanceId()) {
    token_->ptr = this;
}

Object::~Object() { token_->ptr = nullptr; }

void Object::Destroy(Object* object, float delay) { ObjectStore::DestroyLater(object, delay); }

void Object::DestroyImmediate(Object* object) { ObjectStore::DestroyNow(object); }

void Object::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // DestroyScene removes whole subtrees from their roots, so moving only the child would not
    // save it.
    Transform* root = object->transform()->root();
    root->gameObject()->MoveToScene(0);
}

}  // namespace engine
