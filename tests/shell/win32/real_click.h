// A click of the left button as the user's hand gives it: real input at a
// point of the screen, the pointer left there.
#ifndef TESTS_SHELL_REAL_CLICK_H
#define TESTS_SHELL_REAL_CLICK_H

#include <gtest/gtest.h>

#include "../../gui/win32/gui_harness.h"

inline POINT ScreenCentreOf(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline POINT ScreenCentreOf(TControl* control)
{
    int x = control->GetWidth() / 2, y = control->GetHeight() / 2;
    HWND h = gui::MouseTarget(control, x, y);
    POINT p{x, y};
    ClientToScreen(h, &p);
    return p;
}

// Pumps this thread's messages afterwards, so that a window of its own has
// taken the click; another process is given a moment.
inline void ClickAtScreen(POINT p)
{
    gui::InputMouseMoveTo(p.x, p.y);
    gui::InputMouseClick();
    Sleep(200);
    gui::PumpUntilIdle();
}

// Maximises or restores a window of this program as a user does: it has no
// system menu, so no frame buttons, and its caption is what is double-clicked.
// The main window follows on its activity timer, given a moment here.
inline void DoubleClickCaption(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    POINT at{(r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    ASSERT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTCAPTION);
    gui::InputMouseMoveTo(at.x, at.y);
    gui::InputMouseClick();
    gui::InputMouseClick();
    for (int i = 0; i < 10; ++i) {
        Sleep(30);
        gui::PumpUntilIdle();
    }
}

#endif
