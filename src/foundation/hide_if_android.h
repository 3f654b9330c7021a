#pragma once

#include "engine/core/component.h"

namespace Kelvanto {

// Hides its object when created (this build runs as the Android edition).
class HideIfAndroid : public engine::Component {
public:
    void Awake() override;
};

// Shows its object when created (it is meant to be hidden on iOS only).
class HideIfIOS : public engine::Component {
public:
    void Awake() override;
};

}  // namespace Kelvanto
