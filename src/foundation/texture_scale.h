#pragma once

#include <mutex>

namespace engine {
class Texture2D;
}

namespace Kelvanto {

// Texture resizes on worker threads: the target rows are cut into one slice per processor (at
// most one per row); the workers scale the first slices, the caller the last one, and the caller
// waits for the workers before it writes the new pixels. A worker that cannot start leaves its
// slice to the caller, and so do all of them in a repeatable run. Only one resize runs at a time.
//
// Refused (an error line, the texture unchanged): a target width or height of 0 or less, or an
// empty source. Bilinear from a source one pixel wide or high repeats that pixel along that axis.
class TextureScale {
public:
    // Nearest source pixel: row floor(y × source height / new height), column alike.
    static bool Point(engine::Texture2D& tex, int newWidth, int newHeight);
    // Linear blend of the four neighbours of (x, y) × (source - 1) / new, along x in both rows,
    // then along y.
    static bool Bilinear(engine::Texture2D& tex, int newWidth, int newHeight);

    // Slices that a resize to newHeight rows uses on `processors` processors.
    static int SliceCount(int processors, int newHeight);

private:
    static bool Scale(engine::Texture2D& tex, int newWidth, int newHeight, bool bilinear);
    static std::mutex mutex;
};

}  // namespace Kelvanto
