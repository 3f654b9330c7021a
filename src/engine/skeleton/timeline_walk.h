#pragma once

// Internal to the skeleton module: the one place that decides which marks of a timeline a step
// of time crosses. AnimationState (timeline events) and Animator (animation events) share it, so
// both follow the event rules written in animation_state.h.

#include <cmath>
#include <cstddef>

namespace engine::detail {

// Marks are at local times 0..length, ascending (timeAt(i), i < count). Walks the step from
// track time t0 to t1 (t1 > t0 >= 0) and calls, in time order:
//   fire(i)  for a mark whose position p is in [t0, t1), or in (t0, t1] when the mark sits
//            exactly at the end (local time == length);
//   atEnd()  at each end instant (for a non-looping timeline once, when length is reached; for a
//            looping one at every wrap), after that instant's end marks and before the next
//            loop's marks.
// A looping timeline places its marks at k * length + local time. A zero-length timeline does not
// loop: its marks and its end instant come in the first step that leaves time 0.
// Either callback returns false to stop the walk; WalkTimeline then returns false.
// A step spanning more than maxPasses loops skips the earliest ones (a safety net against a tiny
// length and a huge step).
template <class TimeAt, class Fire, class AtEnd>
bool WalkTimeline(double t0, double t1, double length, bool loop, size_t count, TimeAt timeAt, Fire fire,
                  AtEnd atEnd, int maxPasses = 100) {
    if (!(t1 > t0)) return true;
    // First mark whose local time is >= lo.
    auto firstAtOrAfter = [&](double lo) {
        size_t a = 0, b = count;
        while (a < b) {
            size_t m = (a + b) / 2;
            if (static_cast<double>(timeAt(m)) < lo)
                a = m + 1;
            else
                b = m;
        }
        return a;
    };
    auto fireEndMarks = [&]() {
        for (size_t i = firstAtOrAfter(length); i < count; ++i)
            if (!fire(i)) return false;
        return true;
    };
    if (length <= 0) {
        if (t0 > 0) return true;
        for (size_t i = 0; i < count; ++i)
            if (!fire(i)) return false;
        return atEnd();
    }
    // Ordinary marks with lo <= local < hi (hi <= length, so end marks are never among them).
    auto fireBetween = [&](double lo, double hi) {
        for (size_t i = firstAtOrAfter(lo); i < count; ++i) {
            double e = timeAt(i);
            if (e >= hi || e >= length) break;
            if (!fire(i)) return false;
        }
        return true;
    };
    if (!loop) {
        if (!fireBetween(t0, t1 < length ? t1 : length)) return false;
        if (t0 < length && length <= t1) {
            if (!fireEndMarks()) return false;
            return atEnd();
        }
        return true;
    }
    double k = std::floor(t0 / length);
    if (k * length > t0) k -= 1;
    if ((k + 1) * length <= t0) k += 1;
    double lastK = std::floor(t1 / length);
    if (lastK - k > maxPasses) {
        k = lastK - maxPasses;
        t0 = k * length;
    }
    for (;; k += 1) {
        double base = k * length;
        double lo = t0 > base ? t0 - base : 0.0;
        double hi = t1 - base < length ? t1 - base : length;
        if (!fireBetween(lo, hi)) return false;
        double endPos = (k + 1) * length;
        if (t0 < endPos && endPos <= t1) {
            if (!fireEndMarks()) return false;
            if (!atEnd()) return false;
        }
        if (endPos >= t1) break;
    }
    return true;
}

}  // namespace engine::detail
