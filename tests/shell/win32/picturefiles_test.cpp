// LoadPictureFile and SavePictureFile on real files: their result codes and
// messages, what a picture keeps after each failure, backups, and that no
// failed or cancelled save costs the user the file that was there.
#include "picturefiles_fixture.h"

#include <cstdlib>

#include "exceptions.h"
#include "mruflist.h"
#include "picturefiles_win32.h"
#include "programpictures.h"

namespace {

// Translate gives an AnsiString; it is turned into std::string to compare with the recorded
// messages.
std::string Text(const char* key) { return Translate(key).c_str(); }

class LoadPictureTest : public PictureFolderTest {};

TEST_F(LoadPictureTest, ReadsIntoAPictureWithItsFullNameAndParameters)
{
    WritePicture("a.png", 10, 5, 1);
    UDBuffer pic;
    pic.modified = 3;
    pic.noFile = 1;
    // The name is padded with spaces; the expected fileName below has none, so the loader trims
    // them.
    EXPECT_EQ(LoadPictureFile(&pic, ("  " + Path("a.png") + " ").c_str(), 0, true), LoadOk);
    Buffer expected;
    FillPattern(expected, 10, 5, 1);
    EXPECT_TRUE(SamePixels(pic, expected));
    EXPECT_EQ(std::string(pic.fileName.c_str()), Path("a.png"));
    EXPECT_EQ(pic.modified, 0u);
    EXPECT_EQ(pic.noFile, 0);
    EXPECT_EQ(pic.saveParams.bits, 24);
    EXPECT_TRUE(shown.empty());
}

TEST_F(LoadPictureTest, UnknownFormatIsTwoAndNotKeptUnlessQuiet)
{
    std::string junk;
    // Bytes no format reader recognises.
    for (int i = 0; i < 3000; ++i) junk += char((i * 7919 + 13) % 251);
    WriteBytes(Path("junk.png"), junk);
    UDBuffer pic;
    EXPECT_EQ(LoadPictureFile(&pic, Path("junk.png").c_str(), 0, true), LoadUnknown);
    EXPECT_EQ(pic.pixels, nullptr);  // quiet: kept as read, which is nothing
    EXPECT_TRUE(shown.empty());
    // Loading again without quiet shows one FormNotSup message and resets the picture.
    EXPECT_EQ(LoadPictureFile(&pic, Path("junk.png").c_str(), 0, false), LoadUnknown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], Text("FormNotSup"));
    // Not kept: another picture gets the library's default size.
    EXPECT_EQ(pic.Width(), Buffer::default_x);
    EXPECT_EQ(pic.Height(), Buffer::default_y);
}

TEST_F(LoadPictureTest, DamagedFileKeepsWhatWasReadWhenTheUserSaysYes)
{
    WritePicture("full.png", 64, 64, 2);
    std::string data = ReadBytes(Path("full.png"));
    // Keeps the first 60 percent of a valid PNG, so a 1000-byte file becomes 600 bytes.
    WriteBytes(Path("cut.png"), data.substr(0, data.size() * 6 / 10));
    UDBuffer pic;
    int quiet = LoadPictureFile(&pic, Path("cut.png").c_str(), 0, true);
    // A truncated file may be reported either as damaged or as a read error; the later calls only
    // need the same code again.
    EXPECT_TRUE(quiet == LoadDamaged || quiet == LoadReadError) << quiet;
    EXPECT_NE(pic.pixels, nullptr);
    // With Yes the partly read picture is kept along with its name; with No, below, it falls back
    // to the default size.
    answer = IDYES;
    EXPECT_EQ(LoadPictureFile(&pic, Path("cut.png").c_str(), 0, false), quiet);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], Text("ErrLoadImg"));
    EXPECT_EQ(lastFlags, 0x34u);  // warning icon, Yes and No
    EXPECT_EQ(pic.Width(), 64);
    EXPECT_EQ(std::string(pic.fileName.c_str()), Path("cut.png"));
    answer = IDNO;
    EXPECT_EQ(LoadPictureFile(&pic, Path("cut.png").c_str(), 0, false), quiet);
    EXPECT_EQ(pic.Width(), Buffer::default_x);
}

