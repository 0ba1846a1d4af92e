/*
 * Draws circles and ellipses by pressing at the centre and dragging out the size, either outlined
 * with the brush or filled through the shown fill tool. EllipseVertices turns the radii into a
 * polygon whose number of segments grows with the radius. EllipseSpans walks half of that polygon
 * to give one horizontal span per row. While dragging, XorBand draws the shape as a band and draws
 * it again to take it off. On the release, DrawFinal sets the radii once more, saves an undo step
 * sized by the brush, and then stamps the outline or marks the spans for the fill tool.
 */
#include "ellipses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawtools_common.h"
#include "fills.h"
#include "lines.h"
#include "messages.h"
#include "optionbar.h"
#include "paintkit.h"
#include "paintkit_host.h"
#include "paintkit_walk.h"
#include "pictureview.h"
#include "seedfill.h"
#include "shapes_tools.h"

// Far beyond any picture; keeps the products below in range.
static const int MaxRadius = 1 << 20;

int EllipseSegments(int radiusX, int radiusY)
{
    // One doubling per 32 pixels of the larger radius, at most six. A radius of 100 gives 16 << 3
    // = 128 segments, and any radius from 192 up gives 1024.
    int shift = std::max(std::abs(radiusX), std::abs(radiusY)) / 32;
    return 16 << std::min(shift, 6);
}

std::vector<TPoint> EllipseVertices(int cx, int cy, int rx, int ry)
{
    // n is a power of two that divides 1024, so step is exact and the last vertex's index wraps to
    // 0.
    int n = EllipseSegments(rx, ry), step = 1024 / n;
    std::vector<TPoint> v;
    v.reserve(size_t(n) + 1);
    v.push_back(TPoint{cx, cy - ry});
    for (int i = 1; i <= n; ++i) {
        int k = (step * i) % 1024;
        // Index k + 256 is a quarter of the 1024-step table ahead of k. Each product is taken
        // before the division by 512.
        v.push_back(TPoint{cx - rx * SineTable[k] / 512, cy - ry * SineTable[k + 256] / 512});
    }
    return v;
}

// Down the left half from the top; each row once, from the walk's point to
// its mirror image.
void EllipseSpans(int cx, int cy, int rx, int ry, const std::function<void(int, int, int)>& span)
{
    // A negative radius is used by its size.
    rx = std::abs(rx);
    ry = std::abs(ry);
    int n = EllipseSegments(rx, ry), step = 1024 / n;
    int px = cx, py = cy - ry, row = py;
    // The top row is given here, since the walk skips points on the row it is already on.
    span(px, 2 * cx - px, row);
    // Only the first n / 2 segments, the left half, are walked; each span reaches across to its
    // mirror on the right.
    for (int i = 1; i <= n / 2; ++i) {
        int x = cx - rx * SineTable[i * step] / 512, y = cy - ry * SineTable[i * step + 256] / 512;
        WalkLine(px, py, x, y, [&](int wx, int wy) {
            // A segment can stay on one row for many pixels, so only the first point on each new
            // row makes a span.
            if (wy == row) return;
            row = wy;
            span(std::min(wx, 2 * cx - wx), std::max(wx, 2 * cx - wx), wy);
        });
        px = x;
        py = y;
    }
}

// Capped at MaxRadius before rounding; for the non-negative values used here, adding 0.5 and
// truncating rounds to nearest.
static int Round(double v) { return int(std::min(v, double(MaxRadius)) + 0.5); }

P_elpse::P_elpse(bool circle, bool filled) : circle_(circle), filled_(filled)
{
    pointerMode = 2;
    helpContext = 2500;
    // Only the outlined shapes have line options on a bar.
    if (!filled) optionBarKey = circle ? "CIRCLEBAR" : "ELLIPSEBAR";
}

