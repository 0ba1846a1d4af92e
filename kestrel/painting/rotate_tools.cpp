/*
 * Turns the brush interactively, and turns the whole picture by a typed angle. The brush tool
 * takes two presses. The first press fixes the brush's top-left as the anchor and moves the
 * pointer beside the centre. While dragging, DrawOutline saves the area under a turned preview and
 * draws the preview there, and EraseOutline restores that area. The second press records an undo
 * step of the brush and turns it for real. The picture tool is a filter: its option bar holds the
 * angle and the keep-size flag, and Render turns the saved copy, while MarkRendered remembers the
 * settings so an unchanged preview is not turned again.
 */
#include "rotate_tools.h"

#include <cmath>
#include <cstdio>

#include "drawtools_common.h"
#include "exceptions.h"
#include "messages.h"
#include "optionbar.h"
#include "paintkit.h"
#include "paintkit_host.h"
#include "pictureview.h"
#include "rotate_geometry.h"
#include "tool_host.h"
#include "toolmanager.h"

RotateToolSet& RotateTools()
{
    // Built on the first call and kept for the rest of the run, so every caller gets the same two
    // tools.
    static RotateToolSet tools;
    return tools;
}

static const int StatusSizePanel = 2;

// ---- the brush

P_rotate_brush::P_rotate_brush()
{
    flags = ToolOneShot;
    pointerMode = 2;
    cursor = -43;
    helpContext = 1200;
    iconKey = "Rotate";
}

void P_rotate_brush::Activate()
{
    statusText = Translate("RotateBrush");
    previewSaved_ = stampShown_ = false;
}

// A brush tool records no step of the picture: its preview is still there.
void P_rotate_brush::Deactivate(P_icon*) { EraseOutline(); }

TPoint P_rotate_brush::Centre() const
{
    // Each side is halved and rounded up: a brush 5 pixels wide with its anchor at x 10 has its
    // centre at 10 + 3 = 13.
    return TPoint{anchorX + ((CurrentBrush.Width() + 1) >> 1), anchorY + ((CurrentBrush.Height() + 1) >> 1)};
}

void P_rotate_brush::TakeAngle()
{
    TPoint c = Centre();
    angle = PointerAngle(c.x, c.y, MousePoint.x, MousePoint.y);
}

Rect P_rotate_brush::PreviewArea() const
{
    // The box is sized from StampBuffer and the current angle. EraseOutline recomputes it instead
    // of storing it, so angle and anchor must be as they were when the area was saved.
    int w = RotatedBrushWidth(StampBuffer.Width(), StampBuffer.Height(), angle);
    int h = RotatedBrushHeight(StampBuffer.Width(), StampBuffer.Height(), angle);
    TPoint c = Centre();
    return Rect{c.x - w / 2 - 1, c.y - h / 2 - 1, c.x + w / 2 + 1, c.y + h / 2 + 1};
}

void P_rotate_brush::DrawOutline()
{
    if (ToolPhase == PhaseIdle) {
        StampBrush(MousePoint.x, MousePoint.y);
        stampShown_ = true;
        stampAt_ = MousePoint;
        return;
    }
    if (!StampBuffer.pixels) return;
    TakeAngle();
    Rect r = PreviewArea();
    try {
        // Without a copy of what lies under the preview there is nothing to restore it from, so
        // running out of memory only drops the preview.
        previewSaved_ = SaveRegion(r.left, r.top, r.right, r.bottom);
    } catch (const EOutOfMemory&) {
        previewSaved_ = false;
    }
    if (!previewSaved_) return;
    SetVisibleClip();
    Matrix2D m = TurnMatrix(angle);
    TPoint c = Centre();
    // The shift moves the stamp's own centre onto the brush centre, so the preview turns in place
    // as the angle changes.
    Pair<int> t = TurnShift(m, StampBuffer.left + StampBuffer.Width() / 2.0, StampBuffer.top + StampBuffer.Height() / 2.0,
                            c.x, c.y);
    WorkView.XFormLin(StampBuffer, m, t, KeyPixel, AntiAlias ? 1 : 0);
    char text[48];
    std::snprintf(text, sizeof text, "%.2f\x60", angle / RadiansPerDegree);
    SetImageStatusText(StatusSizePanel, text);
    InvalidatePictureRect(r.left, r.top, r.right + 2, r.bottom + 2);
    UpdateView();
}

void P_rotate_brush::EraseOutline()
{
    if (stampShown_) {
        RestoreUnderBrush(stampAt_.x, stampAt_.y);
        stampShown_ = false;
    }
    if (previewSaved_) {
        Rect r = PreviewArea();
        RestoreRegion(r.left, r.top, r.right, r.bottom);
        previewSaved_ = false;
    }
}

