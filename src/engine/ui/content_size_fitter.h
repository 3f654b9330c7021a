#pragma once

#include "engine/core/component.h"

namespace engine {

// Sizes its own rectangle to its content (LayoutUtility sizes: a layout group's total, a text's
// preferred size), keeping the anchors, in LateUpdate and in LayoutRebuilder rebuilds.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
    void LateUpdate() override;
};

}  // namespace engine
