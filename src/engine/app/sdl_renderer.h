#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Camera;
class Image;
struct RenderItem;
class RegionRenderer;
class SpriteRenderer;
class SkeletonAnimation;
class Transform;
class WorldText;
struct Sprite;
struct SpritePicture;

// Draws one frame of the game into a logical-size target texture with an SDL renderer (or
// straight into the renderer's window while that has the logical size), after
// the frame loop has stepped: the world through the screen cameras in each camera's draw order
// (RenderQueue), then the canvases (UiDrawList), then the immediate-mode controls of the frame
// (GUI::controls()). Present() shows the target letterboxed in the window.
//
// How things look:
// - a sprite with pixels (made from a texture or a PNG) shows them;
// - a sprite whose path has a picture of the game's art (Sprites::PictureOf) shows it stretched
//   over its quad, nine-sliced when the picture has borders (drawn at half their pixels: pictures
//   are made at twice the size they are shown at); every other sprite below is a placeholder,
//   counted per frame (placeholdersDrawn);
// - "Emoji/<Word>" and "Icons/<Name>" sprites (by Sprite::path, else the name) are a coloured
//   symbol of the font filling the quad; "UI/MindBubble" is a white ellipse with an outline;
// - any other sprite is a solid quad of its placeholder colour with its name written on it;
// - a skeleton whose data names the figure "ball", "ballTop" or "ballBottom" is a disc 1.2 units
//   across standing on its position (or that disc's upper or lower half), in a colour of its
//   skin's name;
// - a world text (WorldText) is its visible text in bold with a shadow, centred on its position;
// - any other skeleton (SkeletonAnimation) is a small figure in its data's colour, about 1.6 units
//   tall at scale 1 with its feet on the transform's position, from the front for "*_front"
//   skins and from the side for "*_side*" skins (facing right, left for "*sideLeft"), mirrored
//   by the skeleton's scaleX and tinted by its colour, with the data's name under it;
// - a region renderer (RegionRenderer) is its composed picture in a streaming texture;
// - lines are quads of their world width; particles are squares of their size;
// - sprite masks work by rectangles (see SpriteMask);
// - a sprite's or image's material values "_Arc1" (a progress arc) and "_ShineLocation" (a light
//   sweep over an image) are drawn as Material describes; an arc over a picture is the picture
//   with its pie in the sprite's colour;
// - a Filled image with a horizontal or vertical fill shows its fillAmount (radial fills are
//   drawn whole).
// Drawn straight into a software window, the still pictures at the back of the world are kept
// (see DrawWorld) and Present shows only the tiles that changed.
// The same rules apply to UI images. Text, glyph and sprite textures are cached and dropped
// when unused for a while (a sprite's texture also when the sprite is gone; a sprite's pixels
// are read once, so code that edits them must make a new sprite).
// Main thread only; needs SDL video and TTF initialised.
class SdlRenderer {
public:
    // The renderer the window draws with: SDL's software one with render targets, showing its
    // frames through the window system's framebuffer (SDL would otherwise upload every frame
    // into an OpenGL texture, which costs more than the drawing on a machine without a GPU; the
    // SDL_FRAMEBUFFER_ACCELERATION environment variable still decides when set). Null on failure
    // (SDL_GetError says why). Call after SDL video is initialised, before anything else asks
    // for the window's surface.
    static SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

    SdlRenderer() = default;
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // False (with a reason) when the target texture cannot be made. A missing font only logs
    // a warning: the frame is then drawn without texts.
    bool Open(SDL_Renderer* renderer, int logicalWidth, int logicalHeight, const std::string& fontPath,
              std::string& error);
    void Close();

    void DrawFrame();
    // The last drawn frame as RGBA, top row first (for Png::WriteFile); call before Present.
    bool ReadPixels(std::vector<uint8_t>& rgba);
    // Copies the frame into the window, scaled to fit with black bars (a frame drawn straight
    // into a window of the logical size is only shown).
    void Present(int windowWidth, int windowHeight);
    // The window lost what it showed (uncovered, say): the next Present shows all of the frame.
    void ShowWholeFrameNext() { unshownWhole_ = true; }

