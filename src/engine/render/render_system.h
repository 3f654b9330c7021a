#pragma once

namespace engine {

// The render module's work in each frame's Render phase (after LateUpdate, before the
// OnPostRender hooks):
//   1. every active, enabled ParticleSystem advances by the frame time;
//   2. every enabled camera with a target texture renders into it (by depth, then enable order);
//   3. the visibility pass: each renderer is tested against every enabled camera (culling mask
//      and view rectangle); OnBecameVisible / OnBecameInvisible go to the enabled components of
//      its object when the answer changed (see Renderer).
// The system registers itself with the frame loop the first time a camera, renderer or particle
// system is made or enabled after a reset.
class RenderSystem {
public:
    static void EnsureRegistered();
    // One pass of the three steps (what the frame loop runs).
    static void RunFrame();
    static void UpdateVisibility();
};

}  // namespace engine
