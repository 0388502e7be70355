/*
 * Small value-type vector arithmetic and interpolation helpers, header-only and free of shared
 * state, that the transform and collision code builds on.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace mr {

// Plain 3-component vector; the board uses x/y, the runner field x/z.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // Compares floats exactly, with no tolerance, so two positions computed by different routes
    // may differ in the last bit.
    constexpr bool operator==(const Vec3& o) const = default;
    // Component-wise product (scales).
    constexpr Vec3 Scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

inline float Distance(const Vec3& a, const Vec3& b) {
    return (a - b).Length();
}
// t is not clamped: from 0 to 10, t = 1.5 gives 15. Pass it through Clamp01 first when the result
// must stay between a and b.
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace mr
