#pragma once

#include <string>
#include <vector>

namespace engine {

// The named sorting layers, in draw order (earlier layers are drawn first, i.e. behind later
// ones). "Default" always exists; the game registers its own list once at start-up (and again
// after ProcessState::ResetAll, which leaves only "Default").
class SortingLayer {
public:
    // Replaces the order. "Default" is put first when the list does not name it; duplicate names
    // keep their first position.
    static void SetLayers(const std::vector<std::string>& namesInDrawOrder);
    static const std::vector<std::string>& layers();
    static bool Exists(const std::string& name);
    // Draw-order value of a layer (its position in the list). An unknown name counts as
    // "Default"; it is logged once (a warning) per name.
    static int GetLayerValueFromName(const std::string& name);
};

}  // namespace engine
