/*
 * Finds Adobe-style filter plug-ins (.8bf files) under a folder and runs them on the current
 * picture. A scan loads each file, reads its PiPL resources, or PIMI resources if it has none, and
 * keeps the entries the DLL actually exports. Each entry becomes one element of AdobePlugIns and
 * one item in a category submenu under the Image menu. The item's tag is the entry's index in
 * AdobePlugIns. A click runs the entry through RunPlugInFilter on a copy of the picture, then
 * copies the result back with undo, or drops the undo on failure.
 */
#include "adobe_plugins.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>

#include "application.h"

#include "appsettings.h"
#include "colorsel.h"
#include "debuglog.h"
#include "imageform.h"
#include "loadedmodule.h"
#include "mainform.h"
#include "messages.h"
#include "palettebar.h"
#include "paintkit.h"
#include "paintkit_host.h"
#include "picture_document.h"
#include "pictureview.h"
#include "pipl.h"
#include "plugin_host.h"
#include "programpictures.h"
#include "sysutils.h"
#include "toolmanager.h"
#include "treescan_model.h"

// Entry paths have the form "file#entry". Menu item tags index this list.
std::vector<AdobePlugInDesc> AdobePlugIns;
// Base names of the files that would not load during the last scan.
std::vector<AnsiString> FailedAdobePlugIns;

namespace {

// The submenu is found anew each time rather than kept: it belongs to the
// main window's Image menu and goes with it.
const char AdobeMenuName[] = "AdobePlugIns1";

TMenuItem* AdobeMenuIn(TMenuItem* imageMenu)
{
    for (int i = 0; i < imageMenu->GetCount(); i++)
        if (imageMenu->GetItem(i)->GetName() == AdobeMenuName) return imageMenu->GetItem(i);
    return nullptr;
}

AnsiString BaseName(const AnsiString& path)
{
    AnsiString name = ExtractFileName(path);
    const std::string s = name.c_str();
    // Only the last extension is removed: "a.b.8bf" becomes "a.b".
    const size_t dot = s.rfind('.');
    return dot == std::string::npos ? name : AnsiString(s.substr(0, dot).c_str());
}

bool Exported(HMODULE lib, const std::string& entry)
{
    return !entry.empty() && GetProcAddress(lib, entry.c_str()) != nullptr;
}

struct EnumState {
    HMODULE lib;
    const AnsiString* path;
    const PlugInReport* report;
    // Counts every PiPL resource met, parsed or not. A nonzero count stops the PIMI fallback.
    int found;
    // An exception of the report waits here: it must not unwind through
    // the system's enumeration.
    std::exception_ptr error;
};

// Runs one resource's work; an exception stops the enumeration and is kept.
template <class F>
BOOL Enumerating(EnumState& st, F work)
{
    // Returning FALSE stops the enumeration after the first exception.
    try {
        work();
        return TRUE;
    } catch (...) {
        st.error = std::current_exception();
        return FALSE;
    }
}

void Report(EnumState& st, const PlugInDescription& d)
{
    // A resource naming an entry the DLL doesn't export adds nothing.
    if (!Exported(st.lib, d.entry)) return;
    // Without a name, the file's base name is used.
    const AnsiString name = d.name.empty() ? BaseName(*st.path) : AnsiString(d.name.c_str());
    (*st.report)(*st.path + "#" + d.entry.c_str(), d.category.c_str(), name);
}

bool ResourceBytes(HMODULE lib, LPCSTR name, LPCSTR type, const unsigned char*& data, size_t& size)
{
    HRSRC res = FindResourceA(lib, name, type);
    HGLOBAL mem = res ? LoadResource(lib, res) : nullptr;
    data = mem ? static_cast<const unsigned char*>(LockResource(mem)) : nullptr;
    size = res ? SizeofResource(lib, res) : 0;
    return data != nullptr;
}

BOOL CALLBACK OnePiPL(HMODULE lib, LPCSTR type, LPSTR name, LONG_PTR param)
{
    EnumState& st = *reinterpret_cast<EnumState*>(param);
    // Counted before parsing, so a file whose PiPLs fail to parse is still not read as PIMI.
    st.found++;
    return Enumerating(st, [&] {
        const unsigned char* data;
        size_t size;
        PlugInDescription d;
        if (ResourceBytes(lib, name, type, data, size) && ParsePiPL(data, size, d)) Report(st, d);
    });
}

BOOL CALLBACK OnePIMI(HMODULE lib, LPCSTR type, LPSTR name, LONG_PTR param)
{
    EnumState& st = *reinterpret_cast<EnumState*>(param);
    if (!IS_INTRESOURCE(name)) return TRUE;  // only numbered ones say which entry they mean
    return Enumerating(st, [&] {
        const unsigned char* data;
        size_t size;
        PlugInDescription d;
        if (!ResourceBytes(lib, name, type, data, size)) return;
        // The resource's number is passed on so the parser can tie it to an entry.
        ParsePIMI(data, size, int(reinterpret_cast<ULONG_PTR>(name)), d);
        Report(st, d);
    });
}

TMenuItem* NewMenuItem(TMenuItem* parent, const AnsiString& caption, int index = -1)
{
    TMenuItem* item = new TMenuItem(parent);
    item->SetCaption(caption);
    if (index < 0) {
        parent->Add(item);
    } else {
        parent->Insert(index, item);
    }
    return item;
}

int FirstSeparatorIndex(TMenuItem* menu)
{
    for (int i = 0; i < menu->GetCount(); i++)
        if (menu->GetItem(i)->GetCaption() == "-") return i;
    // With no separator this is the last index, so the Adobe submenu goes at the end.
    return menu->GetCount() - 1;
}

void AddToMenu(TMenuItem* imageMenu, const AnsiString& category, const AnsiString& name, int tag,
               const TNotifyEvent& onClick)
{
    TMenuItem* adobeMenu = AdobeMenuIn(imageMenu);
    if (!adobeMenu) {
        adobeMenu = NewMenuItem(imageMenu, Translate("&Adobe"), FirstSeparatorIndex(imageMenu) + 1);
        adobeMenu->SetName(AdobeMenuName);
    }
    // An empty category goes under a translated default submenu.
    const AnsiString caption = category.IsEmpty() ? Translate("&Default") : "&" + category;
    // Items of one category share a submenu, found by its caption.
    TMenuItem* sub = adobeMenu->Find(caption);
    if (!sub) sub = NewMenuItem(adobeMenu, caption);
    TMenuItem* item = NewMenuItem(sub, "&" + name);
    item->SetTag(tag);
    item->OnClick = onClick;
}

// The colour picker a filter asks for: a hidden swatch of the main window
// takes the colour, the selector opens for it, and its colour afterwards
// is the answer.
unsigned long PlugInPickColor(unsigned long colour, const AnsiString& prompt)
{
    // Without the main window or the selector, the colour comes back unchanged.
    if (!MainForm || !ColorSel) return colour;
    std::unique_ptr<TShape> swatch(new TShape(MainForm));
    swatch->SetVisible(false);
    SetSwatchColour(swatch.get(), colour & 0xFFFFFF);
    ColorSel->OpenFor(swatch.get(), prompt.IsEmpty() ? Translate("SelAdobeCol") : prompt);
    // The swatch is freed on return, after its colour has been read.
    return SwatchColour(swatch.get());
}

}  // namespace

