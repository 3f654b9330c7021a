#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

// A one-line or multi-line label standing in the world (a countdown over an object, say), drawn
// by the cameras in the sorting order of renderers, centred on its transform's position. With
// richText the tags of Text (<b>, <color=...>, <mspace=...> ...) are kept in `text` and left out
// of what is drawn. The window draws it with the UI font, characterSize world units per line at
// scale 1 (the transform's y scale multiplies it), with a dark shadow; the CPU render of
// Camera::Render leaves it out.
class WorldText : public Renderer {
public:
    std::string text;
    float characterSize = 0.4f;
    Color color = Color::White();
    bool richText = true;

    // The text without its tags (the plain text when richText is off).
    std::string visibleText() const;
    // A box around the text measured like Text (0.55 of the size per character).
    Bounds bounds() const override;
    bool HasContent() const override { return !text.empty(); }
};

}  // namespace engine