    int cachedTextCount() const { return static_cast<int>(texts_.size()); }
    int cachedSpriteTextureCount() const { return static_cast<int>(images_.size()); }
    // Sprites of the last drawn frame that had no picture and were drawn as a placeholder, and
    // their paths (their names for sprites made in code).
    int placeholdersDrawn() const { return placeholdersDrawn_; }
    const std::set<std::string>& placeholderPaths() const { return placeholderPaths_; }
    int cachedPictureCount() const { return static_cast<int>(pictures_.size()); }
    // How often a region's streaming texture was written (once per change of its paint).
    long regionUploads() const { return regionUploads_; }
    // The still backdrop (see DrawWorld): on by default; off, every frame is drawn whole.
    void SetBackdropCache(bool on);
    // How often the backdrop was composed, and whether the last frame reused it.
    long backdropsComposed() const { return backdropsComposed_; }
    bool backdropReused() const { return backdropReused_; }

    // The symbol drawn for a sprite path ("Emoji/Heart"), 0 for a path without one.
    static uint32_t SymbolFor(const std::string& spritePath);

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long lastUsedFrame = 0;
    };
    TTF_Font* Font(int pixelSize, bool bold, bool italic);
    const CachedText* Text(const std::string& text, int pixelSize, bool bold, bool italic);
    // Draws a text with its top-left corner at (x, y) in target pixels (y down).
    void DrawText(const std::string& text, int pixelSize, bool bold, bool italic, float x, float y,
                  Color color);
    struct CachedGlyph {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, width = 0, height = 0;  // the inked part of the texture
        long lastUsedFrame = 0;
    };
    struct CachedImage {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const void> owner;  // the sprite: a new one at the same address is not it
        const void* pixels = nullptr;     // the pixel buffer uploaded, to see it was replaced
        int width = 0, height = 0;
        long lastUsedFrame = 0;
    };
    // A region renderer's picture in a streaming texture, by instance id, re-uploaded only when
    // its composedVersion moved.
    struct CachedRegion {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool uploaded = false;
        int width = 0, height = 0;
        long lastUsedFrame = 0;
    };
    SDL_Texture* RegionTexture(RegionRenderer& region);
    // A picture of the art (sdl_renderer_pictures.cpp): its texture at its own size, and a copy
    // resampled to the upright size it was last drawn at, so that a still picture is copied
    // pixel for pixel rather than scaled every frame.
    struct FittedPicture {
        std::vector<uint32_t> pixels;  // ARGB8888, top row first
        // The runs of each row that are not fully see-through (row y's are runs[rowRuns[y]] up to
        // runs[rowRuns[y + 1]]): copied when opaque, blended otherwise, the rest skipped.
        struct Run {
            int x0 = 0, x1 = 0;
            bool opaque = false;
        };
        std::vector<Run> runs;
        std::vector<uint32_t> rowRuns;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool flipX = false, flipY = false;
        long lastUsedFrame = 0;
    };
    struct CachedPicture {
        std::weak_ptr<const SpritePicture> owner;
        SDL_Texture* texture = nullptr;
        std::vector<FittedPicture> fitted;  // a few sizes (the tiles of one picture may differ by a pixel)
        // The last size asked for that had no copy yet: one that changes every frame is animated.
        long unmatchedFrame = -100;
        int unmatchedWidth = 0, unmatchedHeight = 0;
        long lastUsedFrame = 0;
    };
    CachedPicture* Picture(const std::shared_ptr<const SpritePicture>& picture);
    // The resampled copy for an upright rectangle of dst's size; null while the size keeps
    // changing from frame to frame (an animated scale), when the picture is drawn scaled.
    FittedPicture* Fitted(const std::shared_ptr<const SpritePicture>& picture, const SDL_Rect& dst, bool flipX,
                          bool flipY);
    // Draws a picture into a quad; with `spans`, only those pixels (an opaque picture the tile
    // cover treats as an occluder).
    void DrawPicture(const std::shared_ptr<const SpritePicture>& picture, const Vector2 (&corners)[4], Color tint,
                     bool flipX, bool flipY, const std::vector<SDL_FRect>* spans = nullptr);
    void DrawSlicedPicture(const SpritePicture& picture, SDL_Texture* texture, const Vector2 (&corners)[4],
                           Color tint, bool flipX, bool flipY);
    // A fully opaque, untinted-alpha picture of an unmasked sprite drawn as an upright rectangle:
    // the pixels it covers, clipped (for the tile cover, as OpaqueRectangle).
    bool OpaquePictureRectangle(const SpriteRenderer& sr, const Vector2 (&corners)[4], SDL_Rect& rect);
    void CountPlaceholder(const Sprite& sprite);
    // A Filled image's horizontal or vertical fill: the clip rectangle narrows to the part of the
    // quad it shows (`narrowed`, `before` the clip to go back to). False when none of it shows.
    bool ClipToFill(const Image* image, const Vector2 (&corners)[4], SDL_Rect& before, bool& narrowed);
    static void DestroyPictureTextures(CachedPicture& picture);
    const CachedGlyph* Glyph(uint32_t code, int pixelSize);
    SDL_Texture* SpriteTexture(const std::shared_ptr<Sprite>& sprite);

    // Target pixels, y down. Quads are bottom-left, top-left, top-right, bottom-right.
    // Solid shapes are filled as runs of whole pixels (those whose centre is inside), one
    // rectangle per run of equal rows: SDL's software renderer fills rectangles at memory speed
    // but rasterises each blended triangle into a scratch surface it then blends over the frame.
    void FillQuad(const Vector2 (&corners)[4], Color color);
    void FillTexturedQuad(SDL_Texture* texture, const Vector2 (&corners)[4], Color tint, bool flipX,
                          bool flipY);
    // An ellipse around `centre` through centre ± axisX and centre ± axisY.
    void FillEllipse(Vector2 centre, Vector2 axisX, Vector2 axisY, Color color);
    // A band from a to b, widthA wide at a and widthB at b, the colour running along it.
    void FillBand(Vector2 a, Vector2 b, float widthA, float widthB, Color colorA, Color colorB);
    // A sprite in a quad: pixels, symbol, bubble or named placeholder (see the class comment).
    void DrawSprite(const std::shared_ptr<Sprite>& sprite, const Vector2 (&corners)[4], Color tint,
                    bool flipX, bool flipY, bool withName);
    // The pixels of the name written on a placeholder sprite; false when it has none drawn.
    bool SpriteNameBox(const Sprite& sprite, const Vector2 (&corners)[4], SDL_Rect& text);
    void DrawSpriteName(const Sprite& sprite, const Vector2 (&corners)[4], Color tint);
    // A material's "_Arc1": the pie of the quad's inscribed ellipse over `degrees` clockwise from
    // the top in `color`, the rest of the quad in a faint copy of it.
    void DrawArc(const Vector2 (&corners)[4], Color color, float degrees);
    // The same for a sprite with a picture (a ring): the picture as it is, and over the pie the
    // picture in `color` (alpha applies to all of it).
    void DrawArcPicture(const std::shared_ptr<const SpritePicture>& picture, const Vector2 (&corners)[4], Color color,
                        float degrees, bool flipX, bool flipY);
    // "_Arc1" on a sprite: by its picture when it has one.
    void DrawSpriteArc(const std::shared_ptr<Sprite>& sprite, const Vector2 (&corners)[4], Color tint, float degrees,
                       bool flipX, bool flipY);
    // The pictures DrawArcPicture made, by picture, colour, sweep and flips.
    struct ArcPicture {
        std::shared_ptr<const SpritePicture> source;  // held, so its address is not reused
        std::shared_ptr<const SpritePicture> drawn;
        long lastUsedFrame = 0;
    };
    std::map<std::string, ArcPicture> arcPictures_;
    // A material's "_ShineLocation": a slanted white band across the quad at `location` (0..1).
    void DrawShine(const Vector2 (&corners)[4], float location, float width, float alpha);
    // Where a skeleton's own units land on the target: x right, y up from its position (affine).
    struct FigureFrame {
        Vector2 origin, x, y;
        Vector2 At(float u, float v) const { return origin + x * u + y * v; }
    };
    FigureFrame WorldFrame(const Transform& t) const;  // through the camera being drawn
    // A skeleton on a canvas, in its rectangle's corners: a figure of `height` units fills the
    // rectangle's height, standing on the middle of its bottom edge.
    static FigureFrame UiFrame(const Vector2 (&corners)[4], float height);
    // Any skeleton, by the figure its data names (sdl_figures.cpp).
    void DrawSkeleton(const SkeletonAnimation& skeleton, const FigureFrame& frame, Color tint);
    void DrawUiSkeleton(const SkeletonAnimation& skeleton, const Vector2 (&corners)[4], Color tint);
    // A doll: body, clothes in its type's colours, face; what it holds by its hand.
    void DrawFigure(const SkeletonAnimation& skeleton, const FigureFrame& frame, Color tint);
    // A moving part of the scenery (a drum kit, a closet's doors, a fridge's door ...).
    void DrawObjectFigure(const SkeletonAnimation& skeleton, const FigureFrame& frame, Color tint);
    // A stage's two curtains over the rectangle, drawn as far open as their animation is.
    void DrawCurtains(const SkeletonAnimation& skeleton, const Vector2 (&corners)[4], Color tint);
    // A skeleton whose data names a ball figure: a ball, or its upper or lower half.
    void DrawBall(const SkeletonAnimation& skeleton, const std::string& figure, const FigureFrame& frame,
                  Color tint);
    // A shape with an Ink outline of kOutlinePixels around it.
    void OutlinedEllipse(Vector2 centre, Vector2 axisX, Vector2 axisY, Color fill);
    void OutlinedConvex(const Vector2* corners, int count, Color fill);
    // A band with round ends, `width` pixels wide.
    void RoundBand(Vector2 a, Vector2 b, float width, Color color);
    void DrawWorldText(const WorldText& label, float pxPerUnit);
    // Hiding of fills by later opaque ones, by tiles of kTile pixels of the frame.
    static constexpr int kTile = 16;
    int TilesAcross() const { return (width_ + kTile - 1) / kTile; }
    int TilesDown() const { return (height_ + kTile - 1) / kTile; }
    // An opaque placeholder sprite drawn as an upright rectangle: its pixels, clipped.
    bool OpaqueRectangle(const SpriteRenderer& sr, const Vector2 (&corners)[4], SDL_Rect& rect) const;
    void SpriteCorners(const SpriteRenderer& sr, Vector2 (&corners)[4]) const;  // in target pixels
    void AddUncovered(const SDL_Rect& rect);  // the rectangle's parts off covered tiles, to visibleSpans_
    void CoverTiles(const SDL_Rect& rect);
    bool TilesCover(const SDL_Rect& rect) const;  // every tile it touches is covered
    Vector2 ToTarget(Vector3 world) const;        // through the camera being drawn
    // Convex polygon, corners in order around it.
    void FillConvex(const Vector2* corners, int count, Color color);
    // Adds the run [x0, x1) of row y to spans_, clipped, joined to the run above when equal.
    void AddSpan(int y, float x0, float x1);
    void FillSpans(Color color);                       // draws and empties spans_
    void FillRect(const SDL_Rect& rect, Color color);  // within the clip rectangle
    // Opaque colours are written without blending (same pixels, much less work).
    void SetDrawColor(Color color);
    void SetClip(const SDL_Rect* clip);               // nullptr: the whole target
    SDL_Rect CameraClip(const Camera& camera) const;  // its pixel rectangle in target pixels
    // The still backdrop. Drawing straight into a software window whose first camera paints all of
    // the frame, the leading world items that are pictures and looked the same in the last frame
    // (the room's walls, floor and windows) are drawn once and kept as pixels; later frames put
    // those pixels back only under the tiles that were drawn over since, and draw the rest over
    // them. Any change of a kept item, the camera or the window composes the backdrop again.
    struct ItemLook {
        const void* renderer = nullptr;
        int id = 0;
        std::shared_ptr<const SpritePicture> picture;  // held, so its address is not reused
        Vector2 corners[4];
        Color color;
        bool flipX = false, flipY = false;
        bool operator==(const ItemLook& o) const;
    };
    struct FrameLook {
        const void* camera = nullptr;
        SDL_Rect clip{0, 0, 0, 0};
        Color background;
        const void* pixels = nullptr;
        int pitch = 0;
        Uint32 format = 0;
        bool operator==(const FrameLook& o) const;
    };
    // The leading items that can be kept (pictures of unmasked sprites), with their looks.
    void LeadingLooks(const std::vector<RenderItem>& items, std::vector<ItemLook>& looks) const;
    // Draws items [from, to) of the camera being drawn, each hidden only by opaque ones among them;
    // the camera's background first when `background`.
    void DrawItems(const std::vector<RenderItem>& items, size_t from, size_t to, bool background);
    // Writes to the frame over the backdrop mark the tiles they touch (clipped).
    void Touch(const SDL_Rect& rect);
    void TouchVertices(const SDL_Vertex* v, int count);
    void TouchSpans(const std::vector<SDL_FRect>& spans);
    void KeepBackdropPictures();  // the kept items' pictures stay cached while unused
    void DrawWorld(const std::vector<Camera*>& cameras);
    void DrawUi();
    void DrawGui();
    void DropUnusedTexts();  // and glyphs and sprite textures

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    // "<face>-Bold.ttf" beside a "<face>.ttf" when that file exists, else empty.
    static std::string BoldFacePath(const std::string& regularPath);
    std::string fontPath_;
    bool fontMissing_ = false;
    long frame_ = 0;
    std::map<int, TTF_Font*> fonts_;  // by size * 4 + style bits
    std::map<std::string, CachedText> texts_;
    std::map<uint64_t, CachedGlyph> glyphs_;  // by code point and size
    std::map<const void*, CachedImage> images_;
    std::map<int, CachedRegion> regions_;
    std::map<const void*, CachedPicture> pictures_;
    int placeholdersDrawn_ = 0;
    std::set<std::string> placeholderPaths_;
    long regionUploads_ = 0;
    std::map<std::string, Color> dollColours_;  // a doll type's colour, for skins that name the type
    const Camera* camera_ = nullptr;       // while DrawWorld walks a camera
    bool direct_ = false;                  // the last frame was drawn into the window itself
    SDL_Surface* windowPixels_ = nullptr;  // while drawing straight into a software window
    std::vector<SDL_FRect> spans_;         // of the shape being filled
    std::vector<SDL_FRect> visibleSpans_;  // of the opaque rectangles of the camera being drawn
    std::vector<uint8_t> coveredTiles_;    // by an opaque rectangle drawn later, row by row
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // the clip rectangle, x1 and y1 past it
    bool backdropCache_ = true;
    bool backdropValid_ = false;
    bool backdropReused_ = false;
    long backdropsComposed_ = 0;
    std::vector<uint32_t> backdrop_;       // width_ x height_ words in the window's format
    FrameLook backdropFrame_;              // what the backdrop was composed for
    std::vector<ItemLook> backdropLooks_;  // the items in it
    std::vector<ItemLook> lastLooks_;      // the leading items of the last frame
    FrameLook lastFrame_;
    bool tracking_ = false;                // writes mark dirtyTiles_
    std::vector<uint8_t> dirtyTiles_;      // drawn over the backdrop this frame
    std::vector<uint8_t> lastDirtyTiles_;  // and in the last frame: put back first
    // Tiles drawn since the last Present, or the whole frame (Present then shows all of it).
    std::vector<uint8_t> unshownTiles_;
    bool unshownWhole_ = true;
};

// Drops rich-text tags (<b>, <color=...>, <size=...> ...) the way Text does, for texts drawn
// without a layout.
std::string StripRichTextTags(const std::string& text);

}  // namespace engine
