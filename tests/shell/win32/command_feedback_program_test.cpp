// Commands given while the pointer rests on the picture, where the pen draws
// its preview into it: each acts as on the clean picture, and its undo gives
// the picture and the brush back byte for byte.
#include <algorithm>
#include <vector>

#include "../../gui/win32/timed_step.h"
#include "brushes_tools.h"
#include "limitcolors.h"
#include "mainwindow_fixture.h"
#include "undo_entry.h"

namespace {

struct Snapshot {
    std::vector<unsigned long> picture, brush;
    bool operator==(const Snapshot& o) const { return picture == o.picture && brush == o.brush; }
};

int StepCount(const UDBuffer& b)
{
    int n = 0;
    for (const UndoEntry* e = b.undoHead; e; e = e->next) ++n;
    return n;
}

struct Command {
    const char* name;
    std::vector<const char*> items;  // menu items, sent in turn as WM_COMMAND
    WORD key, modifier;              // then this key typed, when not 0
    bool asks;                       // a dialog comes up, closed with OK
};

class CommandFeedback : public MainWindow {
protected:
    TImageForm* f = nullptr;

    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_TRUE(started);
        f = First();
        FocusWindow(f);
        ASSERT_EQ(f->Zoom, 1.0);
        for (int y = 0; y < f->Picture.Height(); ++y)
            for (int x = 0; x < f->Picture.Width(); ++x)
                *f->Picture.At(x, y) = (unsigned long)(x * 3 & 0xFF) << 16 | (unsigned long)(y * 5 & 0xFF) << 8 | 0x40;
    }

    // Taken with the feedback out of the picture, as the user's commands
    // find it.
    Snapshot Take()
    {
        TFeedbackHidden clean;
        const UDBuffer &pic = f->Picture, &brush = CurrentBrush;
        return Snapshot{{pic.pixels, pic.pixels + pic.Width() * pic.Height()},
                        {brush.pixels, brush.pixels + brush.Width() * brush.Height()}};
    }

    void SendItem(const char* name)
    {
        TMenuItem* item = dynamic_cast<TMenuItem*>(MainForm->FindComponent(name));
        ASSERT_NE(item, nullptr) << name;
        // A submenu's items are brought up to date as it opens.
        if (TMenuItem* parent = item->GetParent())
            if (parent->HandleAllocated()) Send(WM_INITMENUPOPUP, WPARAM(parent->GetHandle()), 0);
        Send(WM_COMMAND, MAKEWPARAM(item->GetCommand(), 0), 0);
        gui::PumpUntilIdle();
    }

    // The command's result; its steps are undone by the menus.
    Snapshot RunAndUndo(const Command& c, const Snapshot& original)
    {
        int pictureSteps = StepCount(f->Picture), brushSteps = StepCount(CurrentBrush);
        if (c.asks) gui::WhenOpen<TLimitColorsForm>([](TLimitColorsForm* d) { d->OkBtn->Click(); });
        for (const char* item : c.items) SendItem(item);
        if (c.key) gui::InputKeyStroke(c.key, c.modifier);
        Snapshot result = Take();
        for (int n = StepCount(f->Picture); n > pictureSteps; --n) SendItem("Undo1");
        for (int n = StepCount(CurrentBrush); n > brushSteps; --n) SendItem("UndoBrush1");
        EXPECT_TRUE(Take() == original) << c.name << ": undo did not give the original back";
        // The next command starts from the original all the same.
        TFeedbackHidden clean;
        std::copy(original.picture.begin(), original.picture.end(), f->Picture.pixels);
        return result;
    }
};

TEST_F(CommandFeedback, CommandsGivenOverThePenPreviewActAsOnTheCleanPicture)
{
    const Command commands[] = {
        {"Image > Limit Colors", {"LimitColors1"}, 0, 0, true},
        {"Brush > Get All", {"GetAll1"}, 0, 0, false},
        {"Brush > Outline", {"Outline1"}, 0, 0, false},
        {"Brush > Double > Both", {"Both2"}, 0, 0, false},
        {"Brush > Double > Width", {"Width2"}, 0, 0, false},
        {"Brush > Double > Height", {"Height2"}, 0, 0, false},
        // The round brush the program starts with looks the same halved,
        // mirrored or turned: these work on the picture taken as brush.
        {"Brush > Get All, Brush > Halve > Both", {"GetAll1", "Both1"}, 0, 0, false},
        {"Brush > Get All, Brush > Mirror > Left to Right", {"GetAll1", "LefttoRight1"}, 0, 0, false},
        {"Brush > Get All, Brush > Halve > Width", {"GetAll1", "Width1"}, 0, 0, false},
        {"Brush > Get All, Brush > Halve > Height", {"GetAll1", "Height1"}, 0, 0, false},
        {"Brush > Get All, Brush > Mirror > Top to Bottom", {"GetAll1", "ToptoBottom1"}, 0, 0, false},
        {"Brush > Get All, Brush > Rotate > 90 Degrees", {"GetAll1", "N90Degrees1"}, 0, 0, false},
        {"Brush > Get All, Brush > Rotate > 180 Degrees", {"GetAll1", "N180Degrees1"}, 0, 0, false},
        {"Edit > Invert Selection, Edit > Cut", {"InvertSel1", "Cut1"}, 0, 0, false},
        {"Edit > Invert Selection, Edit > Copy, Edit > Paste", {"InvertSel1", "Copy1", "Paste1"}, 0, 0, false},
        {"Edit > Invert Selection, Edit > Delete", {"InvertSel1", "Delete1"}, 0, 0, false},
        {"Edit > Invert Selection, Ctrl+Delete", {"InvertSel1"}, VK_DELETE, VK_CONTROL, false},
    };
    // On the clean picture: the pointer has not been over it yet.
    ASSERT_EQ(CurrentTool, &PenBrushTools().penCont);
    const Snapshot original = Take();
    std::vector<Snapshot> clean;
    for (const Command& c : commands) {
        clean.push_back(RunAndUndo(c, original));
        EXPECT_FALSE(clean.back() == original) << c.name << " changed nothing";
    }

    // The pen's preview drawn at (10, 10) by the pointer resting there.
    POINT p = f->ShowBuf->ClientToScreen(POINT{10, 10});
    gui::InputMouseMoveTo(p.x, p.y);
    ASSERT_EQ(MousePoint, (TPoint{10, 10}));
    ASSERT_NE(*f->Picture.At(10, 10), original.picture[10 * f->Picture.Width() + 10]) << "no preview drawn";

    for (size_t i = 0; i < sizeof commands / sizeof commands[0]; ++i) {
        SCOPED_TRACE(commands[i].name);
        Snapshot result = RunAndUndo(commands[i], original);
        EXPECT_TRUE(result.picture == clean[i].picture) << "the picture differs from the command's on the clean one";
        EXPECT_TRUE(result.brush == clean[i].brush) << "the brush differs from the command's on the clean one";
        EXPECT_EQ(MousePoint, (TPoint{10, 10}));
    }
}

}  // namespace
