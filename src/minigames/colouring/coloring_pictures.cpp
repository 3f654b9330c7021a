/*
 * Reads the picture list, draws each region's polygon into a texture and assembles a picture's
 * object tree from the two. Create looks the name up through Find and All, which load and Parse
 * the asset on first use, then takes the region textures from the cache or has Rasterise make
 * them, and hands each region to BuildRegion. Texture, quad position and collider path line up
 * because all are measured from the same BoxOf box. Parsed data and textures share one cache held
 * as process state, where textures are matched to regions by index.
 */
#include "minigames/colouring/coloring_pictures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/region_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/storage/resources.h"
#include "minigames/colouring/coloring_mode.h"
#include "minigames/colouring/coloring_part.h"
#include "minigames/colouring/picture_draw_area.h"

namespace game {
namespace {

struct Cache {
    bool loaded = false;
    // Find hands out pointers into this vector, so it must not be changed once it has been filled.
    std::vector<ColoringPictureData> pictures;
    std::map<std::string, std::vector<std::shared_ptr<engine::Texture2D>>> shapes;  // by picture
};

Cache& S() {
    static engine::ResettableState<Cache> s;
    return s.Get();
}

struct Box {
    int x0, y0, w, h;
};

// Smallest whole-pixel box around the points, of which there must be at least one. The low side is
// rounded down and the high side up: x from 10.2 to 20.5 gives x0 10 and w 11. A flat polygon
// still gets a box one pixel across.
Box BoxOf(const std::vector<engine::Vector2>& points) {
    float lx = points[0].x, hx = points[0].x, ly = points[0].y, hy = points[0].y;
    for (const auto& p : points) {
        lx = std::min(lx, p.x);
        hx = std::max(hx, p.x);
        ly = std::min(ly, p.y);
        hy = std::max(hy, p.y);
    }
    const int x0 = static_cast<int>(std::floor(lx)), y0 = static_cast<int>(std::floor(ly));
    return {x0, y0, std::max(1, static_cast<int>(std::ceil(hx)) - x0),
            std::max(1, static_cast<int>(std::ceil(hy)) - y0)};
}

// Distance from p to the nearest point of the segment, not of the endless line through it. With a
// (0,0), b (2,0) and p (5,4), t is 2.5, clamped to 1, so the nearest point is b and the distance
// 5. When a equals b, t stays 0, which avoids a division by zero.
float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? (ap.x * ab.x + ap.y * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const engine::Vector2 d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

std::vector<ColoringPictureData> ColoringPictures::Parse(const std::string& text) {
    std::vector<ColoringPictureData> out;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_array()) {
        engine::Log::Error("ColoringPictures: the picture list is not readable");
        return out;
    }
    for (const auto& p : doc["pictures"]) {
        ColoringPictureData pic;
        // The object test must come first, because value() throws on anything but an object. A
        // missing name reads as null and so fails the string test.
        if (!p.is_object() || !p.value("name", nlohmann::json()).is_string()) {
            engine::Log::Error("ColoringPictures: a picture without a name is left out");
            continue;
        }
        pic.name = p["name"].get<std::string>();
        // A key that is missing or not a number gives the fallback, so a width written as text
        // becomes 0 and fails the range check.
        auto number = [&](const char* key, double fallback) {
            auto it = p.find(key);
            return it != p.end() && it->is_number() ? it->get<double>() : fallback;
        };
        const double w = number("width", 0), h = number("height", 0), cam = number("camSize", 7);
        // Checked as doubles before the casts below, since converting a double outside int's range
        // is undefined.
        if (!(w >= 1 && w <= kMaxSize && h >= 1 && h <= kMaxSize) || !(cam > 0 && std::isfinite(cam))) {
            engine::Log::Error("ColoringPictures: " + pic.name + " has a bad size and is left out");
            continue;
        }
        pic.width = static_cast<int>(w);
        pic.height = static_cast<int>(h);
        pic.camSize = static_cast<float>(cam);
        pic.locked = p.value("locked", false) == true;
        const auto regions = p.find("regions");
        if (regions == p.end() || !regions->is_array()) {
            engine::Log::Error("ColoringPictures: " + pic.name + " has no regions and is left out");
            continue;
        }
        for (const auto& r : *regions) {
            ColoringPictureData::Region region;
            region.name = r.is_object() && r.value("name", nlohmann::json()).is_string()
                              ? r["name"].get<std::string>()
                              : "";
            // The order matters: r is const, and operator[] for a key that a const object lacks is
            // undefined, so contains() has to pass first.
            bool ok =
                r.is_object() && r.contains("points") && r["points"].is_array() && r["points"].size() >= 3;
            if (ok)
                for (const auto& pt : r["points"]) {
                    if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number()) {
                        ok = false;
                        break;
                    }
                    const double x = pt[0].get<double>(), y = pt[1].get<double>();
                    // Points on the border are allowed (x equal to w passes). One bad point drops
                    // its whole region, but the picture stays as long as another region is
                    // readable.
                    if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x > w || y > h) {
                        ok = false;
                        break;
                    }
                    region.points.push_back({static_cast<float>(x), static_cast<float>(y)});
                }
            if (!ok || region.name.empty()) {
                engine::Log::Error("ColoringPictures: a region of " + pic.name +
                                   " is not readable and is left out");
                continue;
            }
            pic.regions.push_back(std::move(region));
        }
        // Each picture returned therefore has at least one region, which Create relies on to find
        // a drawing area.
        if (pic.regions.empty()) {
            engine::Log::Error("ColoringPictures: " + pic.name + " has no regions and is left out");
            continue;
        }
        out.push_back(std::move(pic));
    }
    return out;
}

