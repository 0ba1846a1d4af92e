// Feedback in the picture when the tool is left by Open Brush, File Open or
// Load Palette (which give the default tool back without taking the feedback back first),
// a cut tool's hot key or a picture command; the pointer stays on the picture.
#include <functional>
#include <iterator>

#include "brushes_tools.h"
#include "mainwindow_fixture.h"
#include "paintkit.h"
#include "picturefiles_dialogdriver.h"
#include "shapes_tools.h"

namespace {

const unsigned long Paper = 0x00FFFFFF;
const TPoint From = {20, 20}, Pointer = {70, 60}, MovedOn = {75, 65};

// Off the paper, except where a tool may show at the pointer: the brush
// stamped there, or guides through it.
int Stray(const UDBuffer& p, TPoint at)
{
    TPoint o = HotSpotOf(StampBuffer.Width(), StampBuffer.Height(), BrushState.hotSpot);
    int n = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            int sx = x - at.x + o.x, sy = y - at.y + o.y;
            bool stamp = sx >= 0 && sx < StampBuffer.Width() && sy >= 0 && sy < StampBuffer.Height();
            n += !stamp && x != at.x && y != at.y && *p.At(x, y) != Paper;
        }
    return n;
}

std::function<void()> Menu(const char* item, bool dialog)
{
    return [=] {
        if (dialog) dialogdriver::Start({});  // no steps: cancelled
        dynamic_cast<TMenuItem*>(MainForm->FindComponent(item))->Click();
        EXPECT_TRUE(!dialog || dialogdriver::Finish());
    };
}

class ParkedFeedbackProgram : public MainWindow {};

TEST_F(ParkedFeedbackProgram, NothingOfTheFeedbackStaysOrComesBackWhenTheToolIsLeft)
{
    struct Tool { WORD key; P_icon* tool; bool pressed; };  // pressed: the band from From; else at rest
    ShapeToolSet& t = ShapeTools();
    const Tool tools[] = {{'L', &t.line, true},       {'L', &t.lineCont, true}, {'U', &t.spline, true},
                          {'U', &t.splineCont, true}, {'D', &t.fillPoly, true}, {'R', &t.boxRect, true},
                          {'C', &t.ellipse, true},    {'R', &t.boxRect, false}, {'P', &PenBrushTools().penCont, false}};
    const std::function<void()> leaves[] = {Menu("LoadBrush", true), Menu("Open1", true), Menu("LoadPalette", true),
                                            [] { gui::InputKeyStroke('B'); },
                                            [] { Menu("InvertSel1", false)(); MainForm->UndoBtn->Click(); }};
    ASSERT_TRUE(started);
    TImageForm* f = First();
    UDBuffer& pic = f->Picture;
    ASSERT_EQ(f->Zoom, 1.0);
    auto move = [f](TPoint p) { gui::MouseMove(f->ShowBuf, p.x, p.y); };
    for (const Tool& c : tools) {
        for (size_t l = 0; l < std::size(leaves); ++l) {
            SCOPED_TRACE(testing::Message() << c.tool->iconKey.c_str() << (c.pressed ? " " : " at rest ") << l);
            pic.Box(pic.GetRect(), Paper);
            for (int i = 0; i < 6 && CurrentTool != c.tool; ++i) {
                FocusWindow(f);
                gui::InputKeyStroke(c.key);
            }
            ASSERT_EQ(CurrentTool, c.tool);
            const UndoEntry* steps = pic.undoHead;
            if (c.pressed) {
                move(From);
                gui::MouseDown(f->ShowBuf, From.x, From.y);  // released before the drag timer
                gui::MouseUp(f->ShowBuf, From.x, From.y);
            }
            move(Pointer);
            leaves[l]();
            gui::PumpUntilIdle();
            move(MovedOn);  // a tool that kept its feedback takes it back here, where none is
            gui::PumpUntilIdle();
            EXPECT_EQ(Stray(pic, MovedOn), 0);
            EXPECT_EQ(pic.undoHead, steps) << "a step was left behind";
            move({-5, -5});  // the next case starts with no feedback
            SendMessageA(f->ShowBuf->GetHandle(), WM_MOUSELEAVE, 0, 0);
            gui::PumpUntilIdle();
        }
    }
}

}  // namespace
