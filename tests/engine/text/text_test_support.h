#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/date_time.h"
#include "engine/text/culture.h"

namespace engine::texttest {

// A culture by name; a missing one fails the test and stands in as the invariant culture.
inline const CultureInfo& C(const char* name) {
    const CultureInfo* c = Culture::Find(name);
    EXPECT_NE(c, nullptr) << name;
    return c ? *c : Culture::Invariant();
}

// A date from its parts, with sub-second ticks, a kind and (for Local values) an offset.
inline DateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int64_t fractionTicks = 0,
                     DateTimeKind kind = DateTimeKind::Unspecified, int offsetMinutes = 0) {
    DateTime t;
    EXPECT_TRUE(DateTime::FromParts(y, mo, d, h, mi, s, 0, kind, t));
    t.ticks += fractionTicks;
    t.offsetMinutes = offsetMinutes;
    return t;
}

}  // namespace engine::texttest
