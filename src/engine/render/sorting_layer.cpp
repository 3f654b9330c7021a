/*
 * Holds the ordered layer names in resettable process state and turns a name into its index, which
 * serves as the draw-order value.
 */
#include "engine/render/sorting_layer.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {

struct LayerState {
    std::vector<std::string> names{"Default"};
    std::set<std::string> reported;  // unknown names already logged
};

LayerState& S() {
    static ResettableState<LayerState> s;
    return s.Get();
}

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& namesInDrawOrder) {
    std::vector<std::string> names;
    // The list {"Back", "Front"} gives Default 0, Back 1, Front 2, while {"Back", "Default"}
    // leaves Back at 0 and Default at 1.
    if (IndexOf(namesInDrawOrder, "Default") < 0) names.push_back("Default");
    for (const auto& n : namesInDrawOrder)
        if (IndexOf(names, n) < 0) names.push_back(n);
    S().names = std::move(names);
}

const std::vector<std::string>& SortingLayer::layers() { return S().names; }

bool SortingLayer::Exists(const std::string& name) { return IndexOf(S().names, name) >= 0; }

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    auto& s = S();
    int index = IndexOf(s.names, name);
    if (index >= 0) return index;
    // insert succeeds only for a name not seen before. SetLayers leaves this set alone, so a new
    // list does not repeat old warnings.
    if (s.reported.insert(name).second)
        Log::Warning("SortingLayer: unknown sorting layer \"" + name + "\", drawing it in Default");
    // Searched for rather than taken as 0, since the list may place other layers before Default.
    return IndexOf(s.names, "Default");
}

}  // namespace engine
