#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Texture2D;
class Transform;
}  // namespace engine

namespace game {

class ColoringPart;

// The colouring book's pictures, data of ours: assets/coloring/pictures.json lists each picture's
// name ("Coloring_..."), camera size, lock flag, drawing-area size in pixels and its regions as
// polygons in those pixels (origin bottom-left). The first region is the drawing area (the paper
// behind the others). Loading checks everything: a picture with a bad size, a region with fewer
// than three points or a point that is not a finite number inside the area gets an error line and
// is left out.
//
// Create builds a picture object the way the book expects it: the root carries PictureDrawArea;
// child 2 ("Parts") holds one object per region with a ColoringPart, a polygon collider of its
// outline, and a child quad (RegionRenderer). Shapes are rasterised once per process, each at its
// polygon's bounding-box size.
struct ColoringPictureData {
    struct Region {
        std::string name;
        std::vector<engine::Vector2> points;  // pixels of the picture
    };
    std::string name;
    float camSize = 7;
    bool locked = false;
    int width = 0, height = 0;
    std::vector<Region> regions;
};

class ColoringPictures {
public:
    static constexpr int kMaxSize = 4096;
    static constexpr float kOutlinePixels = 4;

    static const std::vector<ColoringPictureData>& All();
    static const ColoringPictureData* Find(const std::string& name);
    // Reads pictures from JSON text (the asset's format); bad entries logged and left out.
    static std::vector<ColoringPictureData> Parse(const std::string& jsonText);

    // The shape of a polygon over the pixel box [x0, x0 + width) x [y0, y0 + height): white inside,
    // dark within kOutlinePixels of an edge, clear outside.
    static std::shared_ptr<engine::Texture2D> Rasterise(const std::vector<engine::Vector2>& points, int x0,
                                                        int y0, int width, int height);

    // The picture object at `position`, or null (and an error line) when no picture has that name.
    static engine::GameObject* Create(const std::string& name, engine::Vector3 position);

    // One region under `parent` at local `position`: collider path in local units, the quad, the
    // part set up (ColoringPart::Setup).
    static ColoringPart* BuildRegion(engine::Transform* parent, const std::string& name,
                                     std::shared_ptr<engine::Texture2D> texture,
                                     const std::vector<engine::Vector2>& localPath, engine::Vector3 position,
                                     bool nightLayer, int layer);
};

}  // namespace game
