#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_mask.h"

namespace testsupport {
namespace {

enum class Kind { Other, Renderer, Group, Mask };

// By the component's dynamic type, found once per type: a cast of every component every frame
// would slow the scene tests noticeably.
Kind KindOf(const engine::Component& c) {
    static std::unordered_map<std::type_index, Kind> kinds;
    auto [it, added] = kinds.try_emplace(typeid(c), Kind::Other);
    if (added) {
        if (dynamic_cast<const engine::Renderer*>(&c))
            it->second = Kind::Renderer;
        else if (dynamic_cast<const engine::SortingGroup*>(&c))
            it->second = Kind::Group;
        else if (dynamic_cast<const engine::SpriteMask*>(&c))
            it->second = Kind::Mask;
    }
    return it->second;
}

// What a frame's drawing asks of every layer name (unknown names are logged once by the engine).
void ReadSortingLayers() {
    using engine::SortingLayer;
    for (engine::Component* c : engine::ObjectStore::components()) {
        if (!c || c->IsPendingDestroy()) continue;
        switch (KindOf(*c)) {
            case Kind::Renderer:
                (void)dynamic_cast<engine::Renderer*>(c)->sortingLayerValue();
                break;
            case Kind::Group:
                SortingLayer::GetLayerValueFromName(dynamic_cast<engine::SortingGroup*>(c)->sortingLayerName);
                break;
            case Kind::Mask: {
                auto* m = dynamic_cast<engine::SpriteMask*>(c);
                SortingLayer::GetLayerValueFromName(m->frontSortingLayerName);
                SortingLayer::GetLayerValueFromName(m->backSortingLayerName);
                break;
            }
            case Kind::Other:
                break;
        }
    }
}

}  // namespace

void SceneTest::SetUp() {
    EngineTest::SetUp();  // a fresh process state: no listener or frame system of ours is left
    engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Warning || level == engine::LogLevel::Error)
            problems_.push_back(std::string("[") + engine::LogLevelName(level) + "] " + text);
    });
    engine::FrameLoop::AddSystem(engine::FramePhase::Render, ReadSortingLayers);
}

void SceneTest::TearDown() {
    for (const std::string& line : problems_) {
        bool expected = false;
        for (const std::string& fragment : allowed_) expected = expected || line.find(fragment) != std::string::npos;
        if (!expected) ADD_FAILURE() << "unexpected log line: " << line;
    }
    EngineTest::TearDown();
}

void SceneTest::AllowLog(const std::string& fragment) { allowed_.push_back(fragment); }

}  // namespace testsupport
