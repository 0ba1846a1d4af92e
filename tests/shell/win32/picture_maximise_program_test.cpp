// A picture maximised and restored by a double click on its caption in the
// started program: the main window goes to the screen's width with it and
// comes back to the width it had.
#include "mainwindow_fixture.h"

namespace {

// The window has no system menu, so no frame buttons: its caption is what
// a user double-clicks.
void DoubleClickCaption(TImageForm* f)
{
    RECT r;
    GetWindowRect(f->GetHandle(), &r);
    POINT at{(r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    ASSERT_EQ(SendMessageA(f->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTCAPTION);
    gui::InputMouseMoveTo(at.x, at.y);
    gui::InputMouseClick();
    gui::InputMouseClick();
    // The main window follows on its activity timer.
    for (int i = 0; i < 10; ++i) {
        Sleep(30);
        gui::PumpUntilIdle();
    }
}

using PictureMaximise = MainWindow;

}  // namespace

TEST_F(PictureMaximise, RestoringThePictureGivesTheMainWindowItsWidthBack)
{
    ASSERT_TRUE(started);
    TImageForm* f = First();
    int width = MainForm->GetWidth();
    ASSERT_LT(width, GetSystemMetrics(SM_CXSCREEN));

    DoubleClickCaption(f);
    ASSERT_EQ(f->GetWindowState(), wsMaximized);
    EXPECT_EQ(MainForm->GetWindowState(), wsMaximized);
    EXPECT_GT(MainForm->GetWidth(), width);

    DoubleClickCaption(f);
    ASSERT_EQ(f->GetWindowState(), wsNormal);
    EXPECT_EQ(MainForm->GetWindowState(), wsNormal);
    EXPECT_EQ(MainForm->GetWidth(), width);
}
