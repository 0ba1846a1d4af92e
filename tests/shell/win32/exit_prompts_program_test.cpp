// File > Exit in the program running as a process of its own, with three
// pictures of which the first two were painted on: every changed picture
// is asked about in the one Exit, each answer is taken as given, and the
// program ends unless the user cancels.
#include <memory>
#include <string>
#include <vector>

#include "picturefiles_fixture.h"
#include "program_process.h"
#include "real_click.h"
#include "registry.h"
#include "registry_fixture.h"

namespace {

const int W = 200, H = 150;  // the view shows it at a whole zoom

// The process's visible top-level window whose caption holds text (with a
// menu bar when asked), or null.
HWND ProcessWindow(DWORD pid, const std::string& text, bool withMenu = false)
{
    ProcessWindowList w{pid, {}};
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&w));
    for (HWND h : w.found)
        if (IsWindowVisible(h) && WindowText(h).find(text) != std::string::npos && (!withMenu || GetMenu(h)))
            return h;
    return nullptr;
}

BOOL CALLBACK FindViewOfPicture(HWND h, LPARAM data)
{
    RECT r;
    GetClientRect(h, &r);
    bool zoomed = r.right > 0 && r.right % W == 0 && r.bottom % H == 0 && r.right / W == r.bottom / H;
    if (!zoomed) return TRUE;
    *reinterpret_cast<HWND*>(data) = h;
    return FALSE;
}

// A point of the view that the windows cascaded over it leave showing.
bool UncoveredPoint(HWND window, HWND view, POINT& spot)
{
    RECT r;
    GetWindowRect(view, &r);
    for (spot.y = r.top + 4; spot.y < r.bottom; spot.y += 8)
        for (spot.x = r.left + 4; spot.x < r.right; spot.x += 8)
            if (GetAncestor(WindowFromPoint(spot), GA_ROOT) == window) return true;
    return false;
}

class ExitPrompts : public PictureFolderTest {
protected:
    static constexpr const char* ProgramKey = "Software\\Corvane\\KS";
    const char* names[3] = {"exit_one.bmp", "exit_two.bmp", "exit_three.bmp"};

    void TearDown() override
    {
        program.reset();  // a cancelled Exit leaves it running
        RemoveKey(HKEY_CURRENT_USER, ProgramKey);
        PictureFolderTest::TearDown();
    }

    // The program with the three pictures, the pen painting one dot into
    // each of the first two.
    void StartWithTwoChanged()
    {
        RemoveKey(HKEY_CURRENT_USER, ProgramKey);
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("Software\\Corvane\\KS\\Preferences", true));
        reg.WriteBool("ShowTOD", false);  // the tip would take the input
        std::string arguments;
        for (int i = 0; i < 3; ++i) {
            WritePicture(names[i], W, H, i + 1);
            written.push_back(ReadBytes(Path(names[i])));
            arguments += " \"" + Path(names[i]) + "\"";
        }
        program.reset(new ProgramProcess);  // the one before is ended
        ASSERT_TRUE(program->Start(arguments));
        for (int i = 0; i < 600 && !Picture(2); ++i) Sleep(100);
        ASSERT_NE(Picture(2), nullptr) << "the last picture never opened";
        for (int i = 0; i < 2; ++i) {
            HWND window = Picture(i);
            ASSERT_NE(window, nullptr) << names[i];
            HWND view = nullptr;
            EnumChildWindows(window, FindViewOfPicture, reinterpret_cast<LPARAM>(&view));
            ASSERT_NE(view, nullptr) << names[i];
            POINT spot;
            bool forward = false;
            for (int tries = 0; tries < 10 && !forward; ++tries) {
                // The keys go to the foreground window, which need not be the
                // program's while it starts.
                SetForegroundWindow(window);
                Sleep(100);
                gui::InputKeyStroke(WORD('1' + i), VK_MENU);  // brings it forward
                Sleep(300);
                forward = UncoveredPoint(window, view, spot);
            }
            ASSERT_TRUE(forward) << names[i];
            ClickAtScreen(spot);
        }
    }

    HWND Picture(int i) const { return ProcessWindow(program->Id(), names[i]); }

    // Alt+F, then X: Exit from the main window's File menu.
    void ChooseExit()
    {
        HWND main = ProcessWindow(program->Id(), "Kestrel", true);
        ASSERT_NE(main, nullptr);
        SetForegroundWindow(main);
        Sleep(200);
        gui::InputKeyStroke('F', VK_MENU);
        Sleep(300);
        gui::InputKeyStroke('X');
    }

    // The next question's text; the button is then pressed by a click.
    std::string Answer(int button)
    {
        HWND box = WaitForProcessMessageBox(program->Id(), 10000);
        if (!box) return "<no question>";
        std::string text = WindowText(GetDlgItem(box, 0xFFFF));
        HWND pressed = GetDlgItem(box, button);
        if (!pressed) return "<no such button> " + text;
        ClickAtScreen(ScreenCentreOf(pressed));
        for (int i = 0; i < 50 && IsWindow(box); ++i) Sleep(100);
        return text;
    }

    bool Ended()
    {
        for (int i = 0; i < 200 && program->Running(); ++i) Sleep(100);
        return !program->Running();
    }

    std::unique_ptr<ProgramProcess> program;
    std::vector<std::string> written;
};

struct ExitCase {
    const char* what;
    int firstAnswer, secondAnswer;
    bool ends;
};

TEST_F(ExitPrompts, EveryChangedPictureIsAskedAboutAndTheAnswersAreKept)
{
    const ExitCase cases[] = {
        {"No, then No", IDNO, IDNO, true},
        {"No, then Cancel", IDNO, IDCANCEL, false},
        {"Yes, then Yes: each saved under its name", IDYES, IDYES, true},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.what);
        written.clear();
        ASSERT_NO_FATAL_FAILURE(StartWithTwoChanged());
        ChooseExit();
        // From the last window to the first; the unchanged one just closes.
        EXPECT_NE(Answer(c.firstAnswer).find(names[1]), std::string::npos);
        EXPECT_NE(Answer(c.secondAnswer).find(names[0]), std::string::npos);
        EXPECT_EQ(c.ends, Ended());
        if (!c.ends) {
            EXPECT_NE(Picture(0), nullptr) << "the cancelled picture stays";
            EXPECT_EQ(Picture(1), nullptr);
            EXPECT_EQ(Picture(2), nullptr);
            EXPECT_EQ(WaitForProcessMessageBox(program->Id(), 500), nullptr);
        }
        bool saved = c.secondAnswer == IDYES;
        EXPECT_EQ(saved, written[0] != ReadBytes(Path(names[0])));
        EXPECT_EQ(c.firstAnswer == IDYES, written[1] != ReadBytes(Path(names[1])));
        EXPECT_TRUE(written[2] == ReadBytes(Path(names[2])));
    }
}

}  // namespace
