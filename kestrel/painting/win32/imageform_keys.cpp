// The painting shortcuts of the image window (the main window hands its
// key-downs here too).
#include <algorithm>

#include "cut_size.h"
#include "cut_tools.h"
#include "imageform.h"
#include "imagekeys.h"
#include "imagelayout.h"
#include "imagewindow_host.h"
#include "imagezoom.h"
#include "paintkit.h"
#include "paintkit_host.h"
#include "pictureview.h"
#include "toolgroups.h"
#include "tool_host.h"
#include "toolmanager.h"

namespace {
// Each arrow scroll key moves the scroll position by this many pixels before ScrollTo takes it.
const int ScrollStep = 16;

// Ctrl adds to the selection and Alt takes from it: the cut tools' cursor
// says which, and says it no more once the key is up.
void ShowCutHint(TShiftState shift)
{
    // A cursor of 0 means no hint applies, and the view's cursors are left as they are.
    short cursor = CutHintCursor((shift & ssCtrl) != 0, (shift & ssAlt) != 0);
    if (cursor) SetImageViewCursors(cursor);
}

void Forward(ImageKey key)
{
    // Colour keys go to the host's colour handler, all others to its command handler; a hook the
    // host did not set drops the key.
    if (IsColourKey(key)) {
        if (ImageWindowHost.colourKey) ImageWindowHost.colourKey(key);
        return;
    }
    if (ImageWindowHost.command) ImageWindowHost.command(key);
}

void ClearMainActiveControl()
{
    if (ImageWindowHost.clearActiveControl) ImageWindowHost.clearActiveControl();
}
}  // namespace

void TImageForm::HotKeys(TObject*, WORD& Key, TShiftState Shift)
{
    // One code combines the key with the shift, Ctrl and Alt states; all the lookups below use it.
    int code = HotKeyCode(Key, (Shift & ssShift) != 0, (Shift & ssCtrl) != 0, (Shift & ssAlt) != 0);
    // Pressing Shift while the feedback is shown and no axis is chosen yet arms the axis lock at
    // the pointer's view position.
    if (Key == VK_SHIFT && !OutlineHidden && axisLock_.Decided() == AxisLock::Undecided)
        axisLock_.Arm(TPoint{ViewMousePoint.x, ViewMousePoint.y});
    if (Key == VK_CONTROL || Key == VK_MENU) ShowCutHint(Shift);
    int tag = ImageWindowHost.focusedOptionTag ? ImageWindowHost.focusedOptionTag() : -1;
    // A focused option-bar control may keep keys it needs: such a key neither selects a tool nor
    // runs a command, but may still switch windows.
    bool leftToControl = tag >= 0 && KeyLeftToControl(code, tag);
    if (!leftToControl && SelectToolByKey(code)) {
        // Key is set to 0 so the key is not handled any further.
        Key = 0;
        return;
    }
    int window = AltWindowIndex(code);
    if (window >= 0) {
        // An index past the open windows, or naming the current window, is swallowed without
        // effect.
        if (window < ImageFormCount() && GetImageForm(window) != CurrentImageForm) ActivateImageWindow(window);
        Key = 0;
        return;
    }
    if (leftToControl || ImageKeyFor(code) == ImageKey::None) return;
    // The keys' commands (the clipboard's, undo, the brush's) must not find
    // the feedback in the picture, as the menu's do not.
    TFeedbackHidden commandRuns;
    // RunKey returns false only for ImageKey::None, already excluded above, so any key that gets
    // here is swallowed unless its command throws.
    if (RunKey(code)) Key = 0;
}

void TImageForm::FormKeyUp(TObject*, WORD& Key, TShiftState Shift)
{
    if (Key == VK_SHIFT) axisLock_.Disarm();
    if (Key == VK_CONTROL || Key == VK_MENU) ShowCutHint(Shift);
}

// A group's hot key shows its tool, or the group's next tool when that one
// is current and idle.
bool TImageForm::SelectToolByKey(int code)
{
    for (int i = 0; i < ToolGroupCount(); ++i) {
        ToolGroup& g = GetToolGroup(i);
        // Groups with no hot key, another key or no tools are skipped; the first matching group
        // wins.
        if (g.hotKey == 0 || g.hotKey != code || g.count < 1) continue;
        int entry = g.shownTool;
        if (ToolEntry(entry).tool == CurrentTool && ToolPhase == PhaseIdle)
            entry = g.firstTool + (entry - g.firstTool + 1) % g.count;
        SelectTool(ToolEntry(entry).tool, true, entry);
        // The feedback is drawn at MousePoint: the pointer goes there too.
        if (!OutlineHidden && CurrentImageForm == this) PutPointerOn(MousePoint.x, MousePoint.y);
        return true;
    }
    return false;
}

