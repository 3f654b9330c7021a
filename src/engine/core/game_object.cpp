/*
 * Builds scene objects, attaches their components, and answers questions about activity, hierarchy
 * and lookup. ObjectStore owns the objects, and each object owns its components, with the
 * transform always in the first slot. Parent and child links live only in the transforms, so the
 * hierarchy walks here go through them. Activity is computed by climbing the parents, not cached.
 */
#include "engine/core/game_object.h"

#include "engine/core/object_store.h"
#include "engine/core/scene_manager.h"

namespace engine {

GameObject::~GameObject() {
    // Components go in reverse order of creation; the transform (first) goes last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string n, Transform* parent) {
    return CreateInternal(std::move(n), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateInternal(std::string n, Transform* parent, std::unique_ptr<Transform> t) {
    std::unique_ptr<GameObject> go(new GameObject());
    go->name = std::move(n);
    go->sceneHandle_ = SceneManager::creationSceneHandle();
    // The store takes ownership here, so only the raw pointer is used afterwards. The transform is
    // linked to its object before SetParent is called on it.
    GameObject* raw = ObjectStore::Adopt(std::move(go));
    t->gameObject_ = raw;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // The token is taken while the component surely exists. After OnAttached, raw may dangle, so
    // the token alone is asked whether it survived; callers must expect null.
    auto token = raw->Token();
    ObjectStore::OnAttached(raw);
    return token->ptr ? raw : nullptr;  // Awake may have destroyed it
}

// Handle 0 means the persistent scene. For a scene that is not the active one, the result carries
// just the handle, with the other fields left at their defaults.
Scene GameObject::scene() const {
    if (sceneHandle_ == 0) return SceneManager::persistentScene();
    Scene active = SceneManager::GetActiveScene();
    if (active.handle == sceneHandle_) return active;
    Scene s;
    s.handle = sceneHandle_;
    return s;
}

void GameObject::MoveToScene(int handle) {
    sceneHandle_ = handle;
    for (GameObject* child : childObjects()) child->MoveToScene(handle);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Compares the effective state before and after, so switching a child under an inactive parent
    // stores the flag but notifies nobody.
    bool before = activeInHierarchy();
    activeSelf_ = value;
    bool after = activeInHierarchy();
    if (before != after) ObjectStore::OnActiveChanged(this, after);
}

std::vector<GameObject*> GameObject::childObjects() const {
    std::vector<GameObject*> out;
    out.reserve(transform_->children().size());
    for (Transform* t : transform_->children()) out.push_back(t->gameObject());
    return out;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

std::vector<GameObject*> GameObject::AllObjects() {
    std::vector<GameObject*> out;
    const auto& objs = ObjectStore::objects();
    out.reserve(objs.size());
    for (auto& go : objs)
        if (!go->destroying_) out.push_back(go.get());
    return out;
}

GameObject* GameObject::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    bool rooted = path.front() == '/';
    if (rooted) path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& go : ObjectStore::objects()) {
        if (go->destroying_ || !go->activeInHierarchy()) continue;
        // A plain name matches at any depth, while a leading slash limits it to roots.
        if (slash == std::string_view::npos) {
            if (go->name == first && (!rooted || !go->transform()->parent())) return go.get();
            continue;
        }
        // A path must start at a root even without the leading slash. "/A/B/C" looks for a root
        // "A" and hands "B/C" to its transform; if that fails, the loop goes on to other roots of
        // the same name.
        if (go->name != first || go->transform()->parent()) continue;
        Transform* t = go->transform()->Find(path.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (auto& go : ObjectStore::objects())
        if (!go->destroying_ && go->activeInHierarchy() && go->tag == t) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (auto& go : ObjectStore::objects())
        if (!go->destroying_ && go->activeInHierarchy() && go->tag == t) out.push_back(go.get());
    return out;
}

}  // namespace engine
