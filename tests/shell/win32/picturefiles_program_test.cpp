// A selection saved with a picture in the started program: the window keeps
// it, the file does not, so the file opened again brings none that the next
// selection would take in.
#include "cut_tools.h"
#include "mainwindow_fixture.h"
#include "picturefiles_dialogdriver.h"
#include "picturefiles_fixture.h"
#include "toolsteps.h"

namespace {

const unsigned long Green = 0x0000C000, Blue = 0x000000FF;

class PictureFilesProgram : public MainWindow {
protected:
    PictureFolder folder;
    std::string frm;

    // 64 x 64 green in a blue frame two pixels wide, 32 bits a pixel.
    void BeforeMainForm() override
    {
        folder.Open();
        frm = folder.Path("framed.frm");
        Buffer b;
        b.Alloc(Pair<int>{64, 64});
        b.Box(Rect{0, 0, 63, 63}, Blue);
        b.Box(Rect{2, 2, 61, 61}, Green);
        GFXSaveParams p = {};
        p.bits = 32;
        ASSERT_TRUE(GFXFile::Save(b, frm.c_str(), nullptr, &p));
    }
    std::vector<std::string> Arguments() override { return {frm}; }
    void TearDown() override
    {
        MainWindow::TearDown();
        folder.Close();
    }

    // The tool by its hot key, then a press on picture pixel (x0, y0) held
    // and released on (x1, y1); the window fits the picture, zoomed in.
    static void Gesture(P_icon* tool, int x0, int y0, int x1, int y1)
    {
        TImageForm* f = CurrentImageForm;
        for (int i = 0; i < 6 && CurrentTool != tool; ++i) {
            FocusWindow(f);
            gui::InputKeyStroke('B');
        }
        ASSERT_EQ(CurrentTool, tool);
        const double z = f->Zoom;
        gui::MouseMove(f->ShowBuf, int((x0 + 0.5) * z), int((y0 + 0.5) * z));
        gui::MouseDown(f->ShowBuf, int((x0 + 0.5) * z), int((y0 + 0.5) * z));
        DragIsSure();  // as the drag timer would after 300 ms
        gui::MouseMove(f->ShowBuf, int((x1 + 0.5) * z), int((y1 + 0.5) * z), MK_LBUTTON);
        gui::MouseUp(f->ShowBuf, int((x1 + 0.5) * z), int((y1 + 0.5) * z));
        gui::PumpUntilIdle();
    }
    static void Menu(const char* item)
    {
        dynamic_cast<TMenuItem&>(*MainForm->FindComponent(item)).Click();
        gui::PumpUntilIdle();
    }
};

TEST_F(PictureFilesProgram, SquareSelectedWhenSavedIsNotDeletedWithTheNextSelection)
{
    ASSERT_TRUE(started);
    CutToolSet& cuts = CutTools();
    Gesture(&cuts.box, 20, 20, 35, 35);
    ASSERT_EQ(SelectedPixels(CurrentImageForm->Picture), 256);
    Menu("Save1");
    EXPECT_EQ(SelectedPixels(CurrentImageForm->Picture), 256) << "the window keeps its selection";
    Menu("Close1");
    dialogdriver::Start({[this](HWND dialog) {
        dialogdriver::TypeName(dialog, frm);
        dialogdriver::Press(dialog, IDOK);
        return true;
    }});
    gui::InputKeyStroke('O', VK_CONTROL);
    ASSERT_TRUE(dialogdriver::Finish());
    const UDBuffer& pic = CurrentImageForm->Picture;
    ASSERT_EQ(std::string(pic.fileName.c_str()), frm);
    Gesture(&cuts.wand, 0, 0, 0, 0);  // the frame, whose box is the whole picture
    EXPECT_EQ(SelectedPixels(pic), 64 * 64 - 60 * 60);
    Menu("Delete1");
    ASSERT_EQ(BackColour(), 0x00FFFFFFu);
    EXPECT_EQ(*pic.At(0, 0), 0x04FFFFFFu) << "the frame was deleted, still selected";
    EXPECT_EQ(*pic.At(20, 20), Green) << "the square was deleted with the frame";
    EXPECT_EQ(*pic.At(35, 35), Green);
    EXPECT_TRUE(folder.shown.empty());
}

}  // namespace
