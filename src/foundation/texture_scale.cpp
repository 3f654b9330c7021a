/*
 * Resizes a texture on the CPU by filling a new pixel array and swapping it in. Point and Bilinear
 * both end in Scale, which describes the work in one Job and cuts the target rows into slices,
 * each run through PointRows or BilinearRows on a worker thread or on the caller. The slices read
 * the same source and write separate rows, so they need no lock among themselves; the static mutex
 * lets one resize run at a time. The workers must be joined before the new pixels go to the
 * texture.
 */
#include "foundation/texture_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/render/texture2d.h"

namespace Kelvanto {

std::mutex TextureScale::mutex;

namespace {
static_assert(sizeof(engine::Color32) == 4, "Color32 is four bytes r, g, b, a");

// Points into arrays that Scale keeps alive; the slices share one Job and must end before Scale
// gives the target array away.
struct Job {
    const engine::Color32* src = nullptr;
    engine::Color32* dst = nullptr;
    int w = 0, h = 0;  // source
    int w2 = 0;        // target width
    float ratioX = 0, ratioY = 0;
};

void PointRows(const Job& j, int from, int to) {
    // Columns are worked out once for all rows: 4 wide to 2 gives a ratio of 2 and source columns
    // 0 and 2. The minimum keeps a rounded-up product inside the row.
    std::vector<int> columns(static_cast<size_t>(j.w2));
    for (int x = 0; x < j.w2; ++x)
        columns[static_cast<size_t>(x)] = std::min(j.w - 1, static_cast<int>(std::floor(x * j.ratioX)));
    for (int y = from; y < to; ++y) {
        const int sy = std::min(j.h - 1, static_cast<int>(std::floor(y * j.ratioY)));
        const engine::Color32* row = j.src + static_cast<size_t>(sy) * static_cast<size_t>(j.w);
        engine::Color32* out = j.dst + static_cast<size_t>(y) * static_cast<size_t>(j.w2);
        for (int x = 0; x < j.w2; ++x) out[x] = row[columns[static_cast<size_t>(x)]];
    }
}

uint8_t Channel(float v) {
    // Unclamped blending of bytes stays within the bytes' range; the clamp only guards rounding.
    return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

// One source row blended along x for every target column: 4 floats (r, g, b, a) per column.
void HorizontalRow(const Job& j, int row, const std::vector<int>& x0, const std::vector<int>& x1,
                   const std::vector<float>& fx, std::vector<float>& out) {
    const engine::Color32* r = j.src + static_cast<size_t>(row) * static_cast<size_t>(j.w);
    for (size_t x = 0; x < static_cast<size_t>(j.w2); ++x) {
        // Bytes are promoted to int in the subtraction, so a falling channel works: 200 to 100 at
        // 0.25 gives 175.
        const engine::Color32 a = r[x0[x]], b = r[x1[x]];
        const float t = fx[x];
        out[4 * x + 0] = a.r + (b.r - a.r) * t;
        out[4 * x + 1] = a.g + (b.g - a.g) * t;
        out[4 * x + 2] = a.b + (b.b - a.b) * t;
        out[4 * x + 3] = a.a + (b.a - a.a) * t;
    }
}

void BilinearRows(const Job& j, int from, int to) {
    // The columns and their weights are the same for every row.
    const size_t w2 = static_cast<size_t>(j.w2);
    std::vector<int> x0(w2), x1(w2);
    std::vector<float> fx(w2);
    for (int x = 0; x < j.w2; ++x) {
        const float sx = x * j.ratioX;
        const int ix = std::min(j.w - 1, static_cast<int>(std::floor(sx)));
        x0[static_cast<size_t>(x)] = ix;
        x1[static_cast<size_t>(x)] = std::min(j.w - 1, ix + 1);  // the last column has no right neighbour
        fx[static_cast<size_t>(x)] = sx - static_cast<float>(ix);
    }
    // Consecutive target rows mostly blend the same two source rows: each is blended along x once.
    std::vector<float> top(4 * w2), bottom(4 * w2);
    int topRow = -1, bottomRow = -1;
    for (int y = from; y < to; ++y) {
        const float sy = y * j.ratioY;
        const int iy = std::min(j.h - 1, static_cast<int>(std::floor(sy)));
        const int iy1 = std::min(j.h - 1, iy + 1);
        const float fy = sy - static_cast<float>(iy);
        // Going from 3 rows to 4, ratioY is 0.5: targets 0 and 1 blend source rows 0 and 1,
        // targets 2 and 3 blend rows 1 and 2. At target 2 the old bottom row becomes top, so just
        // row 2 is blended anew.
        if (topRow != iy) {
            if (bottomRow == iy) {
                std::swap(top, bottom);
                // After the swap this buffer holds the old top row; -1 forces it to be refilled
                // below.
                bottomRow = -1;
            } else {
                HorizontalRow(j, iy, x0, x1, fx, top);
            }
            topRow = iy;
        }
        if (bottomRow != iy1) {
            HorizontalRow(j, iy1, x0, x1, fx, bottom);
            bottomRow = iy1;
        }
        // Color32 is four bytes r, g, b, a: the row is written as bytes.
        auto* out = reinterpret_cast<uint8_t*>(j.dst + static_cast<size_t>(y) * w2);
        const float* a = top.data();
        const float* b = bottom.data();
        for (size_t i = 0; i < 4 * w2; ++i) out[i] = Channel(a[i] + (b[i] - a[i]) * fy);
    }
}
}  // namespace

// At least 1, because Scale divides by it, and otherwise at most one slice per target row.
int TextureScale::SliceCount(int processors, int newHeight) {
    return std::max(1, std::min(processors, newHeight));
}

bool TextureScale::Point(engine::Texture2D& tex, int newWidth, int newHeight) {
    return Scale(tex, newWidth, newHeight, false);
}

bool TextureScale::Bilinear(engine::Texture2D& tex, int newWidth, int newHeight) {
    return Scale(tex, newWidth, newHeight, true);
}

bool TextureScale::Scale(engine::Texture2D& tex, int newWidth, int newHeight, bool bilinear) {
    // Positive sizes keep the ratio divisions and the last-index clamps valid.
    if (newWidth <= 0 || newHeight <= 0 || tex.width() <= 0 || tex.height() <= 0) {
        engine::Log::Error("TextureScale: cannot resize a " + std::to_string(tex.width()) + "x" +
                           std::to_string(tex.height()) + " texture to " + std::to_string(newWidth) + "x" +
                           std::to_string(newHeight) + "; the texture is left as it is");
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex);
    const std::vector<engine::Color32>& texColors = tex.GetPixels32();
    std::vector<engine::Color32> newColors(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight));
    Job job;
    job.src = texColors.data();
    job.dst = newColors.data();
    job.w = tex.width();
    job.h = tex.height();
    job.w2 = newWidth;
    if (bilinear) {
        // A source one pixel wide (or high) has no neighbour to blend with: that axis repeats it.
        job.ratioX = job.w > 1 ? 1.0f / (static_cast<float>(newWidth) / static_cast<float>(job.w - 1)) : 0.0f;
        job.ratioY =
            job.h > 1 ? 1.0f / (static_cast<float>(newHeight) / static_cast<float>(job.h - 1)) : 0.0f;
    } else {
        job.ratioX = static_cast<float>(job.w) / static_cast<float>(newWidth);
        job.ratioY = static_cast<float>(job.h) / static_cast<float>(newHeight);
    }
    // job is captured by reference, so no worker may outlive this call.
    auto rows = [&job, bilinear](int from, int to) {
        bilinear ? BilinearRows(job, from, to) : PointRows(job, from, to);
    };