void EnumPlugInFilters(HMODULE lib, const AnsiString& path, const PlugInReport& report)
{
    EnumState st{lib, &path, &report, 0, nullptr};
    EnumResourceNamesA(lib, "PIPL", OnePiPL, reinterpret_cast<LONG_PTR>(&st));
    // Read PIMI only when no PiPL resource was found and nothing has failed.
    if (!st.error && st.found == 0) EnumResourceNamesA(lib, "PIMI", OnePIMI, reinterpret_cast<LONG_PTR>(&st));
    // Rethrown here, outside the system's enumeration.
    if (st.error) std::rethrow_exception(st.error);
}

void ScanAdobePlugIns(TCustomTreeScanner* scanner, TMenuItem* imageMenu, bool use, const AnsiString& folder,
                      const TNotifyEvent& onClick)
{
    FailedAdobePlugIns.clear();
    AdobePlugIns.clear();
    // A rescan replaces the submenu rather than adding a second one.
    if (TMenuItem* old = AdobeMenuIn(imageMenu)) {
        imageMenu->Remove(old);
        delete old;
    }
    if (!use || folder.IsEmpty()) return;
    DebugLog("Scanning for Adobe plug-ins started.");
    scanner->SetInitialDirectory(folder);
    scanner->SetFileMask("*.8bf");
    scanner->SetRecursive(true);
    scanner->OnDirectoryFound = nullptr;
    scanner->OnDirectoryDone = nullptr;
    scanner->OnFileFound = [&](TObject*) {
        // Stored paths are lower-cased.
        const AnsiString path = scanner->GetFileFound().LowerCase();
        TLoadedModule lib(LoadLibraryExA(path.c_str(), nullptr, 0));
        if (!lib) {
            // The message keeps the original case of the name.
            FailedAdobePlugIns.push_back(BaseName(ExtractFileName(scanner->GetFileFound())));
            return;
        }
        EnumPlugInFilters(lib.Get(), path,
                          [&](const AnsiString& entry, const AnsiString& category, const AnsiString& name) {
                              DebugLog(entry + " added");
                              AdobePlugIns.push_back(AdobePlugInDesc{entry, name});
                              // The tag is the index just pushed, so a click finds this entry.
                              AddToMenu(imageMenu, category, name, int(AdobePlugIns.size()) - 1, onClick);
                          });
    };
    scanner->Execute();
    // The handler captures locals by reference, so it is cleared once the scan ends.
    scanner->OnFileFound = nullptr;
    DebugLog("Scanning for Adobe plug-ins finished.");
}

