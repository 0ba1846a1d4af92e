// A click of the left button as the user's hand gives it: real input at a
// point of the screen, the pointer left there.
#ifndef TESTS_SHELL_REAL_CLICK_H
#define TESTS_SHELL_REAL_CLICK_H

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
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof in[0]);
    gui::PumpUntilIdle();
    Sleep(200);
    gui::PumpUntilIdle();
}

#endif
