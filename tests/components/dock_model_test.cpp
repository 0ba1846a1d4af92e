/*
 * Tests the dock row layout. ArrangeDockRows takes bars with a stored row, a position, a length, a
 * thickness and a full-size flag. It reorders the vector, rewrites each bar's Row and Pos, and
 * returns the row sizes, the total thickness and a place for each bar, indexed in the new order.
 * DockRowOf and DockRowAtOffset map an offset across the dock to a row. Each bar carries a small
 * id packed into its Bar pointer, so a test can still find a bar after the reorder.
 */
#include <climits>

#include <gtest/gtest.h>

#include "dock_model.h"

namespace {

// The id goes into the opaque Bar pointer and Id reads it back. The default thickness of 22 is why
// the tests expect a row pitch of 26: the row size plus 4.
TDockRowBar Bar(int id, int row, int pos, int length, int thickness = 22, bool fullSize = false)
{
    TDockRowBar b;
    b.Bar = reinterpret_cast<void*>(static_cast<intptr_t>(id));
    b.Row = row;
    b.Pos = pos;
    b.Length = length;
    b.Thickness = thickness;
    b.FullSize = fullSize;
    return b;
}

int Id(const TDockRowBar& b)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(b.Bar));
}

}  // namespace

TEST(DockRows, EmptyRowsCloseUp)
{
    // Bars are stored in rows 2 and 0, with no row 1. The test expects the rows to close up to 0
    // and 1, with bar 2 (from row 0) sorted first. The total thickness is 2 × (22 + 4) = 52.
    std::vector<TDockRowBar> bars = {Bar(1, 2, 0, 50), Bar(2, 0, 0, 50)};
    TDockArrangement a = ArrangeDockRows(bars, false, 300);
    ASSERT_EQ(2u, a.RowSizes.size());
    EXPECT_EQ(2, Id(bars[0]));
    EXPECT_EQ(0, bars[0].Row);
    EXPECT_EQ(1, bars[1].Row);
    EXPECT_EQ(26, a.Places[1].Across);  // row pitch: size + 4
    EXPECT_EQ(52, a.Thickness);
}

TEST(DockRows, FullSizeBarKeepsItsRowAlone)
{
    // A full-size bar that shares row 0 is expected to keep that row alone, at position 0 and
    // stretched to the whole 300.
    std::vector<TDockRowBar> bars = {Bar(1, 0, 0, 80), Bar(2, 0, 100, 60, 22, true)};
    TDockArrangement a = ArrangeDockRows(bars, false, 300);
    ASSERT_EQ(2u, a.RowSizes.size());
    // The full-size bar comes second in row 0, so it pushes the first one on.
    for (size_t i = 0; i < bars.size(); ++i) {
        if (Id(bars[i]) == 2) {
            EXPECT_EQ(0, bars[i].Row);
            EXPECT_EQ(0, bars[i].Pos);
            EXPECT_EQ(300, a.Places[i].AlongExtent);
        } else {
            EXPECT_EQ(1, bars[i].Row);
        }
    }
}

TEST(DockRows, TwoFullSizeBarsOnOneRowEndOnTwoRows)
{
    // Two full-size bars in one row are split onto rows 0 and 1, so the plain bar stored in row 1
    // moves down to row 2.
    std::vector<TDockRowBar> bars = {Bar(1, 0, 0, 80, 22, true), Bar(2, 0, 10, 60, 22, true), Bar(3, 1, 0, 40)};
    ArrangeDockRows(bars, false, 300);
    EXPECT_EQ(0, bars[0].Row);
    EXPECT_EQ(1, bars[1].Row);
    EXPECT_EQ(2, bars[2].Row);
}

TEST(DockRows, OverflowSlidesTheRowBackButNotBeforeZero)
{
    // Bar 2 would end at 250 + 150 = 400, past the extent of 300. It is expected to slide back to
    // 300 − 150 = 150, while bar 1 stays at 0.
    std::vector<TDockRowBar> bars = {Bar(1, 0, 0, 100), Bar(2, 0, 250, 150)};
    TDockArrangement a = ArrangeDockRows(bars, false, 300);
    EXPECT_EQ(0, bars[0].Pos);
    EXPECT_EQ(150, bars[1].Pos);
    EXPECT_EQ(0, a.Places[0].Along);
    EXPECT_EQ(150, a.Places[1].Along);
    EXPECT_EQ(150, a.Places[1].AlongExtent);
    EXPECT_EQ(26, a.Places[1].AcrossExtent);
}

TEST(DockRows, OverlapsArePushedApartInStoredOrder)
{
    // Bar 2 (position 10) is sorted ahead of bar 1 (position 30). Bar 1 overlaps bar 2's span
    // 10..60, so it is pushed to 60.
    std::vector<TDockRowBar> bars = {Bar(1, 0, 30, 50), Bar(2, 0, 10, 50)};
    ArrangeDockRows(bars, false, 300);
    EXPECT_EQ(2, Id(bars[0]));
    EXPECT_EQ(10, bars[0].Pos);
    EXPECT_EQ(60, bars[1].Pos);
}

TEST(DockRows, EqualKeysKeepListOrder)
{
    // With equal positions the sort is expected to be stable. Three bars 40 long are packed end to
    // end, so the third starts at 80.
    std::vector<TDockRowBar> bars = {Bar(1, 0, -1, 40), Bar(2, 0, -1, 40), Bar(3, 0, -1, 40)};
    ArrangeDockRows(bars, false, 300);
    EXPECT_EQ(1, Id(bars[0]));
    EXPECT_EQ(2, Id(bars[1]));
    EXPECT_EQ(80, bars[2].Pos);
}

