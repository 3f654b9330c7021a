#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/png.h"

namespace engine {

class RenderTexture;

// A CPU image of 8-bit RGBA pixels. Pixel (0, 0) is the bottom-left corner; GetPixels and
// SetPixels go row by row from the bottom. Nothing lives on a graphics device, so Apply does
// nothing (it is kept so that code reads as it would with uploads).
class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width, int height);  // transparent black; negative sizes count as 0

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }

    // Reads clamp to the edges (an empty texture reads clear); writes outside are ignored.
    Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void SetPixel32(int x, int y, Color32 color);
    // Bilinear sample at normalised (u, v), pixel centres at ((x + 0.5) / width, ...).
    Color GetPixelBilinear(float u, float v) const;

    std::vector<Color> GetPixels() const;
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // The count must be width × height; otherwise an error line and no change.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels32(const std::vector<Color32>& colors);
    // Takes a new size and its pixels in one step, without copying them (bulk operations that
    // build the pixels themselves). The count must be width × height of a non-empty size;
    // otherwise an error line and no change.
    void ReplacePixels32(int width, int height, std::vector<Color32>&& colors);
    void Fill(Color color);
    void Apply() {}

    // New size with transparent black contents.
    void Reinitialize(int width, int height);
    // New size with the old contents resampled bilinearly (to an empty size: empty).
    void Resize(int width, int height);

    // PNG bytes (empty for an empty texture).
    std::vector<uint8_t> EncodeToPNG(Png::Effort effort = Png::Effort::Thorough) const;
    // Replaces size and pixels with the decoded PNG. Undecodable data returns false, logs a
    // warning and leaves the texture unchanged.
    bool LoadImage(const std::vector<uint8_t>& pngBytes);

    // Copies `source` (in pixels of the render texture, clamped to it) to (destX, destY) here;
    // pixels falling outside this texture are skipped. The first form reads the active render
    // texture (RenderTexture::active()) and logs an error when there is none.
    void ReadPixels(const Rect& source, int destX, int destY);
    void ReadPixels(const RenderTexture& from, const Rect& source, int destX, int destY);

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace engine
