/*
 * Stores a CPU-side image as one row-major array whose row 0 is the bottom, and fills, samples,
 * resizes and converts it. PNG data runs from the top, so encoding and loading both flip the rows.
 * The size and the array change together, and an empty array marks a texture without a size, which
 * the reading methods test first. Bulk setters refuse a wrong colour count and leave the texture
 * as it was.
 */
#include "engine/render/texture2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/png.h"
#include "engine/render/render_texture.h"

namespace engine {

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

Color32 Texture2D::GetPixel32(int x, int y) const {
    // The early return also protects the clamp below, whose upper bound would be -1 for an empty
    // texture.
    if (pixels_.empty()) return {0, 0, 0, 0};
    return pixels_[Index(Mathf::Clamp(x, 0, width_ - 1), Mathf::Clamp(y, 0, height_ - 1))];
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    // Writes outside the texture are dropped, unlike reads, which clamp to the edge; ReadPixels
    // relies on this to clip at the destination.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[Index(x, y)] = color;
}

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32(color)); }

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (pixels_.empty()) return Color::Clear();
    // Pixel centres lie at half positions, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, so
    // columns 1 and 2 blend equally.
    float fx = u * static_cast<float>(width_) - 0.5f;
    float fy = v * static_cast<float>(height_) - 0.5f;
    // Flooring, not truncating, keeps the blend weights in range below zero: u = 0 gives fx =
    // -0.5, x0 = -1 and tx = 0.5.
    int x0 = Mathf::FloorToInt(fx), y0 = Mathf::FloorToInt(fy);
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

std::vector<Color> Texture2D::GetPixels() const { return {pixels_.begin(), pixels_.end()}; }

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != pixels_.size()) {
        Log::Error("Texture2D::SetPixels: " + std::to_string(colors.size()) + " colours for a " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return;
    }
    std::transform(colors.begin(), colors.end(), pixels_.begin(), [](Color c) { return Color32(c); });
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != pixels_.size()) {
        Log::Error("Texture2D::SetPixels32: " + std::to_string(colors.size()) + " colours for a " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return;
    }
    pixels_ = colors;
}

void Texture2D::ReplacePixels32(int width, int height, std::vector<Color32>&& colors) {
    // Tested before anything is assigned, so a refused call changes neither the texture nor the
    // caller's vector.
    if (width <= 0 || height <= 0 ||
        colors.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::Error("Texture2D::ReplacePixels32: " + std::to_string(colors.size()) + " colours for a " +
                   std::to_string(width) + "x" + std::to_string(height) + " texture");
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(colors);
}

void Texture2D::Fill(Color color) { std::fill(pixels_.begin(), pixels_.end(), Color32(color)); }

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // One zero side makes both zero, so a texture without pixels never reports a width or height.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    // Old contents are discarded, even when the size stays the same; every pixel becomes
    // transparent black.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{0, 0, 0, 0});
}

void Texture2D::Resize(int width, int height) {
    // Without source pixels there is nothing to scale, so the result is a transparent texture, or
    // an empty one for a non-positive size.
    if (width <= 0 || height <= 0 || pixels_.empty()) {
        Reinitialize(width, height);
        return;
    }
    // The copy is needed because Reinitialize wipes the pixels that the loop samples.
    Texture2D source = *this;
    Reinitialize(width, height);
    for (int y = 0; y < height_; ++y) {
        // Sampling at the centre of each new pixel keeps the image from shifting. Going from 4
        // columns to 2, x = 0 gives u = 0.25, which blends old columns 0 and 1 equally.
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height_);
        for (int x = 0; x < width_; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width_);
            pixels_[Index(x, y)] = source.GetPixelBilinear(u, v);
        }
    }
}

std::vector<uint8_t> Texture2D::EncodeToPNG(Png::Effort effort) const {
    if (pixels_.empty()) {
        Log::Error("Texture2D::EncodeToPNG: the texture is empty");
        return {};
    }
    // Rows are copied as raw bytes, so a colour must be exactly its four channels with no padding.
    static_assert(sizeof(Color32) == 4);
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> rgba(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y)  // PNG rows run from the top
        std::memcpy(rgba.data() + static_cast<size_t>(height_ - 1 - y) * rowBytes,
                    static_cast<const void*>(&pixels_[Index(0, y)]), rowBytes);
    return Png::Encode(width_, height_, rgba, effort);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& pngBytes) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    // Decoding goes into locals, so a failure leaves the current image and size untouched.
    if (!Png::Decode(pngBytes, w, h, rgba, &why)) {
        Log::Warning("Texture2D::LoadImage: cannot decode the image (" + why + ")");
        return false;
    }
    Reinitialize(w, h);
    size_t i = 0;
    // Counting y down while i runs forward puts the first decoded row at the top, h - 1.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x, i += 4)
            pixels_[Index(x, y)] = {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    const RenderTexture* from = RenderTexture::active();
    if (!from) {
        Log::Error("Texture2D::ReadPixels: no active render texture");
        return;
    }
    ReadPixels(*from, source, destX, destY);
}

void Texture2D::ReadPixels(const RenderTexture& from, const Rect& source, int destX, int destY) {
    // Far edges are clamped from x0 and y0, so an inverted or outside rectangle copies nothing.
    int x0 = Mathf::Clamp(Mathf::FloorToInt(source.x), 0, from.width());
    int y0 = Mathf::Clamp(Mathf::FloorToInt(source.y), 0, from.height());
    int x1 = Mathf::Clamp(Mathf::FloorToInt(source.xMax()), x0, from.width());
    int y1 = Mathf::Clamp(Mathf::FloorToInt(source.yMax()), y0, from.height());
    // The destination is counted from the clamped corner: with source.x = -2 and destX = 5, source
    // column 0 lands in column 5. The texture is not resized to fit.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) SetPixel32(destX + (x - x0), destY + (y - y0), from.GetPixel32(x, y));
}

}  // namespace engine
