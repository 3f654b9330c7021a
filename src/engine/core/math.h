/*
 * Value types for 2D and 3D vectors, rotations, colours, boxes and keyframed curves, with scalar
 * helpers in Mathf. The short operations are inline and build on the operators: a distance is the
 * magnitude of a difference, and LerpUnclamped is a + (b - a) * t throughout. Binary operators
 * return new values, while the compound assignments change the left side and return it for
 * chaining. The inline code does not validate its input, so zero divisors and NaN follow ordinary
 * float rules. Where equality is defined it is exact, with no tolerance.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // With IEEE floats (3, 0) / 0 gives infinity in x and NaN in y; nothing throws, and the NaN
    // then spreads through later arithmetic.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // 0 and -0 compare equal, but NaN equals nothing, so a vector holding one differs even from
    // its own copy.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, so a range test compares with the squared limit: (3, 4) gives 25,
    // which is within range 5 because 25 <= 5 * 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const;
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);  // t clamped to [0, 1]
    // A t outside [0, 1] extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0). At t = 1
    // rounding in b - a can leave the result slightly off b.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Being implicit, this lets a 2D point go wherever a Vector3 is expected, landing on z = 0.
    // The way back is explicit because it discards z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 XY() const { return {x, y}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and order matters: Right x Up is (0, 0, 1), which is Forward,
    // while Up x Right is its negative. Parallel inputs give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component; operator* takes only a scalar, so this needs its own
    // name.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped to [0, 1]
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    // velocity is a mutable reference, so the caller must supply a variable of its own rather than
    // a temporary. The default maxSpeed of infinity sets no cap.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = INFINITY);
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

// Rotation as a unit quaternion. Euler angles are in degrees, applied z, then x, then y.
struct Quaternion {
    // The w = 1 default makes an untouched quaternion the identity rather than an all-zero value,
    // which is no rotation. Equality compares components, so q and -q differ although they
    // describe the same rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    Vector3 EulerAngles() const;  // each in [0, 360)
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;  // rotate v
    // The conjugate, which equals the inverse only at unit length. At length 2 the true inverse
    // would be this divided by 4, so a drifted quaternion needs Normalized first.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to [0, 1]
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);  // t may overshoot
    static float Angle(Quaternion a, Quaternion b);  // degrees
};

// Declared ahead because Color and Color32 each name the other in a converting constructor.
struct Color32;

// Linear RGBA with components in [0, 1] (not clamped by arithmetic).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    Color(Color32 c);  // NOLINT: implicit, as the engine converts both ways

    // Alpha takes part like the other channels: the sum of two opaque colours has a = 2, and their
    // difference has a = 0.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Scales alpha too, so White() * 0.5f is half transparent as well as grey. LerpUnclamped
    // relies on this to blend all four channels.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static Color Lerp(Color a, Color b, float t);  // t clamped
    static constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
    // h, s, v in [0, 1]; alpha 1.
    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(Color c, float& h, float& s, float& v);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

// 8-bit RGBA.
struct Color32 {
    // Opaque black by default, matching the default Color, whose alpha of 1 is the same full
    // opacity on its own scale.
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(Color c);  // NOLINT: rounds and clamps each component
    constexpr bool operator==(const Color32&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Half-open: the x and y edges are inside, xMax and yMax are not. With x = 0 and width = 10, 0
    // is in and 10 is out, so rects that meet at an edge don't both claim a point on it. A zero or
    // negative width or height contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// Stored as centre and half size, so moving the box touches only center. Extents of (1, 2, 3) give
// a size of (2, 4, 6); a negative extent would swap min and max on that axis.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half size
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr Vector3 size() const { return extents * 2; }
    bool Contains(Vector3 p) const;
};

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, not a comparison tolerance: added to a value such as 1.0f it
// changes nothing.
constexpr float Epsilon = 1.401298e-45f;

// lo is tested first, so with lo > hi the result is lo for v below lo and hi otherwise. NaN fails
// both tests and comes back unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Keep the arguments of one type: Clamp(1.5f, 0, 1) is ambiguous between the two overloads, which
// is why Clamp01 passes 0.0f and 1.0f.
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Clamping t keeps the result between the ends: Lerp(10, 20, 1.5) gives 20, where LerpUnclamped
// gives 25.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v);
float Repeat(float t, float length);
float PingPong(float t, float length);
float MoveTowards(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
float SmoothStep(float from, float to, float t);
// Rounds to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
float Round(float v);
double Round(double v);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
float Sign(float v);  // 1 for v >= 0, else -1
bool Approximately(float a, float b);
float DeltaAngle(float current, float target);
}  // namespace Mathf

// A keyframed curve evaluated with cubic Hermite segments; outside the keys it holds the end values.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// Callers can read the keys but not edit them, so the time order depends only on this class's own
// code. A default-constructed curve has no keys.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float time) const;
    void AddKey(Keyframe k);
    // Refers to the live vector, so iterators and element pointers taken from it may be
    // invalidated by AddKey.
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
