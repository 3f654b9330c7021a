#include "engine/render/renderer.h"

#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layer.h"

namespace engine {

// The constructor (not OnEnable) makes sure the render system runs, so subclasses can override
// every hook freely.
Renderer::Renderer() { RenderSystem::EnsureRegistered(); }

Renderer::~Renderer() = default;

int Renderer::sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

Bounds Renderer::bounds() const {
    Transform* t = transform();
    return {t ? t->position() : Vector3::Zero(), Vector3::Zero()};
}

bool Renderer::isVisible() const { return visible_ && isActiveAndEnabled(); }

}  // namespace engine