P_circle::P_circle() : P_elpse(true, false) { iconKey = "CircleIcon"; }
P_circlef::P_circlef() : P_elpse(true, true) { iconKey = "CirclefIcon"; }
P_ellipse::P_ellipse() : P_elpse(false, false) { iconKey = "EllipseIcon"; }
P_ellipsef::P_ellipsef() : P_elpse(false, true) { iconKey = "EllipsefIcon"; }

void P_elpse::Activate()
{
    statusText = Translate(circle_ ? "CircleIO" : "EllipseIO");
    if (!filled_) WriteLineOptions(lineMode, lineValue);
}

// No press step covers the band (the shape records its own step when it
// is drawn): it is still in the picture. Taken back with the spacing it
// was drawn with, before the options are read.
void P_elpse::Deactivate(P_icon*)
{
    EraseOutline();
    if (!filled_) ReadLineOptions(lineMode, lineValue);
}

void P_elpse::SetRadii(int x, int y)
{
    double dx = double(x) - centreX, dy = double(y) - centreY;
    if (circle_) {
        // The circle passes through the pointer.
        radiusX = radiusY = Round(std::sqrt(dx * dx + dy * dy));
    } else {
        // Radii of sqrt(2) times the offsets put the pointer on the ellipse, on its diagonal:
        // offsets 10 and 5 give radii 14 and 7.
        radiusX = Round(std::fabs(std::sqrt(2.0) * dx));
        radiusY = Round(std::fabs(std::sqrt(2.0) * dy));
    }
}

static double OutlineSpacing(int mode, int value, const std::vector<TPoint>& v)
{
    // Mode 1 spaces dabs by the value, at least 1. Mode 2 divides the outline's length by the
    // value, which makes it a count of dabs. Any other mode gives a spacing of 1.
    if (mode == 1) return std::max(value, 1);
    if (mode != 2) return 1;
    double length = 0;
    for (size_t i = 1; i < v.size(); ++i)
        length += std::max(std::abs(v[i].x - v[i - 1].x), std::abs(v[i].y - v[i - 1].y));
    return length / std::max(value, 1);
}

// The segments chained so that each shared vertex is walked once: the top
// point is left to the last segment.
template <class Segment> static void WalkOutline(const std::vector<TPoint>& v, double spacing, Segment segment)
{
    double phase = 2;
    // Each segment's returned phase, plus one, starts the next segment.
    for (size_t i = 1; i < v.size(); ++i) phase = segment(v[i - 1], v[i], spacing, phase) + 1;
}

void P_elpse::XorBand()
{
    UDBuffer* pic = CurrentPicture;
    if (!pic || !pic->pixels) return;
    if (filled_) {
        EllipseSpans(centreX, centreY, radiusX, radiusY,
                     [pic](int x1, int x2, int y) { pic->Box(Rect{x1, y, x2, y}, OutlineColour); });
    } else {
        std::vector<TPoint> v = EllipseVertices(centreX, centreY, radiusX, radiusY);
        WalkOutline(v, OutlineSpacing(lineMode, lineValue, v), [pic](TPoint a, TPoint b, double s, double p) {
            return DottedLine(*pic, s, p, a.x, a.y, b.x, b.y);
        });
    }
    // Invalidated as the bounding box, with exclusive ends.
    InvalidatePictureRect(centreX - radiusX, centreY - radiusY, centreX + radiusX + 1, centreY + radiusY + 1);
}

void P_elpse::DrawOutline()
{
    if (ToolPhase == PhaseIdle || MousePoint.x == OutsideView) return;
    ShowSizeText(MousePoint.x - centreX, MousePoint.y - centreY);
    // Read on every move, so the band follows changes made on the option bar.
    if (!filled_) ReadLineOptions(lineMode, lineValue);
    SetRadii(MousePoint.x, MousePoint.y);
    XorBand();
    bandShown = true;
}

void P_elpse::EraseOutline()
{
    if (!bandShown) return;
    bandShown = false;
    // Drawing the band a second time with the same radii takes it off.
    XorBand();
}

