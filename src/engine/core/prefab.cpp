#include "engine/core/prefab.h"

#include "engine/core/log.h"
#include "engine/core/object_store.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    if (!prefab) {
        Log::Error("Instantiate: the template '" + prefab.name + "' is empty.");
        return nullptr;
    }
    Handle<GameObject> root;
    {
        ConstructionScope batch;
        root = GameObject::Create(prefab.name + "(Clone)");
        if (parent) root->transform()->SetParent(parent, worldPositionStays);
        try {
            prefab.build(*root);
        } catch (const std::exception& e) {
            Log::Error("Instantiate: building '" + prefab.name + "' failed: " + e.what());
        }
    }
    return root.Get();
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!prefab) return Instantiate(prefab, parent);
    Handle<GameObject> root;
    {
        ConstructionScope batch;
        root = GameObject::Create(prefab.name + "(Clone)");
        if (parent) root->transform()->SetParent(parent, false);
        try {
            prefab.build(*root);
        } catch (const std::exception& e) {
            Log::Error("Instantiate: building '" + prefab.name + "' failed: " + e.what());
        }
        if (root) {
            root->transform()->SetPosition(position);
            root->transform()->SetRotation(rotation);
        }
    }
    return root.Get();
}

}  // namespace engine