TEST_F(LoadPictureTest, ReadAndOpenErrorsHaveTheirOwnCodes)
{
    WritePicture("a.bmp", 40, 30, 3);
    std::string data = ReadBytes(Path("a.bmp"));
    WriteBytes(Path("short.bmp"), data.substr(0, data.size() / 2));
    UDBuffer pic;
    int shortCode = LoadPictureFile(&pic, Path("short.bmp").c_str(), 0, true);
    EXPECT_TRUE(shortCode == LoadReadError || shortCode == LoadDamaged) << shortCode;
    // A missing file gives LoadOtherError both quietly and aloud, and only the second call shows
    // ErrOpenImg, hence one message.
    EXPECT_EQ(LoadPictureFile(&pic, Path("missing.png").c_str(), 0, true), LoadOtherError);
    EXPECT_EQ(LoadPictureFile(&pic, Path("missing.png").c_str(), 0, false), LoadOtherError);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], Text("ErrOpenImg"));
}

TEST_F(LoadPictureTest, OpenedFilesGoToTheRecentListNewestFirst)
{
    // A list that saves nothing and keeps at most 8 names.
    TMRUFileList list(nullptr);
    list.SetAutoSave(false);
    list.SetMaximum(8);
    RecentFiles = &list;
    UDBuffer pic;
    for (int i = 0; i < 12; ++i) {
        std::string name = "P" + std::to_string(i) + ".png";
        WritePicture(name.c_str(), 3, 3, i);
        EXPECT_EQ(LoadPictureFile(&pic, Path(name.c_str()).c_str(), 0, false), LoadOk);
    }
    // The quiet load of P5 does not bring it to the front, so the list still runs from P11 down to
    // P4.
    EXPECT_EQ(LoadPictureFile(&pic, Path("P5.png").c_str(), 0, true), LoadOk);  // quiet: not listed
    ASSERT_EQ(list.GetCount(), 8);
    for (int i = 0; i < 8; ++i) {
        // The list holds names in lower case, so the expected path is lowered too.
        std::string expected = Path(("p" + std::to_string(11 - i) + ".png").c_str());
        for (char& c : expected) c = char(tolower((unsigned char)c));
        EXPECT_EQ(std::string(list.GetFile(i).c_str()), expected);
    }
    RecentFiles = nullptr;
}

class SavePictureTest : public PictureFolderTest {
protected:
    void SetUp() override
    {
        PictureFolderTest::SetUp();
        // With backups off, keep.png is the only file in the folder when a test begins.
        AppSettings.BackupFiles = false;
        FillPattern(pic, 12, 7, 9);
        memset(&params, 0, sizeof params);
        // The bytes of keep.png, for checking that a failed save leaves the file as it was.
        WritePicture("keep.png", 5, 5, 4);
        original = ReadBytes(Path("keep.png"));
    }
    // The original file is unchanged and nothing else was left beside it.
    void ExpectOriginalAlone()
    {
        EXPECT_EQ(ReadBytes(Path("keep.png")), original);
        EXPECT_EQ(Files(), std::vector<std::string>{"keep.png"});
    }

    UDBuffer pic;
    GFXSaveParams params;
    std::string original;
};

TEST_F(SavePictureTest, SavedFileHoldsThePictureAndTheNameMoves)
{
    pic.modified = 4;
    pic.noFile = 1;
    *pic.At(3, 3) |= 0x03000000;  // marks never reach the file
    EXPECT_EQ(SavePictureFile(Path("keep.png").c_str(), &pic, &params), SaveOk);
    Buffer back;
    ASSERT_TRUE(ReadPicture(Path("keep.png"), back));
    EXPECT_TRUE(SamePixels(back, pic));
    EXPECT_EQ(*pic.At(3, 3) & 0x03000000, 0u);
    EXPECT_EQ(pic.modified, 0u);
    EXPECT_EQ(pic.noFile, 0);
    EXPECT_EQ(std::string(pic.fileName.c_str()), Path("keep.png"));
    EXPECT_EQ(Files(), std::vector<std::string>{"keep.png"});
}