    // With height 10 and 4 slices each takes 2 rows: 0-2, 2-4 and 4-6 in the loop, and the last,
    // run here, takes 6-10 with the remainder.
    const int cores = SliceCount(engine::Device::ProcessorCount(), newHeight);
    const int slice = newHeight / cores;
    std::vector<std::thread> workers;
    std::vector<std::pair<int, int>> onCaller;
    for (int i = 0; i < cores - 1; ++i) {
        const int from = i * slice, to = (i + 1) * slice;
        // Repeatable runs start no threads; the slices write separate rows, so the pixels come out
        // the same.
        if (engine::Application::isRepeatable()) {
            onCaller.emplace_back(from, to);
            continue;
        }
        try {
            workers.emplace_back(rows, from, to);
        } catch (const std::system_error&) {
            onCaller.emplace_back(from, to);  // no thread: this slice is scaled here
        }
    }
    rows((cores - 1) * slice, newHeight);
    for (const auto& [from, to] : onCaller) rows(from, to);
    // Joined before the pixels are moved out from under the workers; destroying a thread that is
    // still joinable would end the process.
    for (std::thread& t : workers) t.join();
    tex.ReplacePixels32(newWidth, newHeight, std::move(newColors));
    tex.Apply();
    return true;
}

}  // namespace Kelvanto
