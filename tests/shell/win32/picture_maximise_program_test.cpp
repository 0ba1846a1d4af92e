// A picture maximised and restored by a double click on its caption in the
// started program: the main window goes to the screen's width with it and
// comes back to the width it had.
#include "mainwindow_fixture.h"
#include "real_click.h"

namespace {

using PictureMaximise = MainWindow;

}  // namespace

TEST_F(PictureMaximise, RestoringThePictureGivesTheMainWindowItsWidthBack)
{
    ASSERT_TRUE(started);
    TImageForm* f = First();
    int width = MainForm->GetWidth();
    ASSERT_LT(width, GetSystemMetrics(SM_CXSCREEN));

    DoubleClickCaption(f->GetHandle());
    ASSERT_EQ(f->GetWindowState(), wsMaximized);
    EXPECT_EQ(MainForm->GetWindowState(), wsMaximized);
    EXPECT_GT(MainForm->GetWidth(), width);

    DoubleClickCaption(f->GetHandle());
    ASSERT_EQ(f->GetWindowState(), wsNormal);
    EXPECT_EQ(MainForm->GetWindowState(), wsNormal);
    EXPECT_EQ(MainForm->GetWidth(), width);
}
