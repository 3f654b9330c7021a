#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Texture2D;

// A picture of the game's art for a sprite path (rendered from assets/art/<path>.svg at build
// time). The window draws it into the sprite's quad; the sprite's size, pixels and outline stay
// what the scene registered, so nothing the game does depends on a picture.
struct SpritePicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // 8-bit RGBA, the top row first
    // Nine-slice borders in pixels of the picture (left, bottom, right, top); all 0: stretched whole.
    float border[4] = {0, 0, 0, 0};
    bool opaque = false;  // every pixel fully opaque
    bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

// A picture that sprite renderers draw: a pixel size, how many pixels make one world unit, and
// the pivot (normalised, (0, 0) bottom-left, (0.5, 0.5) centre) that sits on the renderer's
// position. Pixels are optional: without them the sprite is a placeholder drawn as a solid
// rectangle of placeholderColor (no art ships with the game).
struct Sprite {
    std::string name;
    int width = 100;   // pixels
    int height = 100;  // pixels
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
    // width * height pixels, row by row from the bottom; empty for a placeholder.
    std::vector<Color32> pixels;
    Color placeholderColor = Color::White();
    // Collider outlines in world units around the pivot (at scale 1); a rectangle sprite has its
    // own outline as the one shape.
    std::vector<std::vector<Vector2>> physicsShapes;
    // The path Sprites shares it under ("Emoji/Heart"; "" for a sprite made in code): the window
    // draws some folders (emoji, bubble icons) as symbols rather than as a named rectangle.
    std::string path;
    // Made by Sprites::Get to stand in for art (no PNG in the assets folder): the window looks
    // for its picture. Sprites made in code (plain shapes, drawings) are never placeholders.
    bool placeholder = false;
    // Set by Sprites::PictureOf the first time the window asks (null: none was found).
    std::shared_ptr<const SpritePicture> picture;
    bool pictureLooked = false;

    bool hasPixels() const;
    // Size in world units at scale 1.
    Vector2 size() const;
    // The sprite's rectangle in world units around the pivot (at scale 1).
    Rect localRect() const;
    // Nearest pixel at normalised (u, v), clamped to the edges; the placeholder colour when the
    // sprite has no pixels.
    Color SampleNearest(float u, float v) const;
    int GetPhysicsShapeCount() const { return static_cast<int>(physicsShapes.size()); }
    // Sets physicsShapes to the one outline of localRect() (counter-clockwise from bottom-left).
    void ResetPhysicsShapeToRect();

    // A solid-colour sprite (a placeholder).
    static std::shared_ptr<Sprite> CreateSolid(std::string name, int width, int height, Color color,
                                               float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f});
    // A sprite that copies the pixels of `area` (in texture pixels, clamped to the texture).
    static std::shared_ptr<Sprite> Create(std::string name, const Texture2D& texture, const Rect& area,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
};

// Shared sprites by resource path ("Coloring/Brush"). The first Get of a path makes the sprite:
// from "<path>.png" in the assets folder when that file exists, else a placeholder whose colour
// comes from a hash of the name (the last part of the path) and whose size comes from Register,
// else 100 x 100 pixels. Later Gets return the same sprite. Main thread only.
class Sprites {
public:
    // Null (and a warning) for an empty path.
    static std::shared_ptr<Sprite> Get(const std::string& path);
    // Sets the size a placeholder of this path gets; a sprite already made is updated in place.
    static void Register(const std::string& path, int width, int height, float pixelsPerUnit = 100,
                         Vector2 pivot = {0.5f, 0.5f});
    // Puts a ready sprite (with pixels, say) under a path; later Gets return it. A sprite without
    // a path takes this one.
    static void Add(const std::string& path, std::shared_ptr<Sprite> sprite);
    static bool Contains(const std::string& path);
    // The picture of a placeholder sprite's path: "<path>.png" (with "<path>.border" for
    // nine-slice borders) in the picture folder, looked up once per sprite. A placeholder without
    // a picture logs one warning per path ("Sprites: no picture for <path>, drawing a
    // placeholder"); other sprites have none and log nothing.
    static const SpritePicture* PictureOf(Sprite& sprite);
    // Where the pictures are: the build's rendered art (PARTYHOUSE_ART_DIR) unless set; empty
    // goes back to that.
    static void SetPictureFolder(const std::string& folder);
    static std::string PictureFolder();
    // The stable placeholder colour of a name (opaque, mid saturation, light).
    static Color PlaceholderColor(const std::string& name);
};

}  // namespace engine