void P_elpse::Click()
{
    bandShown = false;
    if (ToolPhase == PhaseIdle) {
        statusText = Translate(circle_ ? "Circle2" : "Ellipse2");
        centreX = MousePoint.x;
        centreY = MousePoint.y;
        return;
    }
    ClearSizeText();
    DrawFinal(MousePoint.x, MousePoint.y);
    statusText = Translate(circle_ ? "CircleIO" : "EllipseIO");
    UpdateView();
}

void P_elpse::DrawFinal(int x, int y)
{
    // The radii come from the release point, which need not be where the last band was.
    SetRadii(x, y);
    if (filled_)
        DrawFilledFinal();
    else
        DrawOutlineFinal();
}

// A step of the bounding box grown by the brush around its hot spot.
bool P_elpse::SaveShapeUndo()
{
    UDBuffer* pic = CurrentPicture;
    if (!pic || !pic->pixels) return false;
    TPoint o = StampHotSpot();
    // An empty stamp still counts as one pixel.
    int w = std::max(StampBuffer.Width(), 1), h = std::max(StampBuffer.Height(), 1);
    // A brush 5 pixels wide with hot spot x 2 grows the box 2 pixels to the left and 2 to the
    // right; the box is then clipped to the picture.
    Rect r = {std::max(centreX - radiusX - o.x, pic->left), std::max(centreY - radiusY - o.y, pic->top),
              std::min(centreX + radiusX + w - 1 - o.x, pic->right),
              std::min(centreY + radiusY + h - 1 - o.y, pic->bottom)};
    // When the box lies wholly outside the picture, no step is saved and nothing is drawn.
    if (r.left > r.right || r.top > r.bottom) return false;
    if (!UDBuffer::SaveUndo(pic, iconKey, nullptr, r.left, r.top, r.right, r.bottom)) return false;
    ++pic->modified;
    return true;
}

void P_elpse::DrawOutlineFinal()
{
    bool right = RightButtonPressed();
    RecolorBrush(right);
    if (SaveShapeUndo()) {
        SetVisibleClip();
        std::vector<TPoint> v = EllipseVertices(centreX, centreY, radiusX, radiusY);
        if (radiusX == 0 && radiusY == 0) {
            // Every segment is the centre pixel: one dab stands for them.
            StampBrushLine(centreX, centreY, centreX, centreY, 1.0, 1.0);
        } else {
            WalkOutline(v, OutlineSpacing(lineMode, lineValue, v), [](TPoint a, TPoint b, double s, double p) {
                return StampBrushLine(a.x, a.y, b.x, b.y, s, p);
            });
        }
    }
    // The brush is recoloured back even when no step was saved.
    if (right) RecolorBrush(false);
}

void P_elpse::DrawFilledFinal()
{
    if (!SaveShapeUndo()) return;
    SetVisibleClip();
    Buffer& v = WorkView;
    bool right = RightButtonPressed();
    // The background colour with its top byte cleared.
    unsigned long back = BackColour() & 0x00FFFFFF;
    EllipseSpans(centreX, centreY, radiusX, radiusY, [&](int x1, int x2, int y) {
        // Each span is clipped to the work view, and rows outside it are skipped.
        if (!v.pixels || y < v.top || y > v.bottom) return;
        x1 = std::max(x1, v.left);
        x2 = std::min(x2, v.right);
        unsigned long* p = v.At(x1, y);
        // The right button writes the background at once. Otherwise the pixels are only marked,
        // and the fill tool then paints the marked pixels.
        for (int x = x1; x <= x2; ++x, ++p) *p = right ? back : *p | FillMark;
    });
    if (!right) ShownFillTool().Apply(ForeColour());
    InvalidatePictureRect(centreX - radiusX, centreY - radiusY, centreX + radiusX + 1, centreY + radiusY + 1);
}
