// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Apgcode.h"
#include "CensusSupport.h"
#include "TestSupport.h"

namespace life {
namespace testing {
namespace {

class KnownCode : public ::testing::TestWithParam<KnownObject> {};

TEST_P(KnownCode, EveryPhaseInEveryOrientationGivesTheCommunitysCode) {
    const KnownObject& known = GetParam();
    const std::optional<PlaneLife> life = RunOnPlane(Picture(known.picture));
    ASSERT_TRUE(life);
    const size_t period = life->phases.size();
    for (size_t first = 0; first < period; ++first) {
        for (int orientation = 0; orientation < 8; ++orientation) {
            std::vector<PlaneCells> phases;
            for (size_t t = 0; t < period; ++t)
                phases.push_back(Turned(life->phases[(first + t) % period], orientation));
            EXPECT_EQ(Apgcode(life->kind, phases), known.code) << "phase " << first << ", orientation " << orientation;
        }
    }
}

TEST_P(KnownCode, DecodesToTheObject) {
    const KnownObject& known = GetParam();
    const std::optional<DecodedApgcode> decoded = DecodeApgcode(known.code);
    ASSERT_TRUE(decoded);
    const std::optional<PlaneLife> life = RunOnPlane(decoded->cells);
    ASSERT_TRUE(life);
    EXPECT_EQ(life->kind, decoded->kind);
    EXPECT_EQ(decoded->number, decoded->kind == ObjectKind::StillLife ? static_cast<int>(decoded->cells.size())
                                                                      : static_cast<int>(life->phases.size()));
    EXPECT_EQ(Apgcode(life->kind, life->phases), known.code);
}

using life::testing::PrintTo;
INSTANTIATE_TEST_SUITE_P(Apgcode, KnownCode, ::testing::ValuesIn(KnownObjects()), ByCaseName);

struct Layout {
    const char* label;
    PlaneCells cells;
    const char* code;
};

PlaneCells Row(std::vector<int> columns) {
    PlaneCells cells;
    for (const int x : columns) cells.push_back({x, 0});
    return cells;
}

TEST(WechslerCode, RunsOfEmptyColumnsAndStrips) {
    const Layout layouts[] = {
        {"next to each other", Row({0, 1}), "11"},
        {"one empty column", Row({0, 2}), "101"},
        {"two", Row({0, 3}), "1w1"},
        {"three", Row({0, 4}), "1x1"},
        {"four", Row({0, 5}), "1y01"},
        {"thirty-nine", Row({0, 40}), "1yz1"},
        {"forty", Row({0, 41}), "1yz01"},
        {"a column of five", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, "v"},
        {"a column of six", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}, "vz1"},
        {"an empty strip between", {{0, 0}, {0, 10}}, "1zz1"},
        {"empty columns at a strip's end left out", {{0, 0}, {3, 5}}, "1zx1"},
        {"the bounding box, not the place", {{7, 13}, {8, 14}}, "12"},
    };
    for (const Layout& layout : layouts) EXPECT_EQ(WechslerCode(layout.cells), layout.code) << layout.label;
}

TEST(DecodeApgcode, ReadsBackWhatIsWritten) {
    const char* const codes[] = {"xs2_11", "xs2_101", "xs2_1w1", "xs2_1yz01", "xs6_vz1", "xs2_1zz1", "xs2_1zx1"};
    for (const char* code : codes) {
        const std::optional<DecodedApgcode> decoded = DecodeApgcode(code);
        ASSERT_TRUE(decoded) << code;
        EXPECT_EQ(decoded->kind, ObjectKind::StillLife) << code;
        EXPECT_EQ(decoded->number, 2 + (decoded->cells.size() == 6 ? 4 : 0)) << code;
        EXPECT_EQ("xs" + std::to_string(decoded->cells.size()) + "_" + WechslerCode(decoded->cells), code);
    }
}

TEST(DecodeApgcode, RefusesWhatIsNotACode) {
    const char* const bad[] = {"",      "xs4",    "xs4_",    "xa4_33", "xs_33",   "xs04_33",
                               "xs0_1", "xs4_3!", "xs4_y",   "xs4_y!", "xs4_w",   "xs4_zz",
                               "zz_37", "ov_s22", "xs-4_33", "xsq_33", "xs4_33A", "xp2_7 "};
    for (const char* code : bad) EXPECT_FALSE(DecodeApgcode(code)) << '"' << code << '"';
}

}  // namespace
}  // namespace testing
}  // namespace life
