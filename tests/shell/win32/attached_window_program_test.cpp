// The picture window placed under the main window stays attached to it when
// choosing a tool grows the main window for the tool's option bar, and when
// the bar goes again: the bar's controls are never under the picture.
#include "mainwindow_fixture.h"
#include "optionbar_view.h"
#include "real_click.h"
#include "toolbar_button.h"
#include "toolgroups.h"

namespace {

class AttachedPictureWindow : public MainWindow {
protected:
    int MainBottom() const { return MainForm->GetTop() + MainForm->GetHeight(); }

    // A click on the tool button of the group with this hot key.
    void ClickToolButton(int hotKey)
    {
        for (int g = 0; g < ToolGroupCount(); ++g)
            if (GetToolGroup(g).hotKey == hotKey) ClickAtScreen(ScreenCentreOf(ToolButtons->GetButton(g)));
    }

    // Whether a click at the control's centre would reach it.
    static bool Uncovered(TControl* control)
    {
        HWND hit = WindowFromPoint(ScreenCentreOf(control));
        HWND own = static_cast<TWinControl*>(control)->GetHandle();
        return hit == own || IsChild(own, hit);
    }
};

TEST_F(AttachedPictureWindow, FollowsTheMainWindowAsTheOptionBarComesAndGoes)
{
    ASSERT_TRUE(started);
    TImageForm* f = First();
    FocusWindow(f);
    ASSERT_EQ(MainBottom() - 1, f->GetTop()) << "placed under the main window";
    int height = MainForm->GetHeight();
    ClickToolButton('F');
    ASSERT_EQ(AnsiString("SFILLBAR"), CurrentTool->optionBarKey);
    ASSERT_GT(MainForm->GetHeight(), height) << "the main window grew for the bar";
    EXPECT_EQ(MainBottom() - 1, f->GetTop());
    TControl* tolerance = MainForm->OptionView->GetValueControl(0);
    ASSERT_NE(tolerance, nullptr);
    EXPECT_TRUE(Uncovered(tolerance));
    ClickToolButton('P');
    ASSERT_EQ(MainForm->GetHeight(), height) << "the bar went";
    EXPECT_EQ(MainBottom() - 1, f->GetTop());
}

}  // namespace