void P_rotate_brush::Click()
{
    int w = CurrentBrush.Width(), h = CurrentBrush.Height();
    if (ToolPhase == PhaseIdle) {
        statusText = Translate("RotateBrush2");
        TPoint o = HotSpotOf(w, h, BrushState.hotSpot);
        anchorX = MousePoint.x - o.x;
        anchorY = MousePoint.y - o.y;
        // The pointer goes to the brush's right edge on the centre's row, so the drag starts from
        // a handle level with the centre.
        WarpPointer(anchorX + w, anchorY + ((h + 1) >> 1));
        return;
    }
    TakeAngle();
    if (!CurrentBrush.pixels) return;
    int bw = RotatedBrushWidth(w, h, angle), bh = RotatedBrushHeight(w, h, angle);
    // This is checked before any step is recorded, so a refused turn leaves no undo step.
    if (bw > MaxPictureSide || bh > MaxPictureSide) {
        TranslatedMessageBox("BrTooBig", "Err", MsgIconWarning);
        return;
    }
    // left -1 records the whole brush; on a refusal the message has already been shown.
    if (!UDBuffer::SaveUndo(&CurrentBrush, "Rotate", nullptr, -1, 0, 0, 0)) return;
    TPoint c = Centre();
    try {
        TransformBrush(angle / RadiansPerDegree);
    } catch (const EOutOfMemory&) {
        // Without this, the step just recorded would undo a turn that never happened.
        UDBuffer::DropUndo(&CurrentBrush);
        TranslatedMessageBox("NoMem", "Err", MsgIconWarning);
        return;
    }
    BrushState.pictureBrush = 1;
    // The turned brush stays centred where the old one was.
    TPoint o = HotSpotOf(CurrentBrush.Width(), CurrentBrush.Height(), BrushState.hotSpot);
    WarpPointer(c.x - CurrentBrush.Width() / 2 + o.x, c.y - CurrentBrush.Height() / 2 + o.y);
    OptimiseBrush();
    RecolorBrush(false);
}

// ---- the picture

P_rotate_picture::P_rotate_picture()
{
    undoAtPress = 1;
    optionBarKey = "ROTATEBAR";
    iconKey = "Rotate";
}

void P_rotate_picture::SetUpOptions()
{
    SetOptionValue(0, keepSize);
    SetOptionValue(1, angle);
    BindOptionHandler(2, FilterPreviewHandler);
    BindOptionHandler(3, FilterOkHandler);
}

void P_rotate_picture::KeepOptions()
{
    keepSize = GetOptionValue(0) != 0;
    double a = GetOptionValue(1);
    // An angle out of range is ignored, and the last good one is kept.
    if (std::fabs(a) <= MaxTurnDegrees) angle = a;
}

bool P_rotate_picture::UpToDate()
{
    return !stale && GetOptionValue(1) == lastAngle_ && (GetOptionValue(0) != 0) == lastKeep_ &&
           AntiAlias == lastSmooth_;
}

void P_rotate_picture::MarkRendered()
{
    stale = 0;
    lastAngle_ = GetOptionValue(1);
    lastKeep_ = GetOptionValue(0) != 0;
    lastSmooth_ = AntiAlias;
}

bool P_rotate_picture::Render(bool recordUndo)
{
    UDBuffer* pic = FilteredPicture();
    if (!pic || !saved.pixels) return false;
    double degrees = GetOptionValue(1);
    bool keep = GetOptionValue(0) != 0;
    int w = 0, h = 0;
    switch (CheckPictureTurn(saved.Width(), saved.Height(), degrees, keep, w, h)) {
    case TurnCheck::BadAngle: Refuse("BadAngle"); return false;
    case TurnCheck::TooLarge: Refuse("BadPicSize"); return false;
    case TurnCheck::Ok: break;
    }
    // RecordUndo runs before the up-to-date check, so it still runs when the turned picture is
    // already shown and no new turn is made.
    if (!RecordUndo(pic, recordUndo)) return false;
    if (UpToDate()) return true;
    SetBusyCursor(true);
    Buffer turned;
    try {
        // The turn reads from saved into a new buffer, which ShowResult then puts into the
        // picture.
        TurnPicture(saved, turned, degrees, keep, BackColour(), AntiAlias);
    } catch (const EOutOfMemory&) {
        SetBusyCursor(false);
        RenderFailed(pic, recordUndo);
        return false;
    }
    ShowResult(pic, turned);
    MarkRendered();
    SetBusyCursor(false);
    return true;
}
