#include "engine/core/prefab.h"

#include "engine/core/log.h"
#include "engine/core/object_store.h"

namespace engine {
namespace {
// Builds a copy of the template as one construction batch: the root is parented first (so the
// builder sees its place in the hierarchy) and `place` poses it before the batch ends (so Awake
// sees the final pose).
template <class Place>
GameObject* Build(const Prefab& prefab, Transform* parent, bool worldPositionStays, Place place) {
    if (!prefab) {
        Log::Error("Instantiate: the template '" + prefab.name + "' is empty.");
        return nullptr;
    }
    Handle<GameObject> root;
    {
        ConstructionScope batch;
        std::string cloneName = prefab.name + "(Clone)";
        root = prefab.createRoot ? prefab.createRoot(cloneName, nullptr) : GameObject::Create(cloneName);
        if (parent) root->transform()->SetParent(parent, worldPositionStays);
        try {
            prefab.build(*root);
        } catch (const std::exception& e) {
            Log::Error("Instantiate: building '" + prefab.name + "' failed: " + e.what());
        }
        if (root) place(*root);
    }
    return root.Get();
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    return Build(prefab, parent, worldPositionStays, [](GameObject&) {});
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return Build(prefab, parent, false, [&](GameObject& go) {
        go.transform()->SetPosition(position);
        go.transform()->SetRotation(rotation);
    });
}

}  // namespace engine