TEST(DockRows, LimitToOneRowAndNegativeRows)
{
    // When limited to one row, every bar lands in row 0 and only one row size is reported. A
    // negative stored row still becomes the first row.
    std::vector<TDockRowBar> bars = {Bar(1, 0, 0, 40), Bar(2, 3, 0, 40), Bar(3, 5, 0, 40)};
    TDockArrangement a = ArrangeDockRows(bars, true, 300);
    EXPECT_EQ(1u, a.RowSizes.size());
    for (const TDockRowBar& b : bars) EXPECT_EQ(0, b.Row);
    std::vector<TDockRowBar> negative = {Bar(1, -3, 0, 40), Bar(2, 1, 0, 40)};
    ArrangeDockRows(negative, false, 300);
    EXPECT_EQ(0, negative[0].Row);
    EXPECT_EQ(1, negative[1].Row);
}

// Rows and positions come from the registry: the largest ones close up at
// once and place the bar without overflowing.
TEST(DockRows, HugeStoredRowsAndPositions)
{
    // The expected order is bar 2 (row 0), bar 3 (INT_MAX − 1), bar 1 (INT_MAX), which close up to
    // rows 0, 1 and 2. Bar 1's position INT_MAX is brought back to 300 − 40 = 260.
    std::vector<TDockRowBar> bars = {Bar(1, INT_MAX, INT_MAX, 40), Bar(2, 0, 0, 40), Bar(3, INT_MAX - 1, 10, 40)};
    TDockArrangement a = ArrangeDockRows(bars, false, 300);
    ASSERT_EQ(3u, a.RowSizes.size());
    EXPECT_EQ(1, Id(bars[2]));
    EXPECT_EQ(2, bars[2].Row);
    EXPECT_EQ(260, a.Places[2].Along);  // slid back from the far end to fit
}

TEST(DockRows, OneRowDockKeepsTheOrderOfTheStoredRows)
{
    // Stored rows come first, positions only within a row: the bar of row 1
    // follows every bar of row 0 whatever its position.
    struct Case {
        int rows[3], positions[3];
        int order[3];
    };
    // Each case gives the stored rows and positions of bars 1 to 3, and the ids expected in places
    // 0 to 2. In the first case, bars 3 (position 10) and 2 (position 50) from row 0 come before
    // bar 1 from row 1.
    const Case cases[] = {
        {{1, 0, 0}, {0, 50, 10}, {3, 2, 1}},
        {{0, 1, 2}, {90, 0, 5}, {1, 2, 3}},
        {{2, 2, 0}, {40, 0, 70}, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<TDockRowBar> bars;
        for (int i = 0; i < 3; ++i) bars.push_back(Bar(i + 1, c.rows[i], c.positions[i], 30));
        ArrangeDockRows(bars, true, 300);
        for (int i = 0; i < 3; ++i) {
            // The expression &c - cases gives the case's index for the failure message.
            EXPECT_EQ(c.order[i], Id(bars[i])) << "case " << &c - cases << ", place " << i;
            EXPECT_EQ(0, bars[i].Row);
        }
    }
}

TEST(DockRows, RowSizeIsAtLeastEightAndTheThickestBar)
{
    // Row 0 holds only a bar 3 thick, so its size is raised to 8. Row 1 takes its thickest bar,
    // 30. Each row adds 4 to the total: 12 + 34.
    std::vector<TDockRowBar> bars = {Bar(1, 0, 0, 40, 3), Bar(2, 1, 0, 40, 16), Bar(3, 1, 50, 40, 30)};
    TDockArrangement a = ArrangeDockRows(bars, false, 300);
    EXPECT_EQ((std::vector<int>{8, 30}), a.RowSizes);
    EXPECT_EQ(12 + 34, a.Thickness);
}

TEST(DockRows, RowOfOpensRowsAtBoundaries)
{
    // The test expects an offset within 5 past the start of a row to give that row with before
    // set. For example, 28 is 2 past the boundary at 26, so it gives row 1 with before. The offset
    // 55 lies past the last boundary at 52, so it gives row 2, one past the last row. An empty row
    // list gives 0.
    std::vector<int> rows = {22, 22};  // rows span 0..26 and 26..52
    bool before = false;
    EXPECT_EQ(0, DockRowOf(rows, 3, before));
    EXPECT_TRUE(before);
    EXPECT_EQ(0, DockRowOf(rows, 13, before));
    EXPECT_FALSE(before);
    EXPECT_EQ(1, DockRowOf(rows, 28, before));  // within 5 of the boundary at 26
    EXPECT_TRUE(before);
    EXPECT_EQ(1, DockRowOf(rows, 40, before));
    EXPECT_FALSE(before);
    EXPECT_EQ(2, DockRowOf(rows, 55, before));
    EXPECT_TRUE(before);
    EXPECT_EQ(2, DockRowOf(rows, 500, before));
    EXPECT_FALSE(before);
    EXPECT_EQ(0, DockRowOf({}, 100, before));
}

TEST(DockRows, RowAtOffset)
{
    // Rows of 22 and 10 span 0..26 and 26..40. An offset at or past 40 gives 2, the number of
    // rows.
    std::vector<int> rows = {22, 10};
    EXPECT_EQ(0, DockRowAtOffset(rows, 0));
    EXPECT_EQ(0, DockRowAtOffset(rows, 25));
    EXPECT_EQ(1, DockRowAtOffset(rows, 26));
    EXPECT_EQ(2, DockRowAtOffset(rows, 40));
}