TEST_F(SavePictureTest, FormatThatCannotHoldThePictureIsOneAndChangesNothing)
{
    params.bits = 16;  // PNG writes 1, 2, 4, 8 and 24 bits only
    EXPECT_EQ(SavePictureFile(Path("keep.png").c_str(), &pic, &params), SaveCannotHold);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], Text("ErrSaveImgForm"));
    ExpectOriginalAlone();
}

// A progress callback that returns false stops the save at its first call.
bool StopAtOnce(int) { return false; }
bool FailHalfWay(int percent)
{
    // Throws once the save reports 50 percent or more.
    if (percent >= 50) throw EWriteError();  // as a full disk makes the stream raise
    return true;
}

TEST_F(SavePictureTest, CancelledSaveIsTwoAndKeepsTheOldFile)
{
    GFXFile::SetProgFunc(nullptr, StopAtOnce, nullptr);
    pic.modified = 2;
    // A cancel shows no message and leaves modified as it was.
    EXPECT_EQ(SavePictureFile(Path("keep.png").c_str(), &pic, &params), SaveCancelled);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(pic.modified, 2u);
    ExpectOriginalAlone();
}

TEST_F(SavePictureTest, WriteErrorIsThreeAndKeepsTheOldFile)
{
    // With backups on and a picture big enough to pass 50 percent, the failed save still leaves
    // only keep.png, so no backup or temporary file remains.
    AppSettings.BackupFiles = true;
    FillPattern(pic, 300, 200, 5);
    GFXFile::SetProgFunc(nullptr, FailHalfWay, nullptr);
    EXPECT_EQ(SavePictureFile(Path("keep.png").c_str(), &pic, &params), SaveWriteError);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], Text("ErrSaveImg"));
    ExpectOriginalAlone();
    GFXFile::SetProgFunc(nullptr, nullptr, nullptr);
    // A path into a folder that does not exist is a write error as well.
    EXPECT_EQ(SavePictureFile((dir + "\\no such folder\\a.png").c_str(), &pic, &params), SaveWriteError);
}

// Needs a small drive (a tmpfs mapped as a Wine drive) named by
// KESTREL_FULL_DRIVE, e.g. "U:\\".
TEST_F(SavePictureTest, FullDiskIsAWriteErrorAndKeepsTheOldFile)
{
    const char* drive = std::getenv("KESTREL_FULL_DRIVE");
    // Skipped unless the variable names a drive.
    if (!drive) GTEST_SKIP() << "KESTREL_FULL_DRIVE not set";
    std::string name = std::string(drive) + "kestrel-full.png";
    WriteBytes(name, original);
    FillPattern(pic, 1200, 900, 8);  // far more than the drive holds
    EXPECT_EQ(SavePictureFile(name.c_str(), &pic, &params), SaveWriteError);
    EXPECT_EQ(ReadBytes(name), original);
    WIN32_FIND_DATAA fd;
    // Any file matching name.png.*.tmp beside the target would be a temporary file left behind.
    HANDLE h = FindFirstFileA((std::string(drive) + "kestrel-full.png.*.tmp").c_str(), &fd);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "a temporary file was left: " << fd.cFileName;
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    DeleteFileA(name.c_str());
}

TEST_F(SavePictureTest, BackupHoldsTheFirstVersionOnly)
{
    AppSettings.BackupFiles = true;
    FillPattern(pic, 8, 8, 1);
    ASSERT_EQ(SavePictureFile(Path("a.png").c_str(), &pic, &params), SaveOk);
    // The first save of a new file has nothing to back up; the backup of a.png is named a._pn.
    EXPECT_EQ(ReadBytes(Path("a._pn")), "<missing>");  // nothing to back up yet
    std::string first = ReadBytes(Path("a.png"));
    FillPattern(pic, 8, 8, 2);
    ASSERT_EQ(SavePictureFile(Path("a.png").c_str(), &pic, &params), SaveOk);
    // The second save backs up the first version, and the third does not replace that backup.
    EXPECT_EQ(ReadBytes(Path("a._pn")), first);
    FillPattern(pic, 8, 8, 3);
    ASSERT_EQ(SavePictureFile(Path("a.png").c_str(), &pic, &params), SaveOk);
    EXPECT_EQ(ReadBytes(Path("a._pn")), first);
    Buffer back;
    ASSERT_TRUE(ReadPicture(Path("a.png"), back));
    EXPECT_TRUE(SamePixels(back, pic));
    AppSettings.BackupFiles = false;
    // MakeBackup returns false while backups are turned off.
    EXPECT_FALSE(MakeBackup(Path("a.png").c_str()));
}