void TImageForm::PutPointerOn(int x, int y)
{
    ZoomFraction f = ZoomStepFraction(ZoomStep);
    // A negative left or top means the view is scrolled; its first visible pixel is then the
    // negated offset.
    int firstX = std::max(0, -ShowBuf->GetLeft()), firstY = std::max(0, -ShowBuf->GetTop());
    int lastX = std::min(ShowBuf->GetWidth(), firstX + MaxSize->GetClientWidth()) - 1;
    int lastY = std::min(ShowBuf->GetHeight(), firstY + MaxSize->GetClientHeight()) - 1;
    // View pixel = picture pixel * n / m, in 64 bits so the product cannot overflow, then clamped
    // to the visible pixels: x 500 at zoom 2/1 gives 1000, which becomes 799 if pixels 0..799 are
    // visible.
    POINT p{std::max(firstX, std::min(int((long long)x * f.n / f.m), lastX)),
            std::max(firstY, std::min(int((long long)y * f.n / f.m), lastY))};
    // SetCursorPos takes screen coordinates.
    p = ShowBuf->ClientToScreen(p);
    SetCursorPos(p.x, p.y);
}

bool TImageForm::RunKey(int code)
{
    ImageKey key = ImageKeyFor(code);
    // Every key except None counts as handled, even when its action does nothing (zoom at its
    // limit, a hook the host did not set).
    switch (key) {
    case ImageKey::None: return false;
    case ImageKey::NextHotSpot: NextHotSpot(); break;
    case ImageKey::ClearActiveControl: ClearMainActiveControl(); break;
    case ImageKey::Escape:
        // Escape first takes the focus off a main-window control; only when none has it does the
        // default tool come back.
        if (ImageWindowHost.mainControlFocused && ImageWindowHost.mainControlFocused())
            ClearMainActiveControl();
        else
            SelectDefaultTool(true);
        break;
    case ImageKey::ScrollTop:
    case ImageKey::ScrollBottom:
    case ImageKey::ScrollLeftEdge:
    case ImageKey::ScrollRightEdge:
    case ImageKey::ScrollLeft:
    case ImageKey::ScrollRight:
    case ImageKey::ScrollUp:
    case ImageKey::ScrollDown: ScrollByKey(key); break;
    case ImageKey::ToggleFitZoom: ToggleFitZoom(); break;
    case ImageKey::ZoomIn:
        if (ZoomStep < MaxZoomStep) ChangeZoomStep(ZoomStep + 1);
        break;
    case ImageKey::ZoomOut:
        if (ZoomStep > MinZoomStep) ChangeZoomStep(ZoomStep - 1);
        break;
    case ImageKey::ToggleClipping:
        Clipping = !Clipping;
        SetVisibleClip();
        break;
    case ImageKey::ToggleAntiAlias: AntiAliasBtnClick(this); break;
    case ImageKey::Undo: UndoByKey(); break;
    case ImageKey::CutRectLarger:
    case ImageKey::CutRectSmaller:
    case ImageKey::CutRectNarrower:
    case ImageKey::CutRectWider:
    case ImageKey::CutRectLower:
    case ImageKey::CutRectHigher: RunCutRectKey(key); break;
    // Does nothing, but counts as handled so the Alt key is swallowed.
    case ImageKey::SwallowAlt: break;
    case ImageKey::CloseMainWindow:
        if (ImageWindowHost.closeMainWindow) ImageWindowHost.closeMainWindow();
        break;
    default: Forward(key); break;
    }
    return true;
}

void TImageForm::ScrollByKey(ImageKey key)
{
    // Starts from the current scroll positions; the edge keys set one coordinate to 0 or to the
    // view's full width or height.
    int x = MaxSize->GetHorzScrollBar()->GetPosition(), y = MaxSize->GetVertScrollBar()->GetPosition();
    switch (key) {
    case ImageKey::ScrollTop: y = 0; break;
    case ImageKey::ScrollBottom: y = ShowBuf->GetHeight(); break;
    case ImageKey::ScrollLeftEdge: x = 0; break;
    case ImageKey::ScrollRightEdge: x = ShowBuf->GetWidth(); break;
    case ImageKey::ScrollLeft: x -= ScrollStep; break;
    case ImageKey::ScrollRight: x += ScrollStep; break;
    case ImageKey::ScrollUp: y -= ScrollStep; break;
    case ImageKey::ScrollDown: y += ScrollStep; break;
    default: return;
    }
    ScrollTo(x, y);
}

// Z: the zoom that shows the whole picture in the window as it is, and
// back to the zoom used before.
void TImageForm::ToggleFitZoom()
{
    // The second press goes back to the zoom step saved by the first.
    if (fitZoomShown_) {
        fitZoomShown_ = false;
        ChangeZoomStep(zoomBeforeFit_);
        return;
    }
    FitArea area{MaxSize->GetClientWidth(), MaxSize->GetClientHeight()};
    // The fit factor for the client area and picture size, turned into a zoom step.
    int fit = ZoomStepForFactor(FitZoomFactor(area, Picture.Width(), Picture.Height()));
    zoomBeforeFit_ = ZoomStep;
    fitZoomShown_ = true;
    ChangeZoomStep(fit);
}

void TImageForm::UndoByKey()
{
    // Undo only runs with a picture present and no operation running.
    if (!CurrentPicture || ToolPhase != PhaseIdle) return;
    // The tool is parked around the undo, and ResumeTool must pair with SuspendTool even when Undo
    // throws, hence the catch and rethrow.
    SuspendTool();
    try {
        UDBuffer::Undo(CurrentPicture, true);
    } catch (...) {
        ResumeTool();
        throw;
    }
    ResumeTool();
    ShowBuf->Invalidate();
}
