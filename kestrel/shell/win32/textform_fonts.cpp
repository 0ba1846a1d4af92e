#include "textform_fonts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "winapi.h"

namespace {

// Called from inside the system's enumeration: no exception may leave it.
// Out of memory ends the list with the faces gathered so far.
int CALLBACK AddFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data)
{
    try {
        if (font->lfFaceName[0] != '@') reinterpret_cast<std::vector<std::string>*>(data)->push_back(font->lfFaceName);
        return 1;
    } catch (...) {
        return 0;
    }
}

}  // namespace

void ListScreenFonts(TStrings* into)
{
    std::vector<std::string> faces;
    HDC dc = GetDC(nullptr);
    LOGFONTA all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &all, AddFace, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, dc);
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    into->BeginUpdate();
    into->Clear();
    for (const std::string& face : faces) into->Add(face.c_str());
    into->EndUpdate();
}
