// Pasting bitmaps that another program put on the clipboard into the
// program running as a process of its own, driven by its clipboard keys.
// A damaged bitmap is refused with the message and leaves the picture as
// it was; one whose colour table the block lacks pastes the same every
// time, whatever lies behind the block.
#include <string>
#include <vector>

#include "../../gui/win32/gui_harness.h"
#include "../dib_block.h"
#include "clipboard_blocks.h"
#include "messages.h"
#include "picturefiles_fixture.h"
#include "program_process.h"
#include "registry.h"
#include "registry_fixture.h"

using namespace dib_block;

namespace {

BOOL CALLBACK FindPictureWindow(HWND h, LPARAM data)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    auto* found = reinterpret_cast<std::pair<DWORD, HWND>*>(data);
    if (pid != found->first || !IsWindowVisible(h) || WindowText(h).find("start.bmp") == std::string::npos) return TRUE;
    found->second = h;
    return FALSE;
}

class PasteProgram : public PictureFolderTest {
protected:
    static constexpr const char* ProgramKey = "Software\\Corvane\\KS";

    void TearDown() override
    {
        RemoveKey(HKEY_CURRENT_USER, ProgramKey);
        PictureFolderTest::TearDown();
    }

    // The program with one picture open, its window in front.
    bool Open()
    {
        // The tip of the day would take the keys.
        RemoveKey(HKEY_CURRENT_USER, ProgramKey);
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (!reg.OpenKey("Software\\Corvane\\KS\\Preferences", true)) return false;
        reg.WriteBool("ShowTOD", false);
        WritePicture("start.bmp", 8, 8, 3);
        if (!program.Start("\"" + Path("start.bmp") + "\"")) return false;
        std::pair<DWORD, HWND> found{program.Id(), nullptr};
        for (int i = 0; i < 600 && !found.second; ++i, Sleep(100))
            EnumWindows(FindPictureWindow, reinterpret_cast<LPARAM>(&found));
        picture = found.second;
        if (!picture) return false;
        SetForegroundWindow(picture);
        return true;
    }

    // Shift+Insert in the program. A box it shows would take the next keys,
    // so a paste that should show none is checked by the copy after it.
    void Paste(const std::vector<unsigned char>& dib)
    {
        EXPECT_TRUE(PutClipboardDib(dib));
        gui::InputKeyStroke(VK_INSERT, VK_SHIFT);
    }

    // The text of the box the program shows, which is then closed.
    std::string Box()
    {
        HWND box = WaitForProcessMessageBox(program.Id(), 10000);
        if (!box) return "";
        std::string text = WindowText(GetDlgItem(box, 0xFFFF));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < 50 && IsWindow(box); ++i) Sleep(100);
        return text;
    }

    // Ctrl+C in the program: the selected pixels as the clipboard carries
    // them. The paste before may still be reading the clipboard, so it is
    // left alone until the program has written to it.
    std::vector<unsigned char> Copy()
    {
        DWORD before = GetClipboardSequenceNumber();
        gui::InputKeyStroke('C', VK_CONTROL);
        std::vector<unsigned char> dib;
        for (int i = 0; i < 100 && dib.empty(); ++i, Sleep(100))
            if (GetClipboardSequenceNumber() != before) dib = ClipboardDib();
        return dib.size() > 40 ? std::vector<unsigned char>(dib.begin() + 40, dib.end()) : dib;
    }

    ProgramProcess program;
    HWND picture = nullptr;
};

// A 4 x 1 32-bit picture of four colours.
std::vector<unsigned char> Known()
{
    format_fixture::Bytes b = Block({40, 4, 1, 32, 0, 0, 0}, 40);
    for (unsigned char v : {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0, 0x70, 0x80, 0x90, 0, 0xA0, 0xB0, 0xC0, 0})
        b.push_back(v);
    return b;
}

struct Hostile {
    const char* what;
    DibHeader header;
    size_t blockSize;
    bool refused;  // else pasted as black: its table is not in the block
};

const Hostile kHostile[] = {
    {"8 bits with more than 256 colours", {40, 4, 1, 8, 0, 0, 1000}, 44, false},
    {"4 bits with more than 256 colours", {40, 8, 1, 4, 0, 0, 300}, 44, false},
    {"bit-field masks past a 44-byte header", {44, 1, 1, 32, BitFields, 0, 0}, 48, true},
    {"short-form header", {12, 4, 1, 8, 0, 0, 0}, 64, true},
    {"colour table past the block", {40, 4, 1, 8, 0, 0, 0}, 300, true},
};

TEST_F(PasteProgram, HostileBitmapsAreRefusedOrPasteTheSameEveryTime)
{
    ASSERT_TRUE(Open());
    const std::vector<unsigned char> known = Known();
    const std::vector<unsigned char> knownPixels(known.begin() + 40, known.end());
    for (const Hostile& c : kHostile) {
        SCOPED_TRACE(c.what);
        Paste(known);
        EXPECT_EQ(knownPixels, Copy()) << "the known picture pasted and selected";
        format_fixture::Bytes dib = Block(c.header, c.blockSize);
        // Read as a table, these bytes would give the first pixel a colour.
        if (!c.refused)
            for (int i = 0; i < 4; ++i) dib[40 + i] = static_cast<unsigned char>(i * 0x10);
        Paste(dib);
        if (c.refused) {
            EXPECT_EQ(BuiltInText("ErrClp"), Box());
            EXPECT_EQ(knownPixels, Copy()) << "the picture is as it was";
        } else {
            EXPECT_EQ(std::vector<unsigned char>(size_t(c.header.width) * 4, 0), Copy());
        }
        ASSERT_TRUE(program.Running());
    }
}

}  // namespace
