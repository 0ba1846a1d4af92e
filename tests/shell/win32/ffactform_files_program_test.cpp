// Hostile formula files loaded through the filter factory's Load button in
// the started program: each is refused with a message or loads with its bad
// formulas marked, the sliders stay in their range, the program goes on,
// and loading writes no file.
#include <cstdio>
#include <set>
#include <string>

#include "ffactform.h"
#include "formula_file.h"
#include "messages.h"
#include "started_program_fixture.h"

namespace {

// Returns n copies of s joined end to end, so Repeat("(", 3) is "(((" and n = 0 gives an empty
// string.
std::string Repeat(const std::string& s, size_t n)
{
    std::string out;
    for (size_t k = 0; k < n; ++k)
        out += s;
    return out;
}

// A good file, with the red formula (and its lines) as given.
std::string FileWithRed(const std::string& red)
{
    // Slider values are set to 10 to 17, so a case that keeps the good file's values reads ctl[0]
    // as 10; the other formulas stay as FormulaSet gives them.
    FormulaSet set;
    set.formula[0] = red;
    for (int k = 0; k < 8; ++k)
        set.ctl[k] = 10 + k;
    return WriteFormulaFile(set);
}

// The header line, then eight slider values 1 to 8, each ended by "\r", with no formula lines
// after them.
const std::string kValues = "%RGB-1.0\r1\r2\r3\r4\r5\r6\r7\r8\r";

std::string WithFirstValue(const std::string& value)
{
    // Only the first slider value is replaced; values 2 to 8 follow, then the lines "r", "g" and
    // "b", each followed by an empty line.
    return "%RGB-1.0\r" + value + "\r2\r3\r4\r5\r6\r7\r8\rr\r\rg\r\rb\r\r";
}

// Each test gets its own temporary folder and the started program with its filter factory form
// open.
class FilterFactoryFiles : public StartedProgram {
protected:
    std::string dir;

    void SetUp() override
    {
        StartedProgram::SetUp();
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id in the folder name keeps two test processes from sharing a folder.
        dir = std::string(temp) + "ks_afs_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        ASSERT_TRUE(Start());
        // The form is opened through its menu item, as a user opens it, and must exist once
        // messages are pumped.
        static_cast<TMenuItem*>(MainForm->FindComponent("FilterFactory1"))->Click();
        gui::PumpUntilIdle();
        ASSERT_NE(nullptr, FFactForm);
    }

    void TearDown() override
    {
        // The hook is cleared before the form is cancelled, so no later dialog is answered with
        // this test's path.
        TCommonDialog::ExecuteHook = nullptr;
        if (FFactForm) FFactForm->CancelBtnClick(nullptr);
        // Only plain files are deleted, so RemoveDirectoryA fails if a subfolder was made.
        for (const std::string& name : Files(dir)) DeleteFileA((dir + name).c_str());
        RemoveDirectoryA(dir.c_str());
        StartedProgram::TearDown();
    }

    void Write(const std::string& name, const std::string& bytes)
    {
        FILE* f = std::fopen((dir + name).c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // Lists the names of plain files directly in folder, which must end in a backslash;
    // subfolders, "." and ".." are skipped, and a folder that cannot be searched gives an empty
    // set.
    static std::set<std::string> Files(const std::string& folder)
    {
        std::set<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(found.cFileName);
        } while (FindNextFileA(h, &found));
        FindClose(h);
        return names;
    }

    // The file chosen in the open dialog the Load button shows.
    void Load(const std::string& name)
    {
        std::string path = dir + name;
        // The hook takes the open dialog's place: it sets the file name and reports acceptance, so
        // no dialog is shown. The path is captured by value so the lambda does not depend on this
        // frame.
        TCommonDialog::ExecuteHook = [path](TCommonDialog* d) {
            static_cast<TOpenDialog*>(d)->SetFileName(path.c_str());
            return true;
        };
        gui::Click(FFactForm->LoadBtn, 5, 5);
        gui::PumpUntilIdle();
        TCommonDialog::ExecuteHook = nullptr;
    }

    std::string Markers() const
    {
        // One letter per channel whose syntax marker is visible and '-' otherwise, so only red
        // marked reads "r--".
        std::string shown;
        for (int c = 0; c < 3; ++c)
            shown += FFactForm->Syntax[c]->GetVisible() ? "rgb"[c] : '-';
        return shown;
    }
};

}  // namespace

TEST_F(FilterFactoryFiles, HostileFilesAreRefusedOrMarkedAndWriteNothing)
{
    // The red formula nested inside 100000 pairs of brackets.
    const std::string deep = Repeat("(", 100000) + "r" + Repeat(")", 100000);
    const struct {
        const char* name;
        std::string bytes;
        bool refused;         // "NotValidFF"
        const char* markers;  // the channels marked "!"
        int ctl0;             // the good file's 10 where none was read
    } cases[] = {
        {"deep1100.afs", FileWithRed(Repeat("(", 1100) + "r" + Repeat(")", 1100)), false, "r--", 10},
        {"deep1e5.afs", FileWithRed(deep), false, "r--", 10},
        {"deepline.afs", kValues + deep + "\r\rg\r\rb\r\r", false, "r--", 1},
        {"longsum.afs", FileWithRed(Repeat("1+", 3000) + "r"), false, "r--", 10},
        {"longvalue.afs", WithFirstValue(Repeat("9", 1500)), false, "r--", 255},
        {"longheader.afs", "%RGB-1.0" + Repeat(" ", 2000) + "\r1\r", true, "---", 10},
        {"header.afs", "%RGB-1.0\r", true, "---", 10},
        {"values.afs", kValues, false, "rgb", 1},
        {"midformula.afs", kValues + "r + (g", false, "rgb", 1},
        {"huge.afs", WithFirstValue("99999999999999999999"), false, "---", 255},
        {"negative.afs", WithFirstValue("-40"), false, "---", 0},
        {"letters.afs", WithFirstValue("12abc"), true, "---", 12},
    };
    // good.afs is loaded before each case, so every case starts with no markers and sliders at 10
    // to 17.
    Write("good.afs", FileWithRed("r"));
    for (const auto& c : cases) Write(c.name, c.bytes);
    // Both folders are listed here and again at the end, so any file that loading creates or
    // removes shows up.
    const std::set<std::string> written = Files(dir);
    char here[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, here);
    const std::set<std::string> inWorkingFolder = Files(std::string(here) + "\\");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("good.afs");
        ASSERT_EQ("---", Markers());
        // Cleared after the good load, so only the case's own message boxes are counted.
        recorder->Boxes.clear();
        Load(c.name);
        // The form must survive the bad file.
        ASSERT_NE(nullptr, FFactForm);
        EXPECT_EQ(c.refused ? 1u : 0u, recorder->Boxes.size());
        if (c.refused && !recorder->Boxes.empty()) {
            EXPECT_STREQ(Translate("NotValidFF").c_str(), recorder->Boxes[0].Text.c_str());
        }
        EXPECT_EQ(c.markers, Markers());
        EXPECT_EQ(c.ctl0, FilterFactorySet().ctl[0]);
        // Every slider value stays within 0 to 255 and matches the slider's shown position.
        for (int k = 0; k < 8; ++k) {
            EXPECT_GE(FilterFactorySet().ctl[k], 0) << k;
            EXPECT_LE(FilterFactorySet().ctl[k], 255) << k;
            EXPECT_EQ(FilterFactorySet().ctl[k], FFactForm->Slider[k]->GetPosition()) << k;
        }
    }
    EXPECT_EQ(written, Files(dir));
    EXPECT_EQ(inWorkingFolder, Files(std::string(here) + "\\"));
}
