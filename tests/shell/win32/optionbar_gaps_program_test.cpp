// The option bar as the started program shows it for a tool picked from
// its button: on the screen, the bar's title and each item's text stand
// apart with background between them, so that no two read as one word.
#include <algorithm>
#include <vector>

#include "extctrls.h"
#include "mainwindow_fixture.h"
#include "stdctrls.h"
#include "toolbar.h"
#include "toolbuttons.h"

namespace {

bool Ink(uint32_t rgb) { return std::max({rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF}) < 0x80; }

// The first and last columns of c's extent that hold dark pixels; {-1, -1}
// when none do.
std::pair<int, int> InkColumns(const gui::TPixels& bar, TControl* c)
{
    std::pair<int, int> ink{-1, -1};
    int right = std::min(c->GetLeft() + c->GetWidth(), bar.Width);
    for (int x = std::max(c->GetLeft(), 0); x < right; ++x)
        for (int y = 0; y < bar.Height; ++y)
            if (Ink(bar.At(x, y))) {
                if (ink.first < 0) ink.first = x;
                ink.second = x;
                break;
            }
    return ink;
}

class OptionBarGaps : public MainWindow {
protected:
    // The group's button clicked as a user clicks it.
    void PickTool(int group)
    {
        TControl* b = ToolButtons->GetButton(group);
        POINT at = b->ClientToScreen(POINT{b->GetWidth() / 2, b->GetHeight() / 2});
        gui::InputMouseMoveTo(at.x, at.y);
        gui::InputMouseClick();
    }

    // The title, then the bar's shown items left to right; spacers left out.
    static std::vector<TControl*> ShownTexts()
    {
        TToolbar* bar = MainForm->OptionToolbar;
        std::vector<TControl*> items;
        for (int i = 0; i < bar->GetControlCount(); ++i) {
            TControl* c = bar->GetControl(i);
            if (c != MainForm->OptionToolbarLabel && c->GetVisible() && !dynamic_cast<TBevel*>(c)) items.push_back(c);
        }
        std::sort(items.begin(), items.end(), [](TControl* a, TControl* b) { return a->GetLeft() < b->GetLeft(); });
        items.insert(items.begin(), MainForm->OptionToolbarLabel);
        return items;
    }
};

}  // namespace

TEST_F(OptionBarGaps, TitleAndTextsAreSeparatedByBackground)
{
    ASSERT_TRUE(started);
    struct Case {
        int group;
        const char* title;
    };
    // The group buttons in their start-up state: line, circle, spray, solid
    // fill, clone and colour change.
    const Case cases[] = {{2, "Line"}, {5, "Circle"}, {7, "Spray"}, {8, "Fill"}, {11, "Clone"}, {13, "Change colour"}};
    for (const Case& c : cases) {
        PickTool(c.group);
        ASSERT_TRUE(MainForm->OptionToolbar->GetVisible()) << c.title;
        EXPECT_EQ(MainForm->OptionToolbarLabel->GetCaption(), c.title);
        gui::TPixels shot = gui::ReadPixels(MainForm->OptionToolbar->GetHandle());
        std::vector<TControl*> texts = ShownTexts();
        ASSERT_GE(texts.size(), 2u) << c.title;
        for (size_t i = 0; i + 1 < texts.size(); ++i) {
            auto* label = dynamic_cast<TLabel*>(texts[i]);
            // A label sits against the control it names.
            if (label && i > 0 && label->GetFocusControl() == texts[i + 1]) continue;
            std::pair<int, int> left = InkColumns(shot, texts[i]), right = InkColumns(shot, texts[i + 1]);
            ASSERT_GE(left.second, 0) << c.title << " item " << i;
            ASSERT_GE(right.first, 0) << c.title << " item " << i + 1;
            EXPECT_GE(right.first - left.second - 1, 4) << c.title << ": items " << i << " and " << i + 1;
        }
    }
}