const std::vector<ColoringPictureData>& ColoringPictures::All() {
    Cache& c = S();
    if (!c.loaded) {
        // Set before reading, so a missing or unreadable list is reported once and not tried again
        // at each call.
        c.loaded = true;
        if (auto text = engine::Resources::LoadText("coloring/pictures.json"))
            c.pictures = Parse(*text);
        else
            engine::Log::Error("ColoringPictures: coloring/pictures.json is missing");
    }
    return c.pictures;
}

// When two pictures share a name, the first in the list is found.
const ColoringPictureData* ColoringPictures::Find(const std::string& name) {
    for (const auto& p : All())
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<engine::Texture2D> ColoringPictures::Rasterise(const std::vector<engine::Vector2>& points,
                                                               int x0, int y0, int width, int height) {
    auto tex = std::make_shared<engine::Texture2D>(width, height);
    const size_t n = points.size();
    if (n < 3 || width <= 0 || height <= 0) return tex;
    // Row 0 is the row at y0, the lowest one, as picture coordinates start at the bottom left.
    std::vector<engine::Color32> px(static_cast<size_t>(width) * static_cast<size_t>(height), {0, 0, 0, 0});
    const engine::Color32 inside{255, 255, 255, 255}, line{40, 40, 48, 255};
    // Inside: even-odd crossings of each row's centre line, filled as spans.
    std::vector<float> xs;
    for (int y = 0; y < height; ++y) {
        const float cy = static_cast<float>(y0 + y) + 0.5f;
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            // The modulo joins the last point back to the first, so the list need not repeat its
            // start.
            const engine::Vector2 a = points[i], b = points[(i + 1) % n];
            // A point exactly on the line counts as below it. A corner the outline passes through
            // is thus counted once, and a level edge is skipped, so b.y - a.y is not 0 here. The
            // edge (0,0) to (10,4) crosses cy 1.5 at x 3.75.
            if ((a.y <= cy) != (b.y <= cy)) xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // A pixel is filled when its centre lies in the span. With x0 at 0, a span from 2.3 to
            // 5.7 gives from 2 and to 6, so pixels 2 to 5, whose centres run from 2.5 to 5.5.
            const int from = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5f)) - x0);
            const int to = std::min(width, static_cast<int>(std::ceil(xs[k + 1] - 0.5f)) - x0);
            for (int x = from; x < to; ++x)
                px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = inside;
        }
    }
    // The outline: pixels near an edge, looked for only around that edge.
    for (size_t i = 0; i < n; ++i) {
        const engine::Vector2 a = points[i], b = points[(i + 1) % n];
        // The search box reaches kOutlinePixels beyond the edge, twice what the distance test
        // needs, and is then cut to the texture.
        const int ex0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - kOutlinePixels)) - x0);
        const int ex1 =
            std::min(width, static_cast<int>(std::ceil(std::max(a.x, b.x) + kOutlinePixels)) - x0);
        const int ey0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - kOutlinePixels)) - y0);
        const int ey1 =
            std::min(height, static_cast<int>(std::ceil(std::max(a.y, b.y) + kOutlinePixels)) - y0);
        for (int y = ey0; y < ey1; ++y)
            for (int x = ex0; x < ex1; ++x) {
                const engine::Vector2 c{static_cast<float>(x0 + x) + 0.5f, static_cast<float>(y0 + y) + 0.5f};
                // Half the line's width falls on either side of the edge: at 4 pixels, centres up
                // to 2 away turn dark. This pass runs after the fill and so draws over it.
                if (SegmentDistance(c, a, b) <= kOutlinePixels * 0.5f)
                    px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = line;
            }
    }
    tex->SetPixels32(px);
    return tex;
}