// ---- the program's marks never travel in files

// Every writable format at its deepest depth, and a name no format claims
// (written as FRM, which keeps all 32 bits), saved as a picture and as the
// brush and read back by Pixmill alone; the picture keeps its selection.
TEST_F(SavePictureTest, NoSavedFileHoldsTheSelection)
{
    std::vector<std::pair<std::string, int>> names = {{"p.unclaimed", 32}};
    for (GFXFile* f = GFXFile::Formats(); f; f = f->next)
        if (IsWritable(f))
            names.push_back({"p." + std::string(DefaultExtension(f).c_str()), 32 - __builtin_clz(f->colourMask)});
    for (const auto& name : names)
        for (UDBuffer* saved : {&pic, &BrushSavePicture}) {
            SCOPED_TRACE(name.first + (saved == &pic ? "" : " as the brush"));
            UDBuffer& selected = saved == &pic ? pic : CurrentBrush;
            FillPattern(selected, 12, 7, 9);
            // The inclusive box spans 5 columns by 3 rows, 15 pixels, in a value carrying the
            // selected bit, as the count of 15 below requires.
            selected.Box(Rect{3, 2, 7, 4}, 0x04123456);
            params.bits = int8_t(name.second);
            ASSERT_EQ(SavePictureFile(Path(name.first.c_str()).c_str(), saved, &params), SaveOk);
            Buffer back;
            // The save set fileName, so the file is read back under that name.
            ASSERT_TRUE(ReadPicture(saved->fileName.c_str(), back));
            EXPECT_EQ(SelectedPixels(back), 0);
            EXPECT_EQ(SelectedPixels(selected), 15);
        }
    CurrentBrush.Free();
    BrushSavePicture.Free();
}

// 32-bit FRM files as an older version or a hand wrote them, their flag
// bytes holding the selected bit, the fill mark, the key and other flags:
// the marks go, the rest of the flag byte stays.
TEST_F(LoadPictureTest, HandMadeFrmWithMarksLoadsWithoutThem)
{
    // Each loaded value is its stored value with the mark bits cleared and the rest of the flag
    // byte kept.
    const unsigned long stored[3] = {0x04123456, 0x02ABCDEF, 0xDD010203}, loaded[3] = {0x123456, 0xABCDEF, 0xD9010203};
    for (int version : {2, 4}) {
        std::string file = std::string("FRM") + char(version) + '\x03' + '\0' + '\x01' + '\0';
        for (unsigned long v : stored) {
            char r = char(v >> 16), g = char(v >> 8), b = char(v), flag = char(v >> 24);
            // Version 4 stores blue, green, red, flag and version 2 red, green, blue, flag.
            file += version == 4 ? std::string{b, g, r, flag} : std::string{r, g, b, flag};
        }
        WriteBytes(Path("marks.frm"), file);
        UDBuffer pic;
        ASSERT_EQ(LoadPictureFile(&pic, Path("marks.frm").c_str(), 0, true), LoadOk);
        for (int x = 0; x < 3; ++x) EXPECT_EQ(*pic.At(x, 0), loaded[x]) << version << " " << x;
    }
}

TEST(PictureFiltersWindows, EveryFormatOpensTenSave)
{
    EXPECT_EQ(BuildFileFilter(false), 13);
    EXPECT_EQ(BuildFileFilter(true), 11);
    int index = 0;
    // ico and avi find no save format; extensions match regardless of case, as X.EMF shows.
    EXPECT_EQ(FindSaveFormat("x.ico", index), nullptr);
    EXPECT_EQ(FindSaveFormat("x.avi", index), nullptr);
    EXPECT_NE(FindSaveFormat("X.EMF", index), nullptr);
}

}  // namespace
