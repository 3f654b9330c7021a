// The figures the window draws for skeletons: dolls, balls, the moving parts of the scenery and
// the quiz stage's curtains. They are drawn from flat shapes in the game's palette (an Ink outline,
// one highlight and one shade per main surface), posed from the skeleton's current animation.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/app/sdl_renderer.h"
#include "engine/core/transform.h"
#include "engine/skeleton/skeleton_animation.h"

namespace engine {
namespace {

constexpr Color Hex(unsigned rgb) {
    return Color{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}
// The palette.
constexpr Color kInk = Hex(0x3B2E5A), kCream = Hex(0xFFF4E0), kWhite = Hex(0xFFFFFF), kPeach = Hex(0xFFC8A2),
                kCoral = Hex(0xFF7B7B), kPink = Hex(0xFF9FD0), kBerry = Hex(0xC2457A), kLemon = Hex(0xFFD84D),
                kOrange = Hex(0xFFA64D), kMint = Hex(0x7FDDB5), kTeal = Hex(0x2FB8AC), kSky = Hex(0x7CC8FF),
                kBlue = Hex(0x4A7BE0), kLilac = Hex(0xB79CFF), kPurple = Hex(0x7E57C2), kWood = Hex(0xC98B5A),
                kWoodDark = Hex(0x8E5A3C), kGrey = Hex(0xC9C3D9);
constexpr float kOutlinePixels = 2;  // 4 px of the art's 2x pictures
constexpr float kPi = 3.14159265f;

Color Darker(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }
Color Lighter(Color c, float k) { return Color{c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }
Color Faded(Color c, float a) { return Color{c.r, c.g, c.b, c.a * a}; }

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }
bool StartsWith(const std::string& s, std::string_view part) { return s.rfind(part, 0) == 0; }

// A vector made longer by `pixels` (an outline around a shape of that half-axis).
Vector2 Grown(Vector2 v, float pixels) {
    const float m = v.Magnitude();
    return m > 1e-4f ? v * ((m + pixels) / m) : v;
}

// What plays on track 0: its name, how far into it (seconds) and its length.
struct Playing {
    std::string name;
    float time = 0;
    float length = 1;
    // 0..1 through the animation, held at 1 once it ended (unless it loops).
    float Progress() const { return std::clamp(time / length, 0.0f, 1.0f); }
};
Playing PlayingOf(const SkeletonAnimation& animation) {
    Playing p;
    if (const AnimationState* state = animation.state())
        if (TrackEntryPtr entry = state->GetCurrent(0); entry && !entry->IsEmptyAnimation()) {
            p.name = entry->animationName();
            p.time = entry->TrackTime();
            p.length = std::max(entry->AnimationEnd() - entry->AnimationStart(), 0.05f);
        }
    return p;
}
bool IsIdle(const Playing& p) { return p.name.empty() || StartsWith(p.name, "idle"); }
float EaseInOut(float t) { return t * t * (3 - 2 * t); }

}  // namespace

SdlRenderer::FigureFrame SdlRenderer::WorldFrame(const Transform& t) const {
    const Vector2 o = ToTarget(t.TransformPoint({0, 0, 0}));
    return {o, ToTarget(t.TransformPoint({1, 0, 0})) - o, ToTarget(t.TransformPoint({0, 1, 0})) - o};
}

SdlRenderer::FigureFrame SdlRenderer::UiFrame(const Vector2 (&c)[4], float height) {
    const Vector2 up = c[1] - c[0], across = c[3] - c[0];
    const float k = height > 0 ? 1 / height : 1;
    const float h = up.Magnitude(), w = across.Magnitude();
    // Units of the same size both ways: the rectangle's height over `height`.
    const Vector2 x = w > 1e-4f ? across * (h * k / w) : Vector2{h * k, 0};
    return {c[0] + across * 0.5f, x, up * k};
}

void SdlRenderer::OutlinedEllipse(Vector2 centre, Vector2 axisX, Vector2 axisY, Color fill) {
    FillEllipse(centre, Grown(axisX, kOutlinePixels), Grown(axisY, kOutlinePixels), Faded(kInk, fill.a));
    FillEllipse(centre, axisX, axisY, fill);
}

void SdlRenderer::OutlinedConvex(const Vector2* p, int count, Color fill) {
    if (count < 3 || count > 32) return;
    Vector2 centre{0, 0};
    for (int i = 0; i < count; ++i) centre = centre + p[i];
    centre = centre * (1.0f / static_cast<float>(count));
    Vector2 grown[32];
    for (int i = 0; i < count; ++i) grown[i] = centre + Grown(p[i] - centre, kOutlinePixels * 1.2f);
    FillConvex(grown, count, Faded(kInk, fill.a));
    FillConvex(p, count, fill);
}

void SdlRenderer::RoundBand(Vector2 a, Vector2 b, float width, Color color) {
    FillBand(a, b, width, width, color, color);
    const float r = width / 2;
    FillEllipse(a, {r, 0}, {0, r}, color);
    FillEllipse(b, {r, 0}, {0, r}, color);
}

void SdlRenderer::DrawSkeleton(const SkeletonAnimation& animation, const FigureFrame& frame, Color tint) {
    const Skeleton* skeleton = animation.skeleton();
    if (!skeleton) return;
    const std::string& figure = skeleton->data().figure();
    if (figure == "ball" || figure == "ballTop" || figure == "ballBottom")
        DrawBall(animation, figure, frame, tint);
    else if (figure == "object")
        DrawObjectFigure(animation, frame, tint);
    else
        DrawFigure(animation, frame, tint);
}

void SdlRenderer::DrawUiSkeleton(const SkeletonAnimation& animation, const Vector2 (&c)[4], Color tint) {
    const Skeleton* skeleton = animation.skeleton();
    if (!skeleton) return;
    if (skeleton->data().name() == "Curtains") {
        DrawCurtains(animation, c, tint);
        return;
    }
    // A doll stands in its rectangle; a ball (1.2 units) or a part of the scenery fills it.
    const std::string& figure = skeleton->data().figure();
    const float height = figure.empty() ? 1.7f : figure == "object" ? 1.0f : 1.2f;
    DrawSkeleton(animation, UiFrame(c, height), tint);
}

// ---- dolls ----

void SdlRenderer::DrawFigure(const SkeletonAnimation& animation, const FigureFrame& frame, Color tint) {
    const Skeleton* skeleton = animation.skeleton();
    if (!skeleton) return;
    const std::string& skin = skeleton->skinName();
    auto endsWith = [&](std::string_view end) {
        return skin.size() >= end.size() && skin.compare(skin.size() - end.size(), end.size(), end) == 0;
    };
    const bool side = !endsWith("_front") && Contains(skin, "_side");
    // Facing: +1 right, -1 left; the skeleton's own mirroring flips it again.
    const float face = side && endsWith("sideLeft") ? -1.0f : 1.0f;
    const float sx = skeleton->scaleX * face, sy = skeleton->scaleY;
    auto at = [&](float x, float y) { return frame.At(x * sx, y * sy); };
    const float unit = frame.y.Magnitude() * std::fabs(sy);  // pixels per unit
    if (!(unit > 0.5f) || !std::isfinite(unit)) return;
    auto ellipse = [&](float x, float y, float rx, float ry, Color color, bool outline = true) {
        const Vector2 c = at(x, y);
        const Vector2 ax = at(x + rx, y) - c, ay = at(x, y + ry) - c;
        if (outline)
            OutlinedEllipse(c, ax, ay, color);
        else
            FillEllipse(c, ax, ay, color);
    };
    // A limb: its ends lie under a shoe, a hand or the dress, so a plain band with its outline.
    auto limb = [&](float x0, float y0, float x1, float y1, float width, Color color) {
        const Vector2 a = at(x0, y0), b = at(x1, y1);
        const float w = width * unit;
        FillBand(a, b, w + 2 * kOutlinePixels, w + 2 * kOutlinePixels, Faded(kInk, color.a), Faded(kInk, color.a));
        FillBand(a, b, w, w, color, color);
    };
    auto line = [&](float x0, float y0, float x1, float y1, float width, Color color) {
        RoundBand(at(x0, y0), at(x1, y1), std::max(1.5f, width * unit), color);
    };
    // An arc of a circle as a stroke (the smile), from angle a0 to a1 in degrees.
    auto arc = [&](float cx, float cy, float r, float a0, float a1, float width) {
        constexpr int kSteps = 3;
        const float w = std::max(1.5f, width * unit);
        Vector2 p[kSteps + 1];
        for (int i = 0; i <= kSteps; ++i) {
            const float a = (a0 + (a1 - a0) * static_cast<float>(i) / kSteps) * kPi / 180;
            p[i] = at(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        for (int i = 0; i < kSteps; ++i) FillBand(p[i], p[i + 1], w, w, kInk * tint, kInk * tint);
        for (int i : {0, kSteps}) FillEllipse(p[i], {w / 2, 0}, {0, w / 2}, kInk * tint);
    };
    auto polygon = [&](std::initializer_list<Vector2> points, Color color, bool outline = true) {
        Vector2 p[16];
        int n = 0;
        for (const Vector2& v : points)
            if (n < 16) p[n++] = at(v.x, v.y);
        if (outline)
            OutlinedConvex(p, n, color);
        else
            FillConvex(p, n, color);
    };

    // The doll type: the data's own name, or for a shared skeleton (the dance game's and the
    // sequence game's dolls) the type its skin names ("Zarabel_front").
    const std::string& dataName = skeleton->data().name();
    std::string type = dataName;
    Color typeColour = skeleton->data().color();
    if (const size_t cut = skin.find('_'); cut != std::string::npos && cut > 0 && skin.compare(0, cut, dataName) != 0) {
        type = skin.substr(0, cut);
        auto known = dollColours_.find(type);
        if (known == dollColours_.end()) {
            std::shared_ptr<const SkeletonData> own = SkeletonData::Load(type);
            known = dollColours_.emplace(type, own ? own->color() : typeColour).first;
        }
        typeColour = known->second;
    }
    // Hair from the palette, the same for every doll of a type.
    unsigned hash = 0;
    for (char ch : type) hash = hash * 31u + static_cast<unsigned char>(ch);
    constexpr Color kHair[] = {kWoodDark, kWood, kOrange, kLemon, kBerry, kPurple, kInk};
    const Color hair = kHair[hash % 7] * tint;
    const Color cloth = typeColour * tint;
    const Color clothShade = Darker(cloth, 0.75f), clothLight = Lighter(cloth, 0.45f);
    const Color skinTone = kPeach * tint, skinShade = Color::LerpUnclamped(kPeach, kCoral, 0.3f) * tint;
    const Color shoes = Darker(typeColour, 0.5f) * tint;
    const Color ink = kInk * tint, white = kWhite * tint;

    // A little life from the animation: steps while walking, a bounce while dancing or jumping.
    const Playing playing = PlayingOf(animation);
    float step = 0, bounce = 0;
    if (Contains(playing.name, "walk") || Contains(playing.name, "Walk") || Contains(playing.name, "drag"))
        step = std::sin(2 * kPi * playing.time / 0.55f);
    if (Contains(playing.name, "dance") || Contains(playing.name, "Jump") || Contains(playing.name, "Spin") ||
        Contains(playing.name, "Wave") || Contains(playing.name, "jump"))
        bounce = 0.05f * std::fabs(std::sin(2 * kPi * playing.time / 0.6f));
    const float b = bounce;

    float handX = 0, handY = 0;
    if (!side) {
        // Legs and shoes, arms with short sleeves, the dress with its hem, the head with hair.
        for (float s : {-1.0f, 1.0f}) {
            limb(s * 0.1f, 0.42f + b, s * 0.12f, 0.1f + b, 0.11f, skinTone);
            ellipse(s * 0.13f, 0.07f + b, 0.1f, 0.065f, shoes);
        }
        const float wave = Contains(playing.name, "Wave") || Contains(playing.name, "wave")
                               ? std::sin(2 * kPi * playing.time / 0.5f)
                               : 0.0f;
        for (float s : {-1.0f, 1.0f}) {
            const float up = s > 0 && wave != 0 ? 0.45f + 0.08f * wave : 0.0f;
            limb(s * 0.22f, 0.82f + b, s * 0.37f, 0.52f + b + up, 0.085f, skinTone);
            ellipse(s * 0.38f, 0.5f + b + up, 0.055f, 0.055f, skinTone);
        }
        handX = 0.38f;
        handY = 0.5f + b;
        polygon({{-0.19f, 0.9f + b}, {0.19f, 0.9f + b}, {0.25f, 0.66f + b}, {0.31f, 0.38f + b},
                 {0.27f, 0.34f + b}, {-0.27f, 0.34f + b}, {-0.31f, 0.38f + b}, {-0.25f, 0.66f + b}},
                cloth);
        // Shade down the right, a light fold on the left, the hem band and two buttons.
        polygon({{0.12f, 0.86f + b}, {0.19f, 0.88f + b}, {0.25f, 0.66f + b}, {0.3f, 0.39f + b}, {0.18f, 0.37f + b}},
                clothShade, false);
        polygon({{-0.15f, 0.8f + b}, {-0.1f, 0.8f + b}, {-0.14f, 0.56f + b}, {-0.2f, 0.56f + b}}, clothLight, false);
        line(-0.28f, 0.41f + b, 0.28f, 0.41f + b, 0.035f, clothLight);
        for (float y : {0.78f, 0.66f}) ellipse(0, y + b, 0.025f, 0.025f, clothLight, false);
        for (float s : {-1.0f, 1.0f}) limb(s * 0.17f, 0.86f + b, s * 0.27f, 0.74f + b, 0.12f, cloth);
        // The head: hair behind, the face, the fringe over it.
        ellipse(0, 1.22f + b, 0.33f, 0.32f, hair);
        ellipse(0, 1.17f + b, 0.27f, 0.25f, skinTone);
        ellipse(0.08f, 1.1f + b, 0.17f, 0.12f, skinShade, false);
        ellipse(0, 1.17f + b, 0.25f, 0.22f, skinTone, false);
        polygon({{-0.27f, 1.3f + b}, {-0.18f, 1.42f + b}, {0, 1.47f + b}, {0.18f, 1.42f + b}, {0.27f, 1.3f + b},
                 {0.1f, 1.33f + b}, {-0.1f, 1.33f + b}},
                hair, false);
        ellipse(-0.14f, 1.43f + b, 0.06f, 0.03f, Lighter(hair, 0.35f), false);
        // Eyes with a glint, rosy cheeks, a smile.
        for (float s : {-1.0f, 1.0f}) {
            ellipse(s * 0.1f, 1.19f + b, 0.042f, 0.058f, ink, false);
            ellipse(s * 0.1f - 0.014f, 1.21f + b, 0.016f, 0.016f, white, false);
            ellipse(s * 0.18f, 1.1f + b, 0.045f, 0.028f, Faded(kPink * tint, 0.9f), false);
        }
        arc(0, 1.13f + b, 0.07f, 200, 340, 0.028f);
    } else {
        for (float s : {-1.0f, 1.0f}) {
            const float swing = 0.07f * step * s;
            limb(s * 0.04f, 0.42f + b, s * 0.05f + swing, 0.1f + b, 0.11f, s < 0 ? skinShade : skinTone);
            ellipse(s * 0.05f + swing + 0.04f, 0.07f + b, 0.1f, 0.06f, s < 0 ? Darker(shoes, 0.85f) : shoes);
        }
        polygon({{-0.15f, 0.9f + b}, {0.15f, 0.9f + b}, {0.2f, 0.66f + b}, {0.25f, 0.38f + b},
                 {0.21f, 0.34f + b}, {-0.21f, 0.34f + b}, {-0.25f, 0.38f + b}, {-0.2f, 0.66f + b}},
                cloth);
        polygon({{-0.2f, 0.6f + b}, {-0.14f, 0.6f + b}, {-0.17f, 0.38f + b}, {-0.24f, 0.38f + b}}, clothShade, false);
        line(-0.23f, 0.41f + b, 0.23f, 0.41f + b, 0.035f, clothLight);
        const float armSwing = -0.08f * step;
        limb(0.02f, 0.82f + b, 0.14f + armSwing, 0.54f + b, 0.085f, skinTone);
        ellipse(0.15f + armSwing, 0.52f + b, 0.055f, 0.055f, skinTone);
        limb(0.0f, 0.86f + b, 0.06f + armSwing * 0.4f, 0.73f + b, 0.12f, cloth);
        handX = 0.15f + armSwing;
        handY = 0.52f + b;
        // Hair behind, the face turned right, the fringe; one eye, a cheek, a smile.
        ellipse(-0.04f, 1.22f + b, 0.32f, 0.32f, hair);
        ellipse(0.05f, 1.17f + b, 0.26f, 0.25f, skinTone);
        polygon({{-0.2f, 1.34f + b}, {-0.1f, 1.44f + b}, {0.06f, 1.47f + b}, {0.22f, 1.41f + b}, {0.3f, 1.3f + b},
                 {0.1f, 1.34f + b}},
                hair, false);
        ellipse(-0.26f, 1.12f + b, 0.08f, 0.16f, hair, false);  // hair at the back of the neck
        ellipse(0.18f, 1.19f + b, 0.04f, 0.056f, ink, false);
        ellipse(0.166f, 1.21f + b, 0.015f, 0.015f, white, false);
        ellipse(0.22f, 1.1f + b, 0.04f, 0.026f, Faded(kPink * tint, 0.9f), false);
        arc(0.2f, 1.13f + b, 0.06f, 240, 330, 0.028f);
    }

    // What it holds: every slot that shows an attachment its setup pose does not (a snack, a
    // phone, a plate, the powder box), drawn small by its hand.
    float held = 0;
    for (const Slot& slot : skeleton->slots()) {
        if (slot.attachment.empty() || slot.attachment == slot.data->attachment ||
            !skeleton->VisibleAttachment(slot))
            continue;
        const std::string& what = slot.attachment;
        if (Contains(what, "chair")) continue;  // the kitchen's chair has its own picture
        const float x = handX + 0.04f, y = handY + 0.06f + held;
        if (Contains(what, "carrot")) {
            polygon({{x - 0.06f, y + 0.08f}, {x + 0.06f, y + 0.08f}, {x, y - 0.12f}}, kOrange * tint);
            line(x, y + 0.08f, x - 0.03f, y + 0.15f, 0.03f, kMint * tint);
            line(x, y + 0.08f, x + 0.04f, y + 0.14f, 0.03f, kTeal * tint);
        } else if (Contains(what, "cookie")) {
            ellipse(x, y, 0.08f, 0.08f, kWood * tint);
            for (float d : {-0.03f, 0.03f}) ellipse(x + d, y + d * 0.6f, 0.014f, 0.014f, kWoodDark * tint, false);
        } else if (Contains(what, "cupcake")) {
            polygon({{x - 0.07f, y}, {x + 0.07f, y}, {x + 0.05f, y - 0.09f}, {x - 0.05f, y - 0.09f}}, kWood * tint);
            ellipse(x, y + 0.03f, 0.08f, 0.05f, kPink * tint);
            ellipse(x, y + 0.08f, 0.018f, 0.018f, kCoral * tint, false);
        } else if (Contains(what, "toast")) {
            ellipse(x, y + 0.04f, 0.08f, 0.05f, kWood * tint);
            polygon({{x - 0.07f, y + 0.04f}, {x + 0.07f, y + 0.04f}, {x + 0.07f, y - 0.08f}, {x - 0.07f, y - 0.08f}},
                    kWood * tint);
            polygon({{x - 0.05f, y + 0.03f}, {x + 0.05f, y + 0.03f}, {x + 0.05f, y - 0.06f}, {x - 0.05f, y - 0.06f}},
                    kLemon * tint, false);
        } else if (Contains(what, "phone")) {
            polygon({{x - 0.045f, y + 0.08f}, {x + 0.045f, y + 0.08f}, {x + 0.045f, y - 0.08f}, {x - 0.045f, y - 0.08f}},
                    kBlue * tint);
            polygon({{x - 0.03f, y + 0.06f}, {x + 0.03f, y + 0.06f}, {x + 0.03f, y - 0.05f}, {x - 0.03f, y - 0.05f}},
                    kSky * tint, false);
        } else if (Contains(what, "plate")) {
            ellipse(x, y - 0.04f, 0.13f, 0.04f, kWhite * tint);
            ellipse(x, y - 0.04f, 0.08f, 0.022f, kGrey * tint, false);
        } else if (Contains(what, "puff")) {
            ellipse(x, y, 0.06f, 0.06f, kWhite * tint);
        } else if (Contains(what, "powder")) {
            ellipse(x, y, 0.08f, 0.05f, kPink * tint);
            ellipse(x - 0.02f, y + 0.015f, 0.03f, 0.015f, Lighter(kPink, 0.5f) * tint, false);
        } else {
            ellipse(x, y, 0.07f, 0.07f, kLemon * tint);
        }
        held += 0.2f;
    }
}

// ---- balls ----

void SdlRenderer::DrawBall(const SkeletonAnimation& animation, const std::string& figure, const FigureFrame& frame,
                           Color tint) {
    const Skeleton* skeleton = animation.skeleton();
    if (!skeleton) return;
    // The skin names the look ("pinkDotsBall", "blueStripesBall", "-goldUnwrappedBall"): its
    // colour and its pattern; without a skin, the data's colour, plain.
    const std::string& skin = skeleton->skinName();
    Color base = skeleton->data().color(), trim = kWhite;
    struct Named {
        const char* word;
        Color base, trim;
    };
    constexpr Named kColours[] = {{"blue", kSky, kBlue},     {"green", kMint, kTeal},  {"pink", kPink, kBerry},
                                  {"yellow", kLemon, kOrange}, {"gold", kLemon, kOrange}, {"purple", kLilac, kPurple},
                                  {"red", kCoral, kBerry},     {"orange", kOrange, kCoral}};
    for (const Named& n : kColours)
        if (Contains(skin, n.word)) {
            base = n.base;
            trim = n.trim;
            break;
        }
    const bool dots = Contains(skin, "Dots"), stripes = Contains(skin, "Stripes");
    base = base * tint;
    trim = trim * tint;
    const Color shade = Darker(base, 0.82f), light = Lighter(base, 0.6f);

    const float r = 0.6f;  // a ball of 1.2 units across at scale 1, standing on its position
    const Vector2 centre = frame.At(0, r), ax = frame.x * r, ay = frame.y * r;
    const bool whole = figure == "ball";
    const bool top = figure == "ballTop";
    // A point of the ball's unit disc (u right, v up).
    auto on = [&](float u, float v) { return centre + ax * u + ay * v; };
    // A part of the disc between heights v0 and v1 (convex), as a polygon.
    auto slab = [&](float v0, float v1, Color color) {
        constexpr int kSteps = 8;
        Vector2 p[2 * kSteps + 2];
        int n = 0;
        const float a0 = std::asin(std::clamp(v0, -1.0f, 1.0f)), a1 = std::asin(std::clamp(v1, -1.0f, 1.0f));
        for (int i = 0; i <= kSteps; ++i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / kSteps;
            p[n++] = on(std::cos(a), std::sin(a));
        }
        for (int i = 0; i <= kSteps; ++i) {
            const float a = a1 + (a0 - a1) * static_cast<float>(i) / kSteps;
            p[n++] = on(-std::cos(a), std::sin(a));
        }
        FillConvex(p, n, color);
    };
    const float lo = whole ? -1.0f : top ? 0.0f : -1.0f, hi = whole ? 1.0f : top ? 1.0f : 0.0f;
    if (whole) {
        OutlinedEllipse(centre, ax, ay, shade);
        // The lit part up and to the left leaves a crescent of shade down the right.
        FillEllipse(on(-0.07f, 0.07f), ax * 0.9f, ay * 0.9f, base);
    } else {
        // The outline, the half in its shade, then the lit part.
        const Vector2 gx = Grown(ax, kOutlinePixels), gy = Grown(ay, kOutlinePixels);
        auto halfOf = [&](Vector2 hx, Vector2 hy, Vector2 c, Color color, float extra) {
            constexpr int kSteps = 16;
            Vector2 p[kSteps + 1];
            const Vector2 down = (hy * (1.0f / std::max(hy.Magnitude(), 1e-4f))) * extra * (top ? -1.0f : 1.0f);
            for (int i = 0; i <= kSteps; ++i) {
                const float a = kPi * static_cast<float>(i) / kSteps;
                p[i] = c + hx * std::cos(a) + hy * ((top ? 1.0f : -1.0f) * std::sin(a)) + down;
            }
            FillConvex(p, kSteps + 1, color);
        };
        halfOf(gx, gy, centre, Faded(kInk, base.a), kOutlinePixels);
        halfOf(ax, ay, centre, shade, 0);
        halfOf(ax * 0.9f, ay * 0.9f, on(-0.07f, top ? 0.02f : -0.02f), base, 0);
    }
    if (stripes) {
        for (float v : {-0.55f, 0.05f, 0.6f}) {
            const float v0 = std::max(v - 0.09f, lo), v1 = std::min(v + 0.09f, hi);
            if (v1 > v0) slab(v0, v1, trim);
        }
    } else if (dots) {
        constexpr float kDots[][2] = {{-0.45f, 0.4f}, {0.35f, 0.55f}, {0.05f, -0.05f}, {-0.4f, -0.5f},
                                      {0.5f, -0.3f},  {-0.05f, 0.75f}, {0.1f, -0.7f}};
        for (const auto& d : kDots)
            if (d[1] - 0.12f >= lo && d[1] + 0.12f <= hi) FillEllipse(on(d[0], d[1]), ax * 0.12f, ay * 0.12f, trim);
    } else {
        // A plain ball: a star of the trim colour on its front.
        if (0.0f >= lo && 0.0f <= hi && whole) {
            Vector2 star[10];
            for (int i = 0; i < 10; ++i) {
                const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
                const float k = i % 2 == 0 ? 0.38f : 0.16f;
                star[i] = on(k * std::cos(a), k * std::sin(a));
            }
            for (int i = 0; i < 5; ++i) {
                const Vector2 tri[3] = {on(0, 0), star[(2 * i + 9) % 10], star[2 * i]};
                const Vector2 tri2[3] = {on(0, 0), star[2 * i], star[2 * i + 1]};
                FillConvex(tri, 3, trim);
                FillConvex(tri2, 3, trim);
            }
        }
    }
    // The shine, up on the left.
    if (hi > 0.3f) FillEllipse(on(-0.38f, 0.5f), ax * 0.16f, ay * 0.1f, Faded(light, 0.9f));
    // The zip along the cut, so the two halves read as a ball that opens.
    if (!whole) {
        FillBand(on(-1, 0), on(1, 0), 2 * kOutlinePixels + 3, 2 * kOutlinePixels + 3, Faded(kInk, base.a),
                 Faded(kInk, base.a));
        FillBand(on(-0.97f, 0), on(0.97f, 0), 3, 3, kLemon * tint, kLemon * tint);
    }
}

// ---- the scenery's moving parts ----

void SdlRenderer::DrawObjectFigure(const SkeletonAnimation& animation, const FigureFrame& frame, Color tint) {
    const Skeleton* skeleton = animation.skeleton();
    if (!skeleton) return;
    const std::string& name = skeleton->data().name();
    const Playing playing = PlayingOf(animation);
    const bool idle = IsIdle(playing);
    const float t = playing.time;
    const float sx = skeleton->scaleX, sy = skeleton->scaleY;
    auto at = [&](float x, float y) { return frame.At(x * sx, y * sy); };
    const float unit = frame.y.Magnitude() * std::fabs(sy);
    if (!(unit > 0.5f) || !std::isfinite(unit)) return;
    auto box = [&](float x0, float y0, float x1, float y1, Color color, bool outline = true) {
        const Vector2 p[4] = {at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)};
        if (outline)
            OutlinedConvex(p, 4, color);
        else
            FillConvex(p, 4, color);
    };
    auto ellipse = [&](float x, float y, float rx, float ry, Color color, bool outline = true) {
        const Vector2 c = at(x, y);
        if (outline)
            OutlinedEllipse(c, at(x + rx, y) - c, at(x, y + ry) - c, color);
        else
            FillEllipse(c, at(x + rx, y) - c, at(x, y + ry) - c, color);
    };
    auto line = [&](float x0, float y0, float x1, float y1, float width, Color color) {
        RoundBand(at(x0, y0), at(x1, y1), std::max(1.5f, width * unit), color);
    };
    const Color ink = kInk * tint;
    // How far a door stands open through a play: swings open, holds, swings shut at the end.
    auto doorOpen = [&](float openFrom, float closeFrom) {
        if (idle) return 0.0f;
        const float p = playing.Progress();
        if (p < openFrom) return EaseInOut(std::clamp(p / std::max(openFrom, 0.01f) * 3, 0.0f, 1.0f));
        if (p > closeFrom) return 1 - EaseInOut(std::clamp((p - closeFrom) / std::max(1 - closeFrom, 0.01f), 0.0f, 1.0f));
        return 1.0f;
    };

    if (name == "ClosetDoors") {
        // Two doors over the closet's front that open to the sides while a doll dresses.
        const float open = doorOpen(0.15f, 0.8f);
        box(-0.82f, -1.0f, 0.82f, 0.95f, kPurple * tint);
        for (float y : {0.45f, -0.2f}) line(-0.7f, y, 0.7f, y, 0.05f, kLilac * tint);
        for (float s : {-1.0f, 1.0f}) {
            const float hinge = s * 0.82f, w = 0.8f * (1 - 0.85f * open);
            const float inner = hinge - s * w;
            const float x0 = std::min(hinge, inner), x1 = std::max(hinge, inner);
            box(x0, -1.0f, x1, 0.95f, kWood * tint);
            box(x0 + 0.03f, 0.5f, x1 - 0.03f, 0.85f, Lighter(kWood, 0.25f) * tint, false);
            box(s > 0 ? x0 : x1 - 0.1f, -0.95f, s > 0 ? x0 + 0.1f : x1, 0.9f, kWoodDark * tint, false);
            if (w > 0.2f) ellipse(inner + s * 0.1f, -0.05f, 0.05f, 0.05f, kLemon * tint);
        }
        return;
    }
    if (name == "Fridge") {
        // The fridge's door: it swings open on its left hinge while a doll takes a snack.
        const float open = doorOpen(0.2f, 0.45f);
        box(-0.48f, -1.1f, 0.48f, 0.9f, kCream * tint);
        for (float y : {0.4f, -0.2f, -0.75f}) line(-0.4f, y, 0.4f, y, 0.04f, kGrey * tint);
        if (open > 0.05f) {
            ellipse(-0.15f, 0.5f, 0.12f, 0.08f, kOrange * tint);
            ellipse(0.18f, -0.1f, 0.1f, 0.1f, kPink * tint);
            box(-0.3f, -0.65f, -0.05f, -0.45f, kLemon * tint);
        }
        const float w = 0.96f * (1 - 0.8f * open);
        box(-0.48f, -1.1f, -0.48f + w, 0.9f, kWhite * tint);
        box(-0.48f + w * 0.55f, 0.45f, -0.48f + w * 0.9f, 0.82f, Lighter(kSky, 0.5f) * tint, false);
        box(-0.48f, -1.05f, -0.48f + w * 0.15f, 0.85f, kGrey * tint, false);
        line(-0.48f, 0.15f, -0.48f + w, 0.15f, 0.03f, ink);
        if (w > 0.3f) {
            line(-0.48f + w - 0.1f, 0.55f, -0.48f + w - 0.1f, 0.3f, 0.05f, kGrey * tint);
            line(-0.48f + w - 0.1f, -0.05f, -0.48f + w - 0.1f, -0.4f, 0.05f, kGrey * tint);
        }
        return;
    }
    if (name == "DrumKit") {
        // A snare drum and a cymbal on its stand that shakes while the drums play.
        const float hit = idle ? 0.0f : std::fabs(std::sin(2 * kPi * t / 0.4f));
        line(0.35f, -0.55f, 0.35f, 0.35f, 0.04f, kGrey * tint);
        const float tilt = 0.06f * hit;
        const Vector2 cymbal[4] = {at(0.08f, 0.36f - tilt), at(0.35f, 0.43f), at(0.62f, 0.36f + tilt),
                                   at(0.35f, 0.31f)};
        OutlinedConvex(cymbal, 4, kLemon * tint);
        box(-0.32f, -0.55f, 0.18f, -0.18f, kCoral * tint);
        box(-0.32f, -0.5f, 0.18f, -0.44f, kWhite * tint, false);
        box(-0.32f, -0.29f, 0.18f, -0.23f, kWhite * tint, false);
        ellipse(-0.07f, -0.18f, 0.25f, 0.07f, kCream * tint);
        if (!idle) {
            const float lift = 0.12f * hit;
            line(-0.25f, -0.12f + lift, -0.45f, 0.15f + lift, 0.035f, kWood * tint);
            line(0.1f, -0.12f + 0.12f - lift, 0.28f, 0.18f - lift, 0.035f, kWood * tint);
        }
        return;
    }
    if (name == "ArcadeMachine") {
        // The machine's screen: dark while nobody plays, bright with a game on it when a doll does.
        box(-0.42f, -0.32f, 0.42f, 0.32f, kPurple * tint);
        box(-0.34f, -0.25f, 0.34f, 0.25f, (idle ? kInk : kBlue) * tint, false);
        if (idle) {
            box(-0.28f, 0.1f, -0.12f, 0.18f, Faded(kLilac * tint, 0.6f), false);
        } else {
            const float x = -0.22f + 0.44f * (0.5f + 0.5f * std::sin(2 * kPi * t / 1.3f));
            const float y = -0.12f + 0.2f * std::fabs(std::sin(2 * kPi * t / 0.7f));
            ellipse(x, y, 0.05f, 0.05f, kLemon * tint, false);
            box(-0.3f, -0.22f, 0.3f, -0.17f, kMint * tint, false);
            for (int i = 0; i < 3; ++i) {
                const bool on = static_cast<int>(t / 0.25f + static_cast<float>(i)) % 2 == 0;
                ellipse(-0.2f + 0.2f * static_cast<float>(i), 0.17f, 0.035f, 0.035f, (on ? kPink : kCoral) * tint, false);
            }
        }
        return;
    }
    if (name == "Magazine") {
        // A magazine on the table; a doll takes it up to read.
        const float lift = idle ? 0.0f : std::sin(kPi * playing.Progress()) * 0.35f;
        const Vector2 p[4] = {at(-0.3f, -0.05f + lift), at(-0.26f, 0.07f + lift), at(0.3f, 0.09f + lift),
                              at(0.28f, -0.04f + lift)};
        OutlinedConvex(p, 4, kPink * tint);
        line(-0.16f, 0.0f + lift, 0.14f, 0.02f + lift, 0.025f, kWhite * tint);
        line(-0.02f, -0.04f + lift, 0.0f, 0.08f + lift, 0.02f, kBerry * tint);
        return;
    }
    if (name == "SlideFloat") {
        // The ring at the foot of the slide, bobbing when a doll lands.
        const float bob = idle ? 0.02f * std::sin(2 * kPi * t / 2) : 0.06f * std::sin(2 * kPi * t / 0.8f);
        ellipse(0, 0.12f + bob, 0.55f, 0.2f, kOrange * tint);
        for (float s : {-1.0f, 1.0f}) ellipse(s * 0.38f, 0.12f + bob, 0.08f, 0.13f, kWhite * tint, false);
        ellipse(0, 0.14f + bob, 0.26f, 0.08f, kSky * tint);
        ellipse(-0.2f, 0.22f + bob, 0.1f, 0.03f, Lighter(kOrange, 0.5f) * tint, false);
        return;
    }
    if (name == "SlideWing") {
        // A pennant on a pole at the top of the slide that flutters while a doll slides.
        const float flap = (idle ? 0.03f : 0.1f) * std::sin(2 * kPi * t / (idle ? 2.0f : 0.35f));
        line(0, -0.4f, 0, 0.45f, 0.04f, kGrey * tint);
        const Vector2 flag[3] = {at(0.02f, 0.45f), at(0.02f, 0.15f), at(0.5f, 0.3f + flap)};
        OutlinedConvex(flag, 3, kTeal * tint);
        const Vector2 stripe[3] = {at(0.05f, 0.36f), at(0.05f, 0.24f), at(0.3f, 0.3f + flap * 0.6f)};
        FillConvex(stripe, 3, kMint * tint);
        ellipse(0, 0.48f, 0.04f, 0.04f, kLemon * tint);
        return;
    }
    // Anything else that plays: a round token in its data's colour that beats while it plays.
    float beat = 1;
    if (!idle) beat = 1 + 0.12f * std::sin(2 * kPi * t / std::min(playing.length, 1.0f));
    const Color body = skeleton->data().color() * tint;
    ellipse(0, 0.3f, 0.3f * beat, 0.24f * beat, body);
    ellipse(-0.1f, 0.38f, 0.08f * beat, 0.05f * beat, Lighter(body, 0.5f), false);
}

void SdlRenderer::DrawCurtains(const SkeletonAnimation& animation, const Vector2 (&c)[4], Color tint) {
    // How far open: closed while idle, opening and closing through those animations.
    const Playing playing = PlayingOf(animation);
    float open = 0;
    if (playing.name == "curtainsOpen") open = EaseInOut(playing.Progress());
    if (playing.name == "curtainsClose") open = 1 - EaseInOut(playing.Progress());
    const Vector2 across = c[3] - c[0], up = c[1] - c[0];
    auto at = [&](float u, float v) { return c[0] + across * u + up * v; };  // 0..1 of the rectangle
    const float sway = 0.004f * std::sin(2 * kPi * playing.time / 2.0f);
    const Color cloth = kBerry * tint, fold = Darker(kBerry, 0.78f) * tint, light = Lighter(kBerry, 0.3f) * tint;
    // Each curtain from its side to its inner edge; gathered, its folds come closer together.
    for (float s : {-1.0f, 1.0f}) {
        const float outer = s < 0 ? 0.0f : 1.0f;
        const float width = 0.5f - 0.4f * open;
        const float inner = outer - s * width;
        const float bottomInner = inner + s * 0.02f * open + sway;  // the tied-back edge leans out
        const Vector2 panel[4] = {at(outer, 0), at(outer, 1), at(inner, 1), at(bottomInner, 0)};
        FillConvex(panel, 4, Faded(kInk, tint.a));
        const Vector2 inside[4] = {at(outer, 0), at(outer, 1), at(inner + s * 0.004f, 1),
                                   at(bottomInner + s * 0.004f, 0)};
        FillConvex(inside, 4, cloth);
        constexpr int kFolds = 6;
        for (int i = 0; i < kFolds; ++i) {
            const float k = (static_cast<float>(i) + 0.6f) / kFolds;
            const float x0 = outer - s * width * k, x1 = outer + (bottomInner - outer) * k;
            // A shaded fold with a thin lit edge beside it.
            const float half = 0.016f * (1 - 0.5f * open), lit = 0.004f;
            const Vector2 f[4] = {at(x0 - half, 1), at(x0 + half, 1), at(x1 + half, 0), at(x1 - half, 0)};
            FillConvex(f, 4, fold);
            const float e = s * (half + 0.012f);
            const Vector2 g[4] = {at(x0 + e - lit, 1), at(x0 + e + lit, 1), at(x1 + e + lit, 0), at(x1 + e - lit, 0)};
            FillConvex(g, 4, light);
        }
        // The tie-back when open.
        if (open > 0.3f) {
            const float x = outer + (inner - outer) * 0.55f;
            const Vector2 tie[4] = {at(outer, 0.42f), at(outer, 0.46f), at(x, 0.45f), at(x, 0.41f)};
            OutlinedConvex(tie, 4, kLemon * tint);
        }
    }
    // The pelmet across the top, scalloped, with its gold trim.
    const Vector2 band[4] = {at(0, 0.9f), at(0, 1), at(1, 1), at(1, 0.9f)};
    OutlinedConvex(band, 4, kPurple * tint);
    constexpr int kScallops = 12;
    for (int i = 0; i < kScallops; ++i) {
        const float u = (static_cast<float>(i) + 0.5f) / kScallops;
        const Vector2 centre = at(u, 0.9f);
        OutlinedEllipse(centre, across * (0.5f / kScallops), up * 0.03f, kPurple * tint);
    }
    const Vector2 trim[4] = {at(0, 0.905f), at(0, 0.92f), at(1, 0.92f), at(1, 0.905f)};
    FillConvex(trim, 4, kLemon * tint);
}

}  // namespace engine
