#pragma once

namespace game {

// The colouring book's stamp sprites, with real pixels made in code (no art ships with the game):
// "Coloring/BrushCircle" (a disc with a soft rim), "Coloring/BrushRect" (a bar whose left edge is
// its pivot, to bridge two discs), "Coloring/Sparkle" and "Coloring/SparkleDot", "Coloring/Glow"
// (a radial falloff), "Coloring/GlitterTile", and the holographic gradients "Coloring/HoloCircle"
// and "Coloring/HoloRect". Registered once per process state.
class ColoringSprites {
public:
    static void Ensure();
};

}  // namespace game
