// Test pictures written by Pixmill into a folder of the test's own, and
// the messages the picture-file routines show, recorded.
#ifndef TESTS_SHELL_PICTUREFILES_FIXTURE_H
#define TESTS_SHELL_PICTUREFILES_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "appsettings.h"
#include "gfxfile.h"
#include "messages.h"
#include "picture_document.h"
#include "selection_trace.h"
#include "winapi.h"

// An asymmetric picture: every pixel differs, in all three channels.
inline void FillPattern(Buffer& b, int w, int h, int seed)
{
    // Frees first so that a buffer already holding a picture is reallocated at exactly w x h.
    b.Free();
    b.Alloc(Pair<int>{w, h});
    // Red comes from x * 37 + seed, green from y * 53 + seed and blue from x + y * 7, each masked
    // to 0..255; for x 1, y 0, seed 1 that gives red 38, green 1, blue 1, so 0x260101.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *b.At(x, y) = (unsigned long)(((x * 37 + seed) & 255) << 16 | ((y * 53 + seed) & 255) << 8 | ((x + y * 7) & 255));
}

inline bool SamePixels(Buffer& a, Buffer& b)
{
    // Only the low 24 bits are compared, so differing flag bytes still count as the same picture;
    // each buffer is read from its own left and top, so two buffers of equal size but different
    // origins can match.
    if (!a.pixels || !b.pixels || a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((*a.At(a.left + x, a.top + y) & 0xFFFFFF) != (*b.At(b.left + x, b.top + y) & 0xFFFFFF)) return false;
    return true;
}

// Counts the pixels carrying SelectedBit over the inclusive range left..right by top..bottom.
inline int SelectedPixels(const Buffer& b)
{
    int n = 0;
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x) n += (*b.At(x, y) & SelectedBit) != 0;
    return n;
}

inline std::string ReadBytes(const std::string& name)
{
    std::string data;
    FILE* f = fopen(name.c_str(), "rb");
    // An absent file gives a marker instead of an empty string, so a test can tell a missing file
    // from an empty one.
    if (!f) return "<missing>";
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
    fclose(f);
    return data;
}

inline void WriteBytes(const std::string& name, const std::string& data)
{
    FILE* f = fopen(name.c_str(), "wb");
    // A failed ASSERT here leaves only this helper; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(f, nullptr) << name;
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

class PictureFolderTest : public ::testing::Test {
public:
    void SetUp() override
    {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        static int counter = 0;
        // The process id and a counter that grows with each SetUp give every folder its own name,
        // including when PictureFolder opens one again.
        dir = std::string(base) + "kestrel-pf-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
        CreateDirectoryA(dir.c_str(), nullptr);
        // AppSettings is copied so tests may change it; TearDown puts the copy back.
        savedSettings = AppSettings;
        // Each message box is recorded, text and flags, and answered with answer, which starts as
        // IDNO.
        MessageBoxHook = [this](const AnsiString& text, const AnsiString&, unsigned flags) {
            shown.push_back(text.c_str());
            lastFlags = flags;
            return answer;
        };
    }
    void TearDown() override
    {
        // The hook and any progress callback a test set are cleared before the settings are
        // restored and the files removed.
        MessageBoxHook = nullptr;
        GFXFile::SetProgFunc(nullptr, nullptr, nullptr);
        AppSettings = savedSettings;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            // Deletes each entry the search finds in the folder, so that RemoveDirectoryA below
            // works on an empty folder.
            do DeleteFileA((dir + "\\" + fd.cFileName).c_str());
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(dir.c_str());
    }
    std::string Path(const char* name) const { return dir + "\\" + name; }
    // Writes a w x h pattern picture in the format of the name's extension.
    void WritePicture(const char* name, int w, int h, int seed, int bits = 24)
    {
        Buffer b;
        FillPattern(b, w, h, seed);
        GFXSaveParams p;
        // Every field but bits stays zero.
        memset(&p, 0, sizeof p);
        p.bits = int8_t(bits);
        ASSERT_TRUE(GFXFile::Save(b, Path(name).c_str(), nullptr, &p)) << name;
    }
    bool ReadPicture(const std::string& name, Buffer& b)
    {
        // Freed first so that the buffer does not still hold an earlier picture.
        b.Free();
        GFXFileDesc d;
        memset(&d, 0, sizeof d);
        AnsiString n = name.c_str();
        // Any exception from the loader is reported as false.
        try {
            return GFXFile::Load(b, n, nullptr, 0, &d);
        } catch (...) {
            return false;
        }
    }
    // Files in the folder, "*" for all.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
        // A folder the search cannot read gives an empty list.
        if (h == INVALID_HANDLE_VALUE) return names;
        do
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
        while (FindNextFileA(h, &fd));
        FindClose(h);
        return names;
    }

    std::string dir;
    TAppSettings savedSettings;
    std::vector<std::string> shown;
    unsigned lastFlags = 0;
    int answer = IDNO;
};

// The same folder and recorder inside a fixture of another kind.
struct PictureFolder : PictureFolderTest {
    // Open and Close let another fixture run this fixture's setup and cleanup at times of its own;
    // TestBody is empty only so that the type can be instantiated.
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    void TestBody() override {}
};

#endif
