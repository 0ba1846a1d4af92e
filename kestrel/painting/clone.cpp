/*
 * Clones pixels from a source point to the pointer, with the brush. An Alt-press sets the source
 * as an absolute point and drops the press's undo step. The next plain press turns that point into
 * an offset from the press, and SourceFor and ShowOffset apply this offset at every pointer
 * position. Each dab goes through CloneDab and grows the dirty rectangle, which EndStroke crops
 * the undo step to. While idle, a stamp preview and an X over the source pixel follow the pointer,
 * and EraseOutline takes both away.
 */
#include "clone.h"

#include <algorithm>
#include <cstdio>

#include "messages.h"
#include "optionbar.h"
#include "paintkit.h"
#include "paintkit_host.h"
#include "picture_document.h"
#include "pictureview.h"
#include "tool_host.h"

static const unsigned AltBit = 2;  // ssAlt of the shift state
// The status panel that shows the offset.
static const int StatusSizePanel = 2;
// Index of the repeat check box on the option bar.
static const int RepeatOption = 0;

P_clone::P_clone()
{
    undoAtPress = 1;
    pointerMode = 2;
    helpContext = 2700;
    optionBarKey = "CLONEBAR";
    iconKey = "CloneIcon";
}

void P_clone::Activate()
{
    statusText = Translate("CloneIP");
    SetOptionValue(RepeatOption, repeatOption);
    ResetDirtyRect();
}

void P_clone::Deactivate(P_icon*)
{
    // The preview at rest, and the cross on the view.
    EraseOutline();
    repeatOption = GetOptionValue(RepeatOption) != 0 ? 1 : 0;
    snapshot_.Free();
}

void P_clone::TakeSnapshot()
{
    snapshot_.Free();
    snapshotRead_ = false;
    UDBuffer* pic = CurrentPicture;
    if (!pic || !pic->pixels) return;
    try {
        // Copies the whole picture's area out of its undo step; snapshotRead_ tells Dab whether
        // there is anything to read.
        snapshotRead_ = UDBuffer::CopyFromUndo(pic, snapshot_, pic->left, pic->top, pic->right, pic->bottom);
    } catch (...) {
        snapshot_.Free();  // no memory for the copy: nothing to clone from
    }
}

void P_clone::Dab(int x, int y)
{
    // With the repeat box checked, null is passed as the source. With it unchecked, an unread
    // snapshot leaves the dab out, but the dirty rectangle still grows.
    if (!snapshotSource) {
        CloneDab(x, y, sourceX, sourceY, nullptr);
    } else if (snapshotRead_) {
        CloneDab(x, y, sourceX, sourceY, &snapshot_);
    }
    ExtendDirtyRect(x, y, x, y);
}

void P_clone::EndStroke()
{
    snapshot_.Free();
    if (CurrentPicture) ++CurrentPicture->modified;
    CropUndoToBrush();
}

TPoint P_clone::SourceFor(int x, int y) const
{
    if (sourceJustSet) return TPoint{sourceX, sourceY};
    // Example: a source set at (50, 40) and first pressed at (10, 10) becomes the offset (40, 30),
    // so a pointer at (12, 15) reads from (52, 45).
    return TPoint{x + sourceX, y + sourceY};
}

void P_clone::ShowOffset(int x, int y) const
{
    // Before the first plain press, this shows the offset that a press here would fix.
    int dx = sourceJustSet ? sourceX - x : sourceX;
    int dy = sourceJustSet ? sourceY - y : sourceY;
    char text[32];
    std::snprintf(text, sizeof text, "[%d,%d]", dx, dy);
    SetImageStatusText(StatusSizePanel, text);
}

void P_clone::ShowPreview(int x, int y)
{
    StampBrush(x, y);
    previewShown_ = true;
    previewX_ = x;
    previewY_ = y;
}

void P_clone::DrawOutline()
{
    int x = MousePoint.x, y = MousePoint.y;
    ShowOffset(x, y);
    if (ToolPhase == PhaseIdle) {
        ShowPreview(x, y);
    } else if (ToolPhase == PhaseDragging) {
        Dab(x, y);
    } else if (ToolPhase == 1) {
        // A click: its one dab is the stroke.
        Dab(x, y);
        EndStroke();
        ShowPreview(x, y);
        ToolPhase = PhaseIdle;
        // Activate shows the stored check box: it must be the one the user left.
        repeatOption = GetOptionValue(RepeatOption) != 0 ? 1 : 0;
        // Activate resets the status text, the check box and the dirty rectangle for the next
        // stroke.
        Activate();
    }
    DrawCross();
}

void P_clone::DrawCross()
{
    TPoint s = SourceFor(MousePoint.x, MousePoint.y);
    crossX_ = s.x;
    crossY_ = s.y;
    Paint();
    // Tells EraseOutline that there is a cross to take away.
    ToolOverlayFlag = true;
}

// An X at the centre of the source pixel, on the view's canvas.
void P_clone::Paint()
{
    double z = PictureZoom(CurrentPicture);
    // At zoom z a picture pixel covers z view pixels, and adding z / 2 finds its centre: z 4 and
    // crossX_ 10 give 42.
    int vx = int(z * crossX_ + z / 2), vy = int(z * crossY_ + z / 2);
    CanvasXorLine(vx - 4, vy - 4, vx + 5, vy + 5);
    CanvasXorLine(vx + 4, vy - 4, vx - 5, vy + 5);
}

void P_clone::EraseOutline()
{
    // The preview is restored only at rest; while dragging, the dabs are part of the picture.
    if (ToolPhase == PhaseIdle && previewShown_) {
        previewShown_ = false;
        RestoreUnderBrush(previewX_, previewY_);
    }
    if (!ToolOverlayFlag) return;
    ToolOverlayFlag = false;
    double z = PictureZoom(CurrentPicture);
    int vx = int(z * crossX_ + z / 2), vy = int(z * crossY_ + z / 2);
    // The view around the cross is redrawn, instead of the cross being drawn a second time.
    InvalidateView(vx - 4, vy - 4, vx + 6, vy + 6);
}

void P_clone::Click()
{
    int x = MousePoint.x, y = MousePoint.y;
    if (ToolPhase != PhaseIdle) {
        // The end of a drag.
        EndStroke();
        return;
    }
    previewShown_ = false;
    if (MouseShift & AltBit) {
        sourceX = x;
        sourceY = y;
        sourceJustSet = 1;
        // Setting the source changes nothing: the press's step goes.
        if (CurrentPicture) UDBuffer::DropUndo(CurrentPicture);
        DrawCross();
        ToolPhase = 1;
        return;
    }
    if (sourceJustSet) {
        sourceJustSet = 0;
        // The absolute source becomes an offset from this press.
        sourceX -= x;
        sourceY -= y;
    }
    snapshotSource = GetOptionValue(RepeatOption) == 0 ? 1 : 0;
    // With repeating off, each press takes a fresh copy, so the stroke's own dabs never change
    // what it reads.
    if (snapshotSource) TakeSnapshot();
    ResetDirtyRect();
}
