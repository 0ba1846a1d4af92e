/*
 * Draws rectangles and squares by press, drag and release. On the press, Click records the start
 * corner. While dragging, DrawOutline shows a band for the constrained pointer and remembers where
 * it drew, so EraseOutline takes off exactly that. The release constrains the point again and
 * hands it to DrawFinal, which each subclass fills in: an outline stamped with the brush, or a
 * filled inside. Before the press, guide lines follow the pointer; these and the subclass bands
 * are erased by drawing them a second time.
 */
#include "boxes.h"

#include <algorithm>
#include <cstdlib>

#include "drawtools_common.h"
#include "fills.h"
#include "messages.h"
#include "paintkit.h"
#include "paintkit_host.h"
#include "pictureview.h"
#include "seedfill.h"
#include "shapes_tools.h"

// -1, 0 or 1 for negative, zero and positive v.
static int Sign(int v) { return (v > 0) - (v < 0); }

// Start (10, 10) and pointer (13, 20): dx 3 is shorter than dy 10, so x becomes 10 + 10 * 1 = 20,
// giving (20, 20).
void ConstrainSquare(int startX, int startY, int& x, int& y)
{
    int dx = x - startX, dy = y - startY;
    if (std::abs(dx) < std::abs(dy))
        x = startX + std::abs(dy) * Sign(dx);
    else
        y = startY + std::abs(dx) * Sign(dy);
}

P_box::P_box()
{
    // A press records an undo step, and Deactivate relies on that step being taken back to remove
    // a band.
    undoAtPress = 1;
    pointerMode = 2;
    helpContext = 2400;
}

void P_box::Activate() { statusText = Translate("BoxStr"); }

// A band went with the press step the framework took back; the guides of
// a box not begun are still in the picture.
void P_box::Deactivate(P_icon*)
{
    if (shown == BandShown) shown = NothingShown;
    EraseOutline();
}

void P_box::Constrain(int&, int&) {}

void P_box::DrawIdle(int x, int y) { DrawGuides(x, y); }

// The guides come off by being drawn a second time, so erasing makes the same call.
void P_box::EraseIdle(int x, int y) { DrawGuides(x, y); }

// A plain box shows no band; the subclasses draw one.
void P_box::EraseBand(int, int) {}

void P_box::DrawBand(int, int) {}

void P_box::DrawOutline()
{
    int x = MousePoint.x, y = MousePoint.y;
    if (x == OutsideView) return;
    shownX = x;
    shownY = y;
    if (ToolPhase == PhaseIdle) {
        DrawIdle(x, y);
        shown = IdleShown;
        return;
    }
    // The band shows the box the release would draw.
    Constrain(x, y);
    // Stored again after Constrain, because the band sits at the constrained corner and erasing at
    // the raw pointer would miss it.
    shownX = x;
    shownY = y;
    // Sizes count both end pixels: a start of 5 and a pointer at 9 give a width of 5.
    ShowSizeText(std::abs(x - startX) + 1, std::abs(y - startY) + 1);
    DrawBand(x, y);
    shown = BandShown;
}

void P_box::EraseOutline()
{
    if (shown == IdleShown) EraseIdle(shownX, shownY);
    if (shown == BandShown) EraseBand(shownX, shownY);
    shown = NothingShown;
}

void P_box::Click()
{
    int x = MousePoint.x, y = MousePoint.y;
    // Whatever was shown counts as gone from here on, so no later EraseOutline draws over it
    // again.
    shown = NothingShown;
    if (ToolPhase == PhaseIdle) {
        statusText = Translate("Box2");
        startX = x;
        startY = y;
        return;
    }
    // The release repeats the band's constraint, so the box that is drawn matches the last band.
    Constrain(x, y);
    ClearSizeText();
    DrawFinal(x, y);
    if (CurrentPicture) ++CurrentPicture->modified;
    statusText = Translate("BoxStr");
    UpdateView();
}

void P_box_rect::DrawBand(int x, int y) { DrawOutlineRect(startX, startY, x, y); }

void P_box_rect::DrawFinal(int x, int y)
{
    bool right = RightButtonPressed();
    RecolorBrush(right);
    StampBrushLine(startX, startY, x, startY, 1.0, 1.0);
    StampBrushLine(x, startY, x, y, 1.0, 1.0);
    StampBrushLine(x, y, startX, y, 1.0, 1.0);
    StampBrushLine(startX, y, startX, startY, 1.0, 1.0);
    // The brush is recoloured back only if the right button recoloured it.
    if (right) RecolorBrush(false);
    // The dirty rectangle is set to the four corners before the undo step is cropped.
    ResetDirtyRect();
    ExtendDirtyRect(startX, startY, x, y);
    CropUndoToBrush();
}

void P_box_rectf::DrawBand(int x, int y)
{
    UDBuffer* pic = CurrentPicture;
    if (!pic) return;
    // The corners are sorted, so the rectangle is the same whichever way the drag went.
    Rect r = {std::min(startX, x), std::min(startY, y), std::max(startX, x), std::max(startY, y)};
    pic->Box(r, OutlineColour);
    InvalidatePictureRect(r.left, r.top, r.right + 1, r.bottom + 1);
}

void P_box_rectf::DrawFinal(int x, int y)
{
    SetVisibleClip();
    ResetDirtyRect();
    Buffer& v = WorkView;
    // The box is clipped to the visible work view. A box wholly outside the view leaves r empty;
    // nothing is painted, and the undo step is cropped to the reset dirty rectangle.
    Rect r = {std::max(std::min(startX, x), v.left), std::max(std::min(startY, y), v.top),
              std::min(std::max(startX, x), v.right), std::min(std::max(startY, y), v.bottom)};
    if (v.pixels && r.left <= r.right && r.top <= r.bottom) {
        if (RightButtonPressed()) {
            v.Box(r, BackColour() & 0x00FFFFFF);
        } else {
            // ORed, not written: a shading fill keeps each pixel's brightness.
            Buffer inside(v, r, true);
            inside.Bool(2, FillMark);
            ShownFillTool().Apply(ForeColour());
        }
        InvalidatePictureRect(r.left, r.top, r.right + 1, r.bottom + 1);
        ExtendDirtyRect(r.left, r.top, r.right, r.bottom);
    }
    CropUndoToDirtyRect();
}

void P_box_sqr::Constrain(int& x, int& y) { ConstrainSquare(startX, startY, x, y); }

void P_box_sqrf::Constrain(int& x, int& y) { ConstrainSquare(startX, startY, x, y); }