ColoringPart* ColoringPictures::BuildRegion(engine::Transform* parent, const std::string& name,
                                            std::shared_ptr<engine::Texture2D> texture,
                                            const std::vector<engine::Vector2>& localPath,
                                            engine::Vector3 position, bool nightLayer, int layer) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->layer = layer;
    go->transform()->SetLocalPosition(position);
    auto* collider = go->AddComponent<engine::PolygonCollider2D>();
    collider->SetPathCount(1);
    collider->SetPath(0, localPath);
    // The quad is a child of its own so that scaling it to the texture's size leaves the collider
    // on the parent unscaled.
    engine::GameObject* quad = engine::GameObject::Create("Mesh", go->transform());
    quad->layer = layer;
    auto* part = go->AddComponent<ColoringPart>();
    part->rend = quad->AddComponent<engine::RegionRenderer>();
    part->texture = std::move(texture);
    part->isNightLayer = nightLayer;
    // Comes last because it needs the quad, texture and night flag set above.
    part->Setup();
    return part;
}

engine::GameObject* ColoringPictures::Create(const std::string& name, engine::Vector3 position) {
    const ColoringPictureData* data = Find(name);
    if (!data) {
        engine::Log::Error("ColoringPictures: no picture \"" + name + "\"");
        return nullptr;
    }
    auto& shapes = S().shapes[name];
    // A new entry is empty and so never matches, as a picture has at least one region. Later
    // copies of the picture reuse these textures; paint goes into each part's own render texture.
    if (shapes.size() != data->regions.size()) {
        shapes.clear();
        for (const auto& r : data->regions) {
            const Box b = BoxOf(r.points);
            shapes.push_back(Rasterise(r.points, b.x0, b.y0, b.w, b.h));
        }
    }
    engine::GameObject* root = engine::GameObject::Create(name);
    root->transform()->SetPosition(position);
    // Lines and Frame stay empty here, but must be made before Parts to keep it at child index 2.
    engine::GameObject::Create("Lines", root->transform());
    engine::GameObject::Create("Frame", root->transform());
    engine::GameObject* parts = engine::GameObject::Create("Parts", root->transform());
    auto* area = root->AddComponent<PictureDrawArea>();
    const float cx = static_cast<float>(data->width) / 2, cy = static_cast<float>(data->height) / 2;
    for (size_t i = 0; i < data->regions.size(); ++i) {
        const auto& r = data->regions[i];
        const Box b = BoxOf(r.points);
        // The region object sits at its box's centre, measured from the picture's centre at 100
        // pixels a unit. In a picture 800 wide, a box from 100 to 300 has its centre at 200 and
        // lands at x -2.
        const engine::Vector2 centre{static_cast<float>(b.x0) + static_cast<float>(b.w) / 2,
                                     static_cast<float>(b.y0) + static_cast<float>(b.h) / 2};
        std::vector<engine::Vector2> local;
        // The collider path is relative to that centre: in the same example the point at x 100
        // becomes -1.
        for (const auto& p : r.points) local.push_back((p - centre) * 0.01f);
        // Later regions in front.
        const engine::Vector3 at{(centre.x - cx) / 100, (centre.y - cy) / 100, -0.1f * static_cast<float>(i)};
        ColoringPart* part =
            BuildRegion(parts->transform(), r.name, shapes[i], local, at, false, kColoringPictureLayer);
        if (i == 0) area->drawAreaCollider = part->GetComponent<engine::PolygonCollider2D>();
    }
    return root;
}

}  // namespace game