AnsiString GetAdobePlugInPath(int n)
{
    // An out-of-range index gives an empty path, which RunAdobePlugIn refuses.
    return n >= 0 && n < int(AdobePlugIns.size()) ? AdobePlugIns[size_t(n)].path : AnsiString();
}

AnsiString GetAdobePlugInName(int n)
{
    return n >= 0 && n < int(AdobePlugIns.size()) ? AdobePlugIns[size_t(n)].name : AnsiString();
}

int RunAdobePlugIn(TMainForm* form, int n)
{
    UDBuffer* pic = CurrentPicture;
    if (!pic || !pic->pixels || GetAdobePlugInPath(n).IsEmpty()) return -1;
    Buffer copy;
    try {
        // The filter works on a full-size copy. The picture itself changes only when the run
        // succeeds.
        copy.Alloc({pic->Width(), pic->Height()});
    } catch (EOutOfMemory&) {
        TranslatedMessageBox("NoMem", "Err", MsgIconWarning);
        SelectDefaultTool(true);
        return -1;
    }
    copy.Copy(*pic, {0, 0}, 0xFFFFFFFF);
    SuspendTool();
    BeginProgress(100);
    PlugInRunOptions o;
    o.window = form ? form->GetHandle() : nullptr;
    if (pic->HasSelection()) {
        o.hasRect = true;
        o.rect = pic->SelectionRect();
        // With a selection, the filter rect is the selection's box, and the mask bit limits it to
        // marked pixels.
        o.maskBit = 0x04000000;
    } else {
        SetVisibleClip();
        // Without a selection, the filter is limited to the visible part when there is one.
        o.hasRect = WorkView.pixels != nullptr;
        o.rect = WorkView.GetRect();
    }
    int result = -1;
    const Rect u = o.hasRect ? o.rect : pic->GetRect();
    // The undo covers exactly the filter rect, or the whole picture. If saving it fails, the
    // filter does not run at all.
    if (UDBuffer::SaveUndo(pic, GetAdobePlugInName(n), nullptr, u.left, u.top, u.right, u.bottom)) {
        o.background = BackColourSwatch() ? SwatchColour(BackColourSwatch()) : 0xFFFFFF;
        o.foreground = DrawColourSwatch() ? SwatchColour(DrawColourSwatch()) : 0;
        o.pickColour = [](unsigned long colour, const std::string& prompt) {
            return PlugInPickColor(colour, prompt.c_str());
        };
        o.abort = [] {
            // The flag is cleared before messages are pumped, so only a cancel clicked during this
            // call counts.
            ProgressCancelFlag = 0;
            if (CurrentImageForm) CurrentImageForm->CancelProgressBtn->SetVisible(true);
            Application->ProcessMessages();
            return ProgressCancelFlag != 0;
        };
        o.progress = [](int done, int total) {
            // A total of 0 would give the bar no range, so it is ignored.
            if (CurrentImageForm && total > 0) {
                CurrentImageForm->ProgressBar->SetMax(total);
                CurrentImageForm->ProgressBar->SetPosition(done);
            }
        };
        try {
            result = RunPlugInFilter(*pic, copy, GetAdobePlugInPath(n), o);
        } catch (const std::bad_alloc&) {
            // Exceptions stop here, and the cleanup below still runs.
            result = PlugInNoMemory;
        } catch (...) {
            result = PlugInFailed;
        }
        if (result == 0) {
            pic->Copy(copy, {0, 0}, 0xFFFFFFFF);
            ++pic->modified;
            RepaintPictureView(pic);
            UpdateImageCaption();
        } else {
            // A failed or cancelled run leaves the picture untouched, so its undo step is
            // discarded.
            UDBuffer::DropUndo(pic);
        }
    }
    // Runs on every path once the tool is suspended, even when saving the undo fails.
    if (CurrentImageForm) CurrentImageForm->CancelProgressBtn->SetVisible(false);
    EndProgress();
    ResumeTool();
    // A filter's own error is its to report; a request the host could not
    // serve is the program's, and the user would otherwise see nothing.
    if (result == PlugInNoMemory) TranslatedMessageBox("NoMem", "Err", MsgIconWarning);
    if (result == PlugInRefused) TranslatedMessageBox("ErrPlugIn", "Err", MsgIconWarning);
    return result;
}

void TMainForm::AdobePlugInClick(TObject* Sender)
{
    // The tag, set in AddToMenu, is the entry's index.
    if (TMenuItem* item = dynamic_cast<TMenuItem*>(Sender)) RunAdobePlugIn(this, item->GetTag());
}

void TMainForm::RescanAdobePlugIns()
{
    // Scanning uses the current settings, so a changed folder or switch takes effect here.
    ScanAdobePlugIns(TreeScanner, Image1, AppSettings.UseAdobe, AppSettings.AdobeLoc,
                     [this](TObject* s) { AdobePlugInClick(s); });
}
