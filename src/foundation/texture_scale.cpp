#include "foundation/texture_scale.h"

#include <algorithm>
#include <cmath>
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
struct Job {
    const engine::Color32* src = nullptr;
    engine::Color32* dst = nullptr;
    int w = 0, h = 0;  // source
    int w2 = 0;        // target width
    float ratioX = 0, ratioY = 0;
};

void PointRows(const Job& j, int from, int to) {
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

void BilinearRows(const Job& j, int from, int to) {
    // The columns and their weights are the same for every row.
    std::vector<int> x0(static_cast<size_t>(j.w2)), x1(static_cast<size_t>(j.w2));
    std::vector<float> fx(static_cast<size_t>(j.w2));
    for (int x = 0; x < j.w2; ++x) {
        const float sx = x * j.ratioX;
        const int ix = std::min(j.w - 1, static_cast<int>(std::floor(sx)));
        x0[static_cast<size_t>(x)] = ix;
        x1[static_cast<size_t>(x)] = std::min(j.w - 1, ix + 1);
        fx[static_cast<size_t>(x)] = sx - static_cast<float>(ix);
    }
    for (int y = from; y < to; ++y) {
        const float sy = y * j.ratioY;
        const int iy = std::min(j.h - 1, static_cast<int>(std::floor(sy)));
        const int iy1 = std::min(j.h - 1, iy + 1);
        const float fy = sy - static_cast<float>(iy);
        const engine::Color32* r0 = j.src + static_cast<size_t>(iy) * static_cast<size_t>(j.w);
        const engine::Color32* r1 = j.src + static_cast<size_t>(iy1) * static_cast<size_t>(j.w);
        engine::Color32* out = j.dst + static_cast<size_t>(y) * static_cast<size_t>(j.w2);
        for (int x = 0; x < j.w2; ++x) {
            const size_t i = static_cast<size_t>(x);
            const engine::Color32 a = r0[x0[i]], b = r0[x1[i]], c = r1[x0[i]], d = r1[x1[i]];
            const float t = fx[i];
            auto lerp = [](float p, float q, float s) { return p + (q - p) * s; };
            const float top[4] = {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
            const float bottom[4] = {lerp(c.r, d.r, t), lerp(c.g, d.g, t), lerp(c.b, d.b, t),
                                     lerp(c.a, d.a, t)};
            out[x] = {Channel(lerp(top[0], bottom[0], fy)), Channel(lerp(top[1], bottom[1], fy)),
                      Channel(lerp(top[2], bottom[2], fy)), Channel(lerp(top[3], bottom[3], fy))};
        }
    }
}
}  // namespace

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
    auto rows = [&job, bilinear](int from, int to) {
        bilinear ? BilinearRows(job, from, to) : PointRows(job, from, to);
    };

    const int cores = SliceCount(engine::Device::ProcessorCount(), newHeight);
    const int slice = newHeight / cores;
    std::vector<std::thread> workers;
    std::vector<std::pair<int, int>> onCaller;
    for (int i = 0; i < cores - 1; ++i) {
        const int from = i * slice, to = (i + 1) * slice;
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
    for (std::thread& t : workers) t.join();
    tex.ReplacePixels32(newWidth, newHeight, std::move(newColors));
    tex.Apply();
    return true;
}

}  // namespace Kelvanto
