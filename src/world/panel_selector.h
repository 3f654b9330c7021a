#pragma once

#include "engine/core/component.h"

namespace game {

// An empty marker component that scenes put on selectable panels.
class PanelSelector : public engine::Component {};

}  // namespace game
