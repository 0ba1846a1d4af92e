// Every tool button's variants in the started program, each held open as a
// user holds it: the glyph in each cell must be the picture drawn for the
// tool that cell selects. The pictures are the build's glyph set, saved a
// second time under the tools' own names (class and icon key).
#include <cctype>
#include <string>
#include <typeinfo>

#include "mainwindow_fixture.h"
#include "toolbar_button.h"
#include "toolbuttons.h"
#include "toolgroups.h"
#include "variant_popup.h"

namespace {

const std::string GlyphsByTool = "Z:" KESTREL_BINARY_DIR "/tests/toolglyphs/tools/";

gui::TPixels PixelsOfDC(HDC dc, int width, int height)
{
    gui::TDibDC mem(width, height);
    BitBlt(mem.Get(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    return mem.Pixels();
}

gui::TPixels PixelsOf(TBitmap* b) { return PixelsOfDC(b->GetCanvas()->GetHandle(), b->GetWidth(), b->GetHeight()); }

// The glyph drawn for a tool; no pixels when there is none.
gui::TPixels DrawnFor(const std::string& tool)
{
    HANDLE h = LoadImageA(nullptr, (GlyphsByTool + tool + ".bmp").c_str(), IMAGE_BITMAP, 0, 0,
                          LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!h) return gui::TPixels();
    auto bitmap = static_cast<HBITMAP>(h);
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    gui::TPixels pixels = PixelsOfDC(dc, info.bmWidth, info.bmHeight);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
}

// "P_cut_wand-CutWandIcon": the class (its type name without the length
// prefix) and the icon key, which alone the round and square brushes share.
std::string ToolName(P_icon* tool)
{
    std::string type = typeid(*tool).name();
    size_t start = 0;
    while (start < type.size() && std::isdigit(static_cast<unsigned char>(type[start]))) ++start;
    return type.substr(start) + "-" + tool->iconKey.c_str();
}

class VariantGlyphs : public MainWindow {
protected:
    static POINT Middle(TControl* c) { return c->ClientToScreen(POINT{c->GetWidth() / 2, c->GetHeight() / 2}); }

    // Holds the group's button down until the popup opens, then lets go.
    void HoldOpen(int group)
    {
        POINT at = Middle(ToolButtons->GetButton(group));
        gui::InputMouseMoveTo(at.x, at.y);
        gui::InputMouseButton(false);
        for (int waited = 0; !IconPanel && waited < 3000; waited += 10) {
            Sleep(10);
            gui::PumpUntilIdle();
        }
        gui::InputMouseButton(true);
    }
};

}  // namespace

TEST_F(VariantGlyphs, EachCellShowsThePictureOfTheToolItSelects)
{
    ASSERT_TRUE(started);
    int checked = 0;
    for (int g = 0; g < ToolGroupCount(); ++g) {
        const ToolGroup& group = GetToolGroup(g);
        if (group.count == 1) {
            // A single tool never opens the popup: its button shows it.
            P_icon* tool = ToolEntry(group.firstTool).tool;
            EXPECT_TRUE(PixelsOf(ToolButtons->GetButton(g)->GetGlyph()).Data == DrawnFor(ToolName(tool)).Data)
                << ToolName(tool);
            ++checked;
            continue;
        }
        HoldOpen(g);
        ASSERT_NE(IconPanel, nullptr) << "group " << g;
        for (int i = 0; i < group.count; ++i) {
            P_icon* tool = ToolEntry(group.firstTool + i).tool;
            gui::TPixels drawn = DrawnFor(ToolName(tool));
            ASSERT_FALSE(drawn.Data.empty()) << "no glyph drawn for " << ToolName(tool);
            EXPECT_TRUE(PixelsOf(IconPanel->GetCell(i)->GetGlyph()).Data == drawn.Data)
                << "group " << g << " cell " << i << " selects " << ToolName(tool);
            ++checked;
        }
        gui::KeyPress(IconPanel, 27);
        gui::PumpUntilIdle();
    }
    EXPECT_EQ(checked, ToolEntryCount());
}
