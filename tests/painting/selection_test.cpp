/*
 * Checks that the selected pixels of a buffer trace into an outline path, that the path scales
 * with zoom, and that marching ants are drawn from it. Also checks that dropping a selection
 * records an undo step that brings it back. TraceOutline returns a byte path released with
 * std::free, or nullptr when nothing is selected. DecodeOutlinePath turns that path into contours
 * of direction runs, which the helpers count or fill back into pixels. The PictureSelection
 * fixture sends ant drawing through PictureViews hooks that record each plotted point, and puts
 * default hooks back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "outline_path.h"
#include "pictureview.h"
#include "selection_scale.h"
#include "selection_trace.h"
#include "undo_fixture.h"
#include "picture_document.h"

namespace {

// Allocates a w x h buffer and paints every pixel with v, including any flags that v carries.
void Fill(Buffer& b, int w, int h, unsigned long v)
{
    b.Alloc(Pair<int>{w, h});
    b.Box(Rect{0, 0, w - 1, h - 1}, v);
}

// The even-odd fill of the path: flips for every vertical unit step, as the
// tracer marks what it encloses.
std::vector<std::vector<int>> ParityFill(const unsigned char* path, int w, int h)
{
    // For example, on a square around pixel (5, 7), the down step at x = 6 flips pixels 0..5 of
    // row 7. The up step at x = 5 flips pixels 0..4 back, leaving only pixel 5 inside.
    std::vector<std::vector<int>> inside(size_t(h), std::vector<int>(size_t(w), 0));
    std::vector<OutlineContour> contours;
    EXPECT_TRUE(DecodeOutlinePath(path, OutlinePathLength(path), contours));
    for (const OutlineContour& c : contours) {
        int x = c.x, y = c.y;
        for (const OutlineRun& r : c.runs)
            for (int i = 0; i < r.steps; ++i) {
                if (r.dir == DirDown || r.dir == DirUp) {
                    // A down step covers the row it starts on and an up step covers the row above
                    // its start, so both name the pixel row between the two y values.
                    int row = r.dir == DirDown ? y : y - 1;
                    for (int px = 0; px < x; ++px) inside[size_t(row)][size_t(px)] ^= 1;
                    y += r.dir == DirDown ? 1 : -1;
                } else {
                    x += r.dir == DirRight ? 1 : -1;
                }
            }
        // Every contour must end where it started.
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    return inside;
}

// Counts the contours of a path without checking that it decoded.
size_t ContourCount(const unsigned char* path)
{
    std::vector<OutlineContour> c;
    DecodeOutlinePath(path, OutlinePathLength(path), c);
    return c.size();
}

// Sets the selection bit on one pixel and keeps its colour.
void Select(Buffer& b, int x, int y) { *b.At(x, y) |= SelectedBit; }

}  // namespace

TEST(TraceSelection, SinglePixelGivesTheDocumentedBytes)
{
    Buffer b;
    Fill(b, 16, 16, 0x123456);
    Select(b, 5, 7);
    unsigned char* path = TraceOutline(b, Rect{0, 0, 15, 15});
    const unsigned char expected[] = {5, 0, 0, 0, 7, 0, 0, 0, 0x20, 0x40, 0x60, 0x00, 0x10, 0xFF, 0xFF, 0xFF, 0xFF};
    // The length is checked first so that memcmp never reads past the end of the path.
    ASSERT_EQ(OutlinePathLength(path), sizeof expected);
    EXPECT_EQ(std::memcmp(path, expected, sizeof expected), 0);
    std::free(path);
}

TEST(TraceSelection, HolesIslandsAndCornerContacts)
{
    Buffer b;
    Fill(b, 10, 10, 0);
    // A 5 x 5 block with its centre left out gives an outer contour and a hole. Two separate
    // pixels give two islands. Pixels touching only at a corner also give two contours, not one.
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 5; ++x)
            if (x != 3 || y != 3) Select(b, x, y);
    unsigned char* ring = TraceOutline(b, Rect{0, 0, 9, 9});
    EXPECT_EQ(ContourCount(ring), 2u);
    std::free(ring);

    Fill(b, 10, 10, 0);
    Select(b, 1, 1);
    Select(b, 4, 1);
    unsigned char* islands = TraceOutline(b, Rect{0, 0, 9, 9});
    EXPECT_EQ(ContourCount(islands), 2u);
    std::free(islands);

    Fill(b, 10, 10, 0);
    Select(b, 2, 2);
    Select(b, 3, 3);
    unsigned char* corner = TraceOutline(b, Rect{0, 0, 9, 9});
    EXPECT_EQ(ContourCount(corner), 2u);
    std::free(corner);
}

TEST(TraceSelection, EmptySelectionGivesNoPath)
{
    Buffer b;
    Fill(b, 8, 8, 0x00FFFFFF);
    EXPECT_EQ(TraceOutline(b, Rect{0, 0, 7, 7}), nullptr);
    // The rectangle 65536..-1 is the empty bounds left after a dropped selection, and it gives no
    // path either.
    EXPECT_EQ(TraceOutline(b, Rect{65536, 65536, -1, -1}), nullptr);
}

// Random blobs, holes, islands and diagonal contacts: the parity fill of the
// traced outline is exactly the selection, and no pixel keeps a trace mark.
TEST(TraceSelection, RandomMasksRoundTrip)
{
    std::mt19937 rng(1234);
    for (int round = 0; round < 500; ++round) {
        // Sizes run from 1 to 64 and densities from 0 to 99 %, so some rounds select nothing and
        // some select nearly everything.
        int w = 1 + int(rng() % 64), h = 1 + int(rng() % 64);
        Buffer b;
        b.Alloc(Pair<int>{w, h});
        int density = int(rng() % 100);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned long v = rng() & 0x00FFFFFF;
                if (int(rng() % 100) < density) v |= SelectedBit;
                *b.At(x, y) = v;
            }
        std::vector<unsigned long> before(b.pixels, b.pixels + w * h);
        unsigned char* path = TraceOutline(b, Rect{0, 0, w - 1, h - 1});
        // Tracing must leave every pixel as it was, top byte included, so no trace mark remains.
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(b.pixels[i], before[size_t(i)]) << "pixel changed, round " << round;
        bool any = false;
        for (unsigned long v : before) any |= (v & SelectedBit) != 0;
        if (!any) {
            EXPECT_EQ(path, nullptr);
            continue;
        }
        ASSERT_NE(path, nullptr);
        // The parity fill of the path must match the selection bit exactly, holes included.
        auto inside = ParityFill(path, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(inside[size_t(y)][size_t(x)] != 0, (*b.At(x, y) & SelectedBit) != 0)
                    << "round " << round << " at " << x << "," << y;
        std::free(path);
    }
}

TEST(TraceSelection, OnlyTheRectangleCounts)
{
    Buffer b;
    Fill(b, 12, 12, SelectedBit);
    // Every pixel is selected, but only the 4 x 2 rectangle from (2, 3) to (5, 4) counts. The
    // outline is one contour at (2, 3) with four runs, the first two of 4 and 2 steps.
    unsigned char* path = TraceOutline(b, Rect{2, 3, 5, 4});
    std::vector<OutlineContour> c;
    ASSERT_TRUE(DecodeOutlinePath(path, OutlinePathLength(path), c));
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].x, 2);
    EXPECT_EQ(c[0].y, 3);
    ASSERT_EQ(c[0].runs.size(), 4u);
    EXPECT_EQ(c[0].runs[0].steps, 4);
    EXPECT_EQ(c[0].runs[1].steps, 2);
    std::free(path);
}

TEST(TraceSelection, CheckerboardGrowsThePathBlock)
{
    Buffer b;
    Fill(b, 300, 300, 0);
    // Every second pixel is selected, offset by one on odd rows: 45000 pixels that touch only at
    // corners. Each is its own contour, and the path outgrows its first block.
    for (int y = 0; y < 300; ++y)
        for (int x = (y & 1); x < 300; x += 2) Select(b, x, y);
    unsigned char* path = TraceOutline(b, Rect{0, 0, 299, 299});
    EXPECT_EQ(ContourCount(path), 45000u);
    std::free(path);
}

TEST(TraceSelection, FailedGrowthKeepsWhatWasTracedAndClearsMarks)
{
    Buffer b;
    Fill(b, 300, 300, 0);
    for (int y = 0; y < 300; ++y)
        for (int x = (y & 1); x < 300; x += 2) Select(b, x, y);
    // The limit stops the path from growing partway. It is set back at once so that later tracing
    // is not limited.
    OutlinePathByteLimit = 20000;
    unsigned char* path = TraceOutline(b, Rect{0, 0, 299, 299});
    OutlinePathByteLimit = SIZE_MAX;
    ASSERT_NE(path, nullptr);
    size_t n = ContourCount(path);
    // The contours traced before growth failed are kept. The trace marks are cleared from every
    // pixel even though tracing stopped.
    EXPECT_GT(n, 100u);
    EXPECT_LT(n, 45000u);
    for (int i = 0; i < 300 * 300; ++i) ASSERT_EQ(b.pixels[i] & TraceMark, 0u);
    std::free(path);
}

TEST(ScaleOutline, HalfZoomCarriesFractions)
{
    OutlinePathWriter w;
    // A 3 x 2 rectangle starting at (4, 4).
    w.BeginContour(4, 4);
    w.Move(DirRight, 3);
    w.Move(DirDown, 2);
    w.Move(DirLeft, 3);
    w.Move(DirUp, 2);
    unsigned char* path = w.Finish();
    // At half zoom the start becomes (2, 2) and each run takes one step. The half left over from 3
    // × 0.5 is carried, so the contour still closes. At 3 the start x is 12 and the first runs are
    // 9 and 6.
    unsigned char* half = ScaleOutline(path, 0.5);
    std::vector<OutlineContour> c;
    ASSERT_TRUE(DecodeOutlinePath(half, OutlinePathLength(half), c));
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].x, 2);
    EXPECT_EQ(c[0].y, 2);
    ASSERT_EQ(c[0].runs.size(), 4u);
    for (const OutlineRun& r : c[0].runs) EXPECT_EQ(r.steps, 1);
    EXPECT_EQ(c[0].runs[2].dir, DirLeft);

    unsigned char* triple = ScaleOutline(path, 3);
    ASSERT_TRUE(DecodeOutlinePath(triple, OutlinePathLength(triple), c));
    EXPECT_EQ(c[0].x, 12);
    EXPECT_EQ(c[0].runs[0].steps, 9);
    EXPECT_EQ(c[0].runs[1].steps, 6);
    std::free(path);
    std::free(half);
    std::free(triple);
}

TEST(ScaleOutline, RunsThatScaleToNothingAreLeftOut)
{
    OutlinePathWriter w;
    w.BeginContour(0, 0);
    w.Move(DirRight, 1);
    w.Move(DirDown, 1);
    w.Move(DirLeft, 1);
    w.Move(DirUp, 1);
    unsigned char* path = w.Finish();
    // At a quarter, the 1 x 1 square scales to less than a step. The contour is kept with its
    // start, but its runs are left out.
    unsigned char* quarter = ScaleOutline(path, 0.25);
    std::vector<OutlineContour> c;
    ASSERT_TRUE(DecodeOutlinePath(quarter, OutlinePathLength(quarter), c));
    ASSERT_EQ(c.size(), 1u);
    EXPECT_TRUE(c[0].runs.empty());
    std::free(path);
    std::free(quarter);
}

class PictureSelection : public ::testing::Test {
protected:
    UndoTest undo;
    UDBuffer pic;
    std::vector<std::pair<int, int>> plotted;
    std::vector<unsigned long> colours;

    void SetUp() override
    {
        pic.Alloc(Pair<int>{20, 20});
        pic.Box(Rect{0, 0, 19, 19}, 0x00336699);
        for (int y = 5; y < 15; ++y)
            for (int x = 5; x < 15; ++x) *pic.At(x, y) |= SelectedBit;
        pic.selMinX = 5;
        pic.selMaxX = 14;
        pic.selMinY = 5;
        pic.selMaxY = 14;
        PictureViews.antsSurface = [this](UDBuffer*, AntsSurface& s) {
            s.left = 0;
            s.top = 0;
            s.right = 100;
            s.bottom = 100;
            s.plot = [this](int x, int y, unsigned long c) {
                plotted.push_back({x, y});
                colours.push_back(c);
            };
            return true;
        };
    }
    // Puts back default view services so that hooks capturing this fixture do not outlive it.
    void TearDown() override { PictureViews = PictureViewServices(); }
};

TEST_F(PictureSelection, AntsFollowTheOutlineAndLeaveThePictureAlone)
{
    pic.TraceSelection();
    // Tracing comes before scaling, because the scaled path is made from the traced one.
    pic.ScaleSelectionPath();
    std::vector<unsigned long> before(pic.pixels, pic.pixels + 400);
    AntsPhase = 0;
    pic.DrawMarchingAnts(false);
    // At zoom 1 the 10 x 10 outline is 40 unit steps with one plotted point each, all on the lines
    // x = 5, x = 15, y = 5 or y = 15.
    ASSERT_EQ(plotted.size(), 40u);
    for (size_t i = 0; i < plotted.size(); ++i) {
        int x = plotted[i].first, y = plotted[i].second;
        EXPECT_TRUE(x == 5 || x == 15 || y == 5 || y == 15);
        // The dash pattern repeats every 12 pixels along x + y, six black then six white, shifted
        // by AntsPhase.
        EXPECT_EQ(colours[i], (x + y) % 12 < 6 ? 0x000000u : 0xFFFFFFu);
    }
    std::vector<unsigned long> firstColours = colours;
    plotted.clear();
    colours.clear();
    // true advances the phase by one before drawing, so each colour moves one step along the
    // pattern.
    pic.DrawMarchingAnts(true);
    EXPECT_EQ(AntsPhase, 1);
    for (size_t i = 0; i < plotted.size(); ++i)
        EXPECT_EQ(colours[i], (plotted[i].first + plotted[i].second + 1) % 12 < 6 ? 0x000000u : 0xFFFFFFu);
    EXPECT_NE(colours, firstColours);
    EXPECT_EQ(std::vector<unsigned long>(pic.pixels, pic.pixels + 400), before);
}

TEST_F(PictureSelection, AntsOutsideTheVisiblePartAreSkipped)
{
    // At zoom 4 the selection's edges lie at 20 and 60.
    PictureViews.zoom = [](UDBuffer*) { return 4.0; };
    pic.TraceSelection();
    pic.ScaleSelectionPath();
    PictureViews.antsSurface = [this](UDBuffer*, AntsSurface& s) {
        s.left = 30;
        s.top = 0;
        s.right = 50;
        s.bottom = 25;
        s.plot = [this](int x, int y, unsigned long) { plotted.push_back({x, y}); };
        return true;
    };
    pic.DrawMarchingAnts(false);
    // The top edge runs along y = 20 from x = 20 to 60; only 30..49 are visible.
    EXPECT_EQ(plotted.size(), 20u);
    for (auto& p : plotted) {
        EXPECT_GE(p.first, 30);
        EXPECT_LT(p.first, 50);
        EXPECT_EQ(p.second, 20);
    }
}

TEST_F(PictureSelection, DropSelectionRecordsAStepThatBringsItBack)
{
    pic.TraceSelection();
    ASSERT_TRUE(pic.HasSelection());
    // DropSelection(true) clears the bits, the outline and the bounds, and records one DelSel
    // step.
    ASSERT_TRUE(pic.DropSelection(true));
    EXPECT_FALSE(pic.HasSelection());
    EXPECT_EQ(pic.zoomedOutlinePath, nullptr);
    EXPECT_EQ(pic.selMinX, 65536);
    EXPECT_EQ(pic.selMaxY, -1);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(pic.pixels[i] & SelectedBit, 0u);
    ASSERT_NE(pic.undoHead, nullptr);
    EXPECT_STREQ(pic.undoHead->key.c_str(), "DelSel");
    // The step holds only the selected area, which is 10 pixels wide.
    EXPECT_EQ(pic.undoHead->Width(), 10);
    ASSERT_TRUE(UDBuffer::Undo(&pic, true));
    // Undo brings back the bit inside the selection and leaves the pixel just outside it
    // unselected.
    EXPECT_EQ(*pic.At(5, 5) & SelectedBit, SelectedBit);
    EXPECT_EQ(*pic.At(4, 5) & SelectedBit, 0u);
    EXPECT_EQ(pic.selMinX, 5);
}

// Bits that never got an outline (as a file once brought them) go too: a
// later selection would otherwise take them in.
TEST_F(PictureSelection, DropSelectionWithoutOutlineRecordsNothingButClearsTheBits)
{
    // There is no TraceSelection here, so the bits have no outline. Nothing is recorded, yet every
    // pixel is left with its plain colour.
    ASSERT_TRUE(pic.DropSelection(true));
    EXPECT_EQ(pic.undoHead, nullptr);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(pic.pixels[i], 0x00336699u) << i;
    EXPECT_EQ(pic.selMinX, 65536);
    EXPECT_EQ(pic.selMaxY, -1);
}

TEST_F(PictureSelection, DropSelectionKeepsTheSelectionWhenItsStepFails)
{
    pic.TraceSelection();
    // A zero budget makes the step fail. DropSelection then returns false, keeps the selection and
    // its bits, and shows one error message.
    undo.folder.allocBudget = 0;
    EXPECT_FALSE(pic.DropSelection(true));
    EXPECT_TRUE(pic.HasSelection());
    EXPECT_EQ(*pic.At(5, 5) & SelectedBit, SelectedBit);
    ASSERT_EQ(undo.messages.size(), 1u);
    EXPECT_EQ(undo.messages[0].caption, "Error");
}

TEST(UDBufferAttributes, CopyAttributesLeavesTheRestAlone)
{
    UDBuffer a, b;
    a.noFile = 1;
    a.modified = 7;
    a.fileName = "C:\\x.png";
    a.imageNumber = 3;
    a.untitledNumber = 9;
    a.selMinX = 1;
    a.selMaxX = 2;
    a.selMinY = 3;
    a.selMaxY = 4;
    a.saveParams.bits = 8;
    b.untitledNumber = 5;
    b.palette = static_cast<unsigned char*>(std::malloc(768));
    unsigned char* palette = b.palette;
    // CopyAttributes takes the file state, modified count, image number and selection bounds from
    // a. b keeps its own untitled number, its palette block and its save bits of 24 rather than
    // a's 8.
    b.CopyAttributes(a);
    EXPECT_EQ(b.noFile, 1);
    EXPECT_EQ(b.modified, 7u);
    EXPECT_STREQ(b.fileName.c_str(), "C:\\x.png");
    EXPECT_EQ(b.imageNumber, 3);
    EXPECT_EQ(b.selMaxY, 4);
    EXPECT_EQ(b.untitledNumber, 5);
    EXPECT_EQ(b.saveParams.bits, 24);
    EXPECT_EQ(b.palette, palette);
}
