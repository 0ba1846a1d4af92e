// The component dialog. Its rows are made for the current component each
// time the tool is activated and freed at deactivation; the values the user
// leaves live in the component's table entry for the program's run.
#include "compform.h"

#include "application.h"
#include "appsettings.h"
#include "lang.h"
#include "sysutils.h"
#include "colorsel.h"
#include "component_memory.h"
#include "component_setparam.h"
#include "component_table.h"
#include "component_tool.h"
#include "exceptions.h"
#include "formbuilder.h"
#include "imageform.h"
#include "mainform.h"
#include "messages.h"
#include "paintkit.h"
#include "paintkit_host.h"
#include "palettebar.h"
#include "pictureview.h"
#include "screen.h"
#include "spinedit.h"
#include "toolmanager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Layout sizes in pixels. Row controls are right-aligned to RowsRight, the button strip adds
// ButtonRow to the client height, and every thumbnail is fitted into ThumbW x ThumbH.
const int FormWidth = 264, RowsRight = 256, ButtonRow = 41, ThumbW = 120, ThumbH = 90;
// The dialog's last screen place, recorded by KeepPlace when a dialog is released. These are
// namespace globals, so a later dialog reopens where the previous one was left.
bool placeKnown = false;
int placeLeft = 0, placeTop = 0;
// Lets a compact layout (no buttons) that follows a full layout move the form to the image
// window's corner, instead of leaving it where the full dialog stood.
bool lastLayoutHadButtons = false;

// Null while no tool is attached, so every handler that uses the entry checks it first.
ComponentEntry* Entry(const TCompForm* f) { return f->Tool ? ComponentAt(f->Tool->component) : nullptr; }

// A help file given without a context is looked up in the language first.
AnsiString ComponentHelpFile(const ComponentEntry& e)
{
    // Only a help file marked localised goes through TranslateName; otherwise the stored file name
    // is used as it is.
    return e.help.localised ? TranslateName(e.help.file.c_str()) : AnsiString(e.help.file.c_str());
}

// Character count of the decimal text, including any minus sign: -100 gives 4 and 255 gives 3.
int TextLength(int v) { return static_cast<int>(std::to_string(v).size()); }

// Width is 7 pixels per character plus 29. Integer example: minimum -100 and maximum 255 give
// max(4, 3) = 4, so 57. Float example: increment 0.5 ("0", 1 char), realMinimum -10 (3 chars) and
// 2 decimals give (3 + 2 + 1) * 7 + 29 = 71, where the +1 is the decimal point.
int SpinWidth(const ComponentParam& p)
{
    if (p.kind == CPK_FLOAT) {
        const int digits = std::max(TextLength(static_cast<int>(p.increment)), TextLength(static_cast<int>(p.realMinimum)));
        return (digits + p.decimals + 1) * 7 + 29;
    }
    return std::max(TextLength(p.minimum), TextLength(p.maximum)) * 7 + 29;
}

// The spin is right-aligned: its left edge is right - w, and its height is fixed at 21.
TSpinEdit* NewSpin(TCompForm* f, int right, int y, int w)
{
    TSpinEdit* s = New<TSpinEdit>(f, f, right - w, y, w, 21);
    return s;
}

// Width when x is true, height otherwise. Without a picture it answers 1, so point spins get a
// range of 0..0 rather than a negative maximum.
int PictureExtent(bool x)
{
    UDBuffer* pic = CurrentPicture;
    if (!pic || !pic->pixels) return 1;
    return x ? pic->Width() : pic->Height();
}

// Values in the block sit at computed offsets that need not suit T's alignment. memcpy reads them
// without an unaligned or type-punned access.
template <typename T>
T Read(const unsigned char* block, int at)
{
    T v;
    std::memcpy(&v, block + at, sizeof v);
    return v;
}

template <typename T>
void Write(unsigned char* block, int at, T v)
{
    std::memcpy(block + at, &v, sizeof v);
}

// Keys a focused spin edit keeps: what typing and stepping a number needs.
bool KeyStaysWithSpinEdit(unsigned short key)
{
    if ((key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)) return true;
    switch (key) {
    case VK_OEM_PERIOD: case VK_DECIMAL: case VK_ADD: case VK_SUBTRACT: case VK_BACK: case VK_HOME: case VK_END:
    case VK_PRIOR: case VK_NEXT: case VK_UP: case VK_DOWN:
        return true;
    }
    return false;
}

// A point the user left where it was keeps its exact fraction: pixels are
// coarser than fractions, and reading one back would move a default.
int KeptFraction(int fraction, int pixel, int extent)
{
    const bool shown = pixel == FractionToPixelRounded(fraction, extent) ||
                       pixel == FractionToPixelTruncated(fraction, extent);
    return shown ? fraction : PixelToFraction(pixel, extent);
}

// Fits picture number n (1-based) into 120 x 90, centred.
void DrawPictureThumb(Buffer& thumb, int n)
{
    thumb.Alloc(Pair<int>{ThumbW, ThumbH});
    thumb.Box(thumb.GetRect(), 0x00C0C0C0);
    UDBuffer* pic = n >= 1 && n <= ImagePictureCount() ? ImagePicture(n - 1) : nullptr;
    if (!pic || !pic->pixels) return;
    const double f = std::min(double(ThumbW) / pic->Width(), double(ThumbH) / pic->Height());
    const int w = std::max(1, int(pic->Width() * f)), h = std::max(1, int(pic->Height() * f));
    thumb.Scale(*pic, Pair<int>{w, h}, Pair<int>{(ThumbW - w) / 2, (ThumbH - h) / 2}, 0xFFFFFFFF, 0);
}

}  // namespace

// Every control is made hidden here. LayoutComponentForm decides per component which to place and
// show, and MakeRow adds the parameter rows.
TCompForm::TCompForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("CompForm");
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    SetWidth(404);
    SetHeight(129);
    Cap = new TGradientCaption(this);
    Cap->SetName("Cap");
    CopyrightMessage = NewLabel(this, this, "", 4, 0);
    CopyrightMessage->SetName("CopyrightMessage");
    CopyrightMessage->GetFont()->SetName("Arial");
    CopyrightMessage->GetFont()->SetHeight(-9);
    const char* captions[] = {"&Ok", "&Preview", "P&reset", "&Help", "&Cancel"};
    const char* names[] = {"OkBtn", "PreviewBtn", "PresetBtn", "HelpBtn", "CancelBtn"};
    TButton** buttons[] = {&OkBtn, &PreviewBtn, &PresetBtn, &HelpBtn, &CancelBtn};
    // The buttons start in a strip of 50-pixel buttons 52 pixels apart; LayoutComponentForm moves
    // them to the bottom of the form.
    for (int i = 0; i < 5; ++i) {
        *buttons[i] = NewButton(this, this, captions[i], 4 + i * 52, 0, 50, 25);
        (*buttons[i])->SetName(names[i]);
        (*buttons[i])->SetVisible(false);
    }
    OkBtn->OnClick = [this](TObject* s) { OkBtnClick(s); };
    PreviewBtn->OnClick = [this](TObject* s) { PreviewBtnClick(s); };
    PresetBtn->OnClick = [this](TObject* s) { PresetBtnClick(s); };
    HelpBtn->OnClick = [this](TObject* s) { HelpBtnClick(s); };
    CancelBtn->OnClick = [this](TObject* s) { CancelBtnClick(s); };
    // RunThumbnail does nothing while the preview buffer is hidden. Turning the box on therefore
    // reruns the component through ParamControlChanged, so the thumbnail is current when it
    // appears.
    InstPreview = NewCheckBox(this, this, "Inst Prev", 0, 0, 80, 17, true, [this](TObject*) {
        InstPreviewBuf->SetVisible(InstPreview->GetChecked());
        if (InstPreview->GetChecked()) ParamControlChanged();
    });
    InstPreview->SetName("InstPreview");
    InstPreview->SetVisible(false);
    InstPreviewBuf = New<TBuffer>(this, this, 0, 0, ThumbW, ThumbH);
    InstPreviewBuf->SetName("InstPreviewBuf");
    InstPreviewBuf->SetVisible(false);
    // A click on the thumbnail is sent to the component as a pointer record: the click position
    // and the thumbnail size, with a flag for the right button.
    InstPreviewBuf->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        ComponentEntry* e = Entry(this);
        if (!e || !Tool || !Tool->Process() || !ThumbTarget.pixels) return;
        ComponentPointerRecord rec =
            MakeComponentPointer(x, y, ThumbTarget.Width(), ThumbTarget.Height(), button == mbRight, 1);
        CallComponentProcess(Tool->Process(), e->name.c_str(), KSCM_POINTER, &rec, false);
    };
    OnKeyDown = [this](TObject* s, unsigned short& key, TShiftState shift) { FormKeyDown(s, key, shift); };
    // While the dialog is active, the application's help file is the component's; OnDeactivate
    // puts back the program's.
    OnActivate = [this](TObject*) {
        if (ComponentEntry* e = Entry(this)) Application->SetHelpFile(ProgramDir + ComponentHelpFile(*e));
    };
    // The dialog stays in sight while the user works on the picture.
    OnDeactivate = [this](TObject*) {
        Application->SetHelpFile(ProgramDir + Translate("HelpFile"));
        // SW_SHOWNOACTIVATE keeps the window shown without taking the focus back from the window
        // the user moved to.
        if (GetVisible() && HandleAllocated()) ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
    };
    // Closing the window is Cancel: a hidden dialog would leave the preview
    // on the picture with no way to end it.
    OnClose = [this](TObject*, TCloseAction& action) {
        // caNone keeps the form alive. During a run the close is ignored entirely, matching
        // CancelBtnClick's own Running check.
        action = caNone;
        if (!Running && Tool) CancelBtnClick(this);
    };
    if (Lang) Lang->TranslateForm("[CompForm]");
}

TCompForm::~TCompForm() = default;

namespace {

// A private message on top of WM_APP that carries a delayed OK or Cancel press.
const unsigned PressLaterMessage = WM_APP + 0x4B;  // wParam 1: OK, 0: Cancel

}  // namespace

// Posting instead of calling makes the press run from the message loop after the current handler
// has returned.
void TCompForm::PressLater(bool ok) { PostMessageA(GetHandle(), PressLaterMessage, ok ? 1 : 0, 0); }

// Only PressLaterMessage is handled here; every other message goes to the normal form procedure.
void TCompForm::WndProc(TMessage& Message)
{
    if (Message.Msg != PressLaterMessage) {
        TForm::WndProc(Message);
        return;
    }
    Message.Result = 0;
    if (Message.WParam) OkBtnClick(this);
    else CancelBtnClick(this);
}

// A hidden form's position is not recorded, so the last place the user actually saw survives.
void TCompForm::KeepPlace()
{
    if (!GetVisible()) return;
    placeKnown = true;
    placeLeft = GetLeft();
    placeTop = GetTop();
}

// KeepPlace must come before Hide, because it ignores hidden forms. Clearing Tool makes every
// handler that checks Tool return early, which OkBtnClick relies on after a run. Release frees the
// form once the messages already queued have been handled.
void ReleaseComponentDialog(TCompForm* f)
{
    f->KeepPlace();
    f->FreeRows();
    f->Hide();
    f->Tool = nullptr;
    f->SetName("");
    f->Release();
}

// Deleting null pointers does nothing, so rows that used fewer controls are fine. Resetting each
// row clears its kind, so ReadControls, ShowValues and RefreshImageParam skip it until the next
// layout.
void TCompForm::FreeRows()
{
    for (CompParamRow& r : Rows) {
        delete r.label;
        delete r.main;
        delete r.second;
        delete r.thumb;
        r = CompParamRow();
    }
}

// ---- layout

namespace {

// Builds row i at height y. The label sits at the left, and controls are right-aligned to
// RowsRight. main holds the row's value control; second holds a scroll bar's value label or a
// point's y spin; thumb is used only by picture rows.
void MakeRow(TCompForm* f, int i, const ComponentParam& p, int y)
{
    CompParamRow& row = f->Rows[i];
    row.kind = p.kind;
    const AnsiString name = TranslateName(p.name.c_str());
    // Buttons and check boxes carry the parameter name as their own caption, so their label stays
    // empty.
    const bool captionOnControl = p.kind == CPK_BUTTON || p.kind == CPK_CHECK;
    row.label = NewLabel(f, f, captionOnControl ? AnsiString() : name, 2, y + 3);
    auto changed = [f](TObject*) { f->ParamControlChanged(); };
    switch (p.kind) {
    case CPK_INT:
    case CPK_FLOAT: {
        TSpinEdit* s = NewSpin(f, RowsRight, y, SpinWidth(p));
        s->SetValueType(p.kind == CPK_FLOAT ? vtFloat : vtInt);
        if (p.kind == CPK_FLOAT) {
            s->SetDecimal(p.decimals);
            s->SetIncrement(p.increment);
            s->SetMinValue(p.realMinimum);
            s->SetMaxValue(p.realMaximum);
        } else {
            s->SetMinValue(p.minimum);
            s->SetMaxValue(p.maximum);
        }
        s->OnChange = changed;
        row.main = s;
        break;
    }
    case CPK_BUTTON: {
        // The button's parameter number is captured by value. It is copied into a local at click
        // time because CallComponent takes a pointer to it.
        const int n = p.number;
        row.main = NewButton(f, f, name, RowsRight - 120, y, 120, 24, [f, n](TObject*) {
            ComponentEntry* e = Entry(f);
            if (!e || !f->Tool || !f->Tool->Process()) return;
            int number = n;
            try {
                CallComponent(f->Tool->Process(), &number, KSCM_BUTTON, e->name.c_str());
            } catch (Exception& x) {
                Application->ShowException(&x);
            }
        });
        break;
    }
    case CPK_CHECK:
        row.main = NewCheckBox(f, f, name, 2, y + 2, RowsRight - 2, 19, false, changed);
        break;
    case CPK_SCROLL: {
        TScrollBar* b = New<TScrollBar>(f, f, RowsRight - 130, y + 2, 130, 17);
        b->SetKind(sbHorizontal);
        b->SetParams(p.value, p.minimum, p.maximum);
        // A large step of one sixteenth of the range, at least 1: 0..255 gives 256 / 16 = 16, and
        // 0..9 gives 10 / 16 = 0, raised to 1.
        b->SetLargeChange(std::max(1, (p.maximum - p.minimum + 1) / 16));
        b->OnChange = changed;
        row.main = b;
        row.second = NewLabel(f, f, IntToStr(p.value), RowsRight - 166, y + 3);
        break;
    }
    case CPK_LIST: {
        size_t longest = 0;
        for (const std::string& item : p.items) longest = std::max(longest, std::string(TranslateName(item.c_str()).c_str()).size());
        // Sized for the longest translated item: 10 characters give 10 * 7 + 20 = 90.
        const int w = int(longest) * 7 + 20;
        TComboBox* c = New<TComboBox>(f, f, RowsRight - w, y, w, 21);
        c->SetStyle(csDropDownList);
        for (const std::string& item : p.items) c->GetItems()->Add(TranslateName(item.c_str()));
        c->OnChange = changed;
        row.main = c;
        break;
    }
    case CPK_COLOUR: {
        TShape* s = New<TShape>(f, f, RowsRight - 48, y + 2, 48, 23);
        s->OnMouseDown = [f, i](TObject*, TMouseButton, TShiftState, int, int) { f->SwatchMouseDown(i); };
        row.main = s;
        break;
    }
    case CPK_POINT: {
        // Both spins share one width, taken from the larger picture side: 1920 x 1080 gives 4
        // characters, so 57. The x spin sits 4 pixels left of the y spin.
        const int w = std::max(TextLength(PictureExtent(true)), TextLength(PictureExtent(false))) * 7 + 29;
        TSpinEdit* x = NewSpin(f, RowsRight - w - 4, y, w);
        TSpinEdit* yy = NewSpin(f, RowsRight, y, w);
        x->SetMinValue(0);
        x->SetMaxValue(PictureExtent(true) - 1);
        yy->SetMinValue(0);
        yy->SetMaxValue(PictureExtent(false) - 1);
        x->OnChange = changed;
        yy->OnChange = changed;
        row.main = x;
        row.second = yy;
        break;
    }
    case CPK_PICTURE: {
        TSpinEdit* s = NewSpin(f, RowsRight, y, TextLength(ImagePictureCount()) * 7 + 29);
        s->SetMinValue(0);
        s->SetMaxValue(ImagePictureCount());
        row.main = s;
        row.thumb = New<TBuffer>(f, f, RowsRight - 54 - ThumbW, y + 2, ThumbW, ThumbH);
        s->OnChange = [f, i](TObject*) {
            TSpinEdit* spin = static_cast<TSpinEdit*>(f->Rows[i].main);
            // A value of 0 leaves the thumbnail and the component untouched; ReadControls also
            // refuses such a value.
            if (int(spin->GetValue()) <= 0) return;  // not a picture
            // RefreshImageParam counts parameters from 1, hence i + 1.
            f->RefreshImageParam(i + 1);
            f->ParamControlChanged();
        };
        break;
    }
    }
}

// The instant preview: the picture fitted into 120 x 90.
bool MakeThumbnails(TCompForm* f, UDBuffer* pic)
{
    // ThumbSource keeps the scaled picture and ThumbTarget is what the component works on. Both
    // get the same size, the picture fitted into 120 x 90 and at least 1 x 1.
    const double k = std::min(double(ThumbW) / pic->Width(), double(ThumbH) / pic->Height());
    const int w = std::max(1, int(pic->Width() * k)), h = std::max(1, int(pic->Height() * k));
    try {
        f->ThumbSource.Alloc(Pair<int>{w, h});
        f->ThumbTarget.Alloc(Pair<int>{w, h});
    } catch (...) {
        // If either allocation fails, both buffers are freed, so RunThumbnail's pixel checks see
        // no thumbnail and the layout leaves the preview out.
        f->ThumbSource.Free();
        f->ThumbTarget.Free();
        return false;
    }
    f->ThumbSource.Scale(*pic, Pair<int>{w, h}, Pair<int>{0, 0}, 0xFFFFFFFF, 0);
    f->ThumbTarget.Copy(f->ThumbSource, Pair<int>{0, 0}, 0xFFFFFFFF);
    return true;
}

void PlaceForm(TCompForm* f)
{
    // A remembered place wins. Otherwise the form is offset by a quarter of the image window's
    // free client space: client 800 x 600 with a 264 x 200 form leaves 536 x 400, giving an offset
    // of (134, 100).
    if (placeKnown) {
        f->SetBounds(placeLeft, placeTop, f->GetWidth(), f->GetHeight());
        return;
    }
    if (!CurrentImageForm) return;
    POINT origin = CurrentImageForm->ClientToScreen(POINT{0, 0});
    const int freeX = std::max(0, CurrentImageForm->GetClientWidth() - f->GetWidth());
    const int freeY = std::max(0, CurrentImageForm->GetClientHeight() - f->GetHeight());
    f->SetBounds(origin.x + freeX / 4, origin.y + freeY / 4, f->GetWidth(), f->GetHeight());
}

}  // namespace

bool LayoutComponentForm(TCompForm* f, bool withThumbnail)
{
    ComponentEntry* e = Entry(f);
    f->FreeRows();
    if (!e) return false;
    f->SetCaption(TranslateName(e->name.c_str()));
    f->CopyrightMessage->SetCaption(e->copyright.c_str());
    f->CopyrightMessage->SetHint(e->contact.c_str());
    f->CopyrightMessage->SetShowHint(true);
    for (TControl* c : {static_cast<TControl*>(f->OkBtn), static_cast<TControl*>(f->PreviewBtn),
                        static_cast<TControl*>(f->PresetBtn), static_cast<TControl*>(f->HelpBtn),
                        static_cast<TControl*>(f->CancelBtn), static_cast<TControl*>(f->CopyrightMessage),
                        static_cast<TControl*>(f->InstPreview), static_cast<TControl*>(f->InstPreviewBuf)})
        c->SetVisible(false);
    int y = 4;
    bool any = false;
    const int level = AppSettings.Level;
    // Rows are indexed by parameter position, and at most COMPONENT_PARAMS of them are used.
    for (size_t i = 0; i < e->params.size() && i < COMPONENT_PARAMS; ++i) {
        const ComponentParam& p = e->params[i];
        MakeRow(f, int(i), p, y);
        any = true;
        // Hidden rows are still built, so ReadControls and ShowValues keep their values in the
        // block. They only stop taking space, because y is not advanced.
        if (ComponentParamHidden(p, level)) {
            for (TControl* c : {static_cast<TControl*>(f->Rows[i].label), f->Rows[i].main, f->Rows[i].second,
                                static_cast<TControl*>(f->Rows[i].thumb)})
                if (c) c->SetVisible(false);
            continue;
        }
        y += ComponentParamRowHeight(p.kind);
    }
    // Runs after every row exists, since ShowValues casts each row's controls by kind.
    f->ShowValues(e->values);
    int width = FormWidth, clientH = y + 2;
    UDBuffer* pic = CurrentPicture;
    if (withThumbnail) {
        clientH += ButtonRow;
        int x = 4;
        for (TButton* b : {f->OkBtn, f->PreviewBtn, f->PresetBtn, f->HelpBtn, f->CancelBtn}) {
            // Preview is laid out only for components with option 'P', and the remaining buttons
            // close up.
            if (b == f->PreviewBtn && !ComponentHasOption(*e, 'P')) continue;
            b->SetBounds(x, clientH - 29, 50, 25);
            b->SetVisible(true);
            x += 52;
        }
        f->CopyrightMessage->SetBounds(4, clientH - 41, RowsRight - 8, 12);
        f->CopyrightMessage->SetVisible(true);
        if (ComponentHasOption(*e, 'W') && pic && pic->pixels && MakeThumbnails(f, pic)) {
            const int tw = f->ThumbTarget.Width(), th = f->ThumbTarget.Height();
            // With the preview, a 120 x 60 thumbnail gives width max(120, 126) + 276 = 402, and
            // the client height becomes at least 60 + 38 = 98. The preview area then starts at 260
            // and is 402 - 8 - 260 = 134 wide, so the buffer is centred at 267.
            width = std::max(tw, 126) + 276;
            clientH = std::max(clientH, th + 38);
            const int areaLeft = RowsRight + 4, areaW = width - (FormWidth - RowsRight) - areaLeft;
            f->InstPreviewBuf->SetBounds(areaLeft + (areaW - tw) / 2, 4, tw, th);
            f->InstPreviewBuf->SetBuffer(&f->ThumbTarget);
            f->InstPreviewBuf->SetVisible(f->InstPreview->GetChecked());
            f->InstPreview->SetBounds(areaLeft + (areaW - 80) / 2, th + 10, 80, 17);
            f->InstPreview->SetVisible(true);
        }
        f->SetWidth(width);
        f->SetClientHeight(clientH);
        PlaceForm(f);
    } else {
        f->SetWidth(width);
        f->SetClientHeight(clientH);
        // A compact layout right after a full one moves the form to the image window's client
        // point (4, 4).
        if (lastLayoutHadButtons && CurrentImageForm) {
            POINT origin = CurrentImageForm->ClientToScreen(POINT{4, 4});
            f->SetBounds(origin.x, origin.y, f->GetWidth(), f->GetHeight());
        }
    }
    lastLayoutHadButtons = withThumbnail;
    f->SetHelpContext(e->help.context);
    return any;
}

// ---- values and controls

void TCompForm::ReadControls(unsigned char* block)
{
    // Copies each row's control into the block at that parameter's offset. Row kinds come from the
    // last layout, so the block must belong to the same component.
    ComponentEntry* e = Entry(this);
    if (!e) return;
    for (size_t i = 0; i < e->params.size() && i < COMPONENT_PARAMS; ++i) {
        const CompParamRow& r = Rows[i];
        const int at = ComponentValueOffset(e->params, int(i));
        switch (r.kind) {
        case CPK_INT:
            Write<int>(block, at, int(static_cast<TSpinEdit*>(r.main)->GetValue()));
            break;
        case CPK_FLOAT:
            Write<double>(block, at, double(static_cast<TSpinEdit*>(r.main)->GetValue()));
            break;
        case CPK_CHECK:
            Write<int>(block, at, static_cast<TCheckBox*>(r.main)->GetChecked() ? 1 : 0);
            break;
        case CPK_SCROLL: {
            const int v = static_cast<TScrollBar*>(r.main)->GetPosition();
            Write<int>(block, at, v);
            static_cast<TLabel*>(r.second)->SetCaption(IntToStr(v));
            break;
        }
        case CPK_LIST:
            // List values are 1-based in the block: item index 0 is stored as 1, and no selection
            // (-1) as 0.
            Write<int>(block, at, static_cast<TComboBox*>(r.main)->GetItemIndex() + 1);
            break;
        case CPK_COLOUR:
            // Only the low 24 bits of the swatch colour are kept.
            Write<int>(block, at, int(SwatchColour(static_cast<TShape*>(r.main)) & 0xFFFFFF));
            break;
        case CPK_POINT: {
            int x, y;
            // The current slot is read first, so KeptFraction can keep a fraction that the spins
            // still show.
            SplitPointSlot(Read<unsigned>(block, at), x, y);
            x = KeptFraction(x, int(static_cast<TSpinEdit*>(r.main)->GetValue()), PictureExtent(true));
            y = KeptFraction(y, int(static_cast<TSpinEdit*>(r.second)->GetValue()), PictureExtent(false));
            Write<unsigned>(block, at, JoinPointSlot(x, y));
            break;
        }
        case CPK_PICTURE: {
            const int v = int(static_cast<TSpinEdit*>(r.main)->GetValue());
            if (v > 0) Write<int>(block, at, v);  // 0 or less is not taken
            break;
        }
        }
    }
}

// Notify is off while controls are set, so their OnChange events do not reach the component. The
// previous state is restored rather than true, so calls nested inside SetParam stay silent.
void TCompForm::ShowValues(const unsigned char* block)
{
    ComponentEntry* e = Entry(this);
    if (!e) return;
    const bool wasOn = Notify;
    Notify = false;
    for (size_t i = 0; i < e->params.size() && i < COMPONENT_PARAMS; ++i) {
        const CompParamRow& r = Rows[i];
        const int at = ComponentValueOffset(e->params, int(i));
        switch (r.kind) {
        case CPK_INT:
            static_cast<TSpinEdit*>(r.main)->SetValue(Read<int>(block, at));
            break;
        case CPK_FLOAT:
            static_cast<TSpinEdit*>(r.main)->SetValue(Read<double>(block, at));
            break;
        case CPK_CHECK:
            static_cast<TCheckBox*>(r.main)->SetChecked(Read<int>(block, at) != 0);
            break;
        case CPK_SCROLL:
            static_cast<TScrollBar*>(r.main)->SetPosition(Read<int>(block, at));
            // The label is set from the scroll bar's position after it has been set, so it shows
            // the value the bar actually kept.
            static_cast<TLabel*>(r.second)->SetCaption(IntToStr(static_cast<TScrollBar*>(r.main)->GetPosition()));
            break;
        case CPK_LIST:
            // The stored 1-based value becomes a 0-based index; a stored 0 gives -1, no selection.
            static_cast<TComboBox*>(r.main)->SetItemIndex(Read<int>(block, at) - 1);
            break;
        case CPK_COLOUR:
            SetSwatchColour(static_cast<TShape*>(r.main), Read<unsigned>(block, at) & 0xFFFFFF);
            break;
        case CPK_POINT: {
            int x, y;
            SplitPointSlot(Read<unsigned>(block, at), x, y);
            static_cast<TSpinEdit*>(r.main)->SetValue(FractionToPixelRounded(x, PictureExtent(true)));
            static_cast<TSpinEdit*>(r.second)->SetValue(FractionToPixelRounded(y, PictureExtent(false)));
            break;
        }
        case CPK_PICTURE: {
            // A picture number above the current picture count is shown as the last picture.
            const int v = std::min(Read<int>(block, at), ImagePictureCount());
            static_cast<TSpinEdit*>(r.main)->SetValue(v);
            RefreshImageParam(int(i) + 1);
            break;
        }
        }
    }
    Notify = wasOn;
}

void TCompForm::RefreshImageParam(int n)
{
    // n is 1-based; numbers out of range and rows of other kinds are ignored.
    if (n < 1 || n > COMPONENT_PARAMS || Rows[n - 1].kind != CPK_PICTURE) return;
    CompParamRow& r = Rows[n - 1];
    DrawPictureThumb(r.thumbPixels, int(static_cast<TSpinEdit*>(r.main)->GetValue()));
    r.thumb->SetBuffer(&r.thumbPixels);
    r.thumb->Invalidate();
}

// Sends the controls' values to the component, then updates the instant preview. The Notify gate
// keeps programmatic updates in ShowValues and SetParam from reaching the component.
void TCompForm::ParamControlChanged()
{
    ComponentEntry* e = Entry(this);
    if (!Notify || !e || !Tool || !Tool->Process()) return;
    ReadControls(e->values);
    try {
        CallComponent(Tool->Process(), e->values, KSCM_VALUES, e->name.c_str());
    } catch (Exception& x) {
        Application->ShowException(&x);
    }
    RunThumbnail();
}

// The target is refilled from the source before each run, so successive parameter changes do not
// stack their effect on the thumbnail. The component works on the whole thumbnail rectangle, with
// the live picture's selection flag passed along.
void TCompForm::RunThumbnail()
{
    ComponentEntry* e = Entry(this);
    UDBuffer* pic = Tool ? Tool->LivePicture() : nullptr;
    if (!e || !pic || !InstPreviewBuf->GetVisible() || !ThumbSource.pixels || !ThumbTarget.pixels) return;
    ThumbTarget.Copy(ThumbSource, Pair<int>{0, 0}, 0xFFFFFFFF);
    const int w = ThumbTarget.Width(), h = ThumbTarget.Height();
    SetComponentBlockPicture(ThumbSource.pixels, ThumbTarget.pixels, w, h, Rect{0, 0, w - 1, h - 1},
                             pic->HasSelection(), false);
    {
        ComponentRunScope run(Tool);
        CallComponentProcess(Tool->Process(), e->name.c_str(), KSCM_PROCESS, &ComponentBlock, false);
    }
    InstPreviewBuf->Invalidate();
}

// The defaults go through a local copy into the controls. e->values itself changes only when
// ParamControlChanged reads the controls back, which happens only while Notify is on and the tool
// has a process.
void TCompForm::PresetBtnClick(TObject*)
{
    ComponentEntry* e = Entry(this);
    if (!e) return;
    unsigned char block[COMPONENT_VALUE_BLOCK];
    std::memcpy(block, e->defaults, sizeof block);
    ShowValues(block);
    ParamControlChanged();
}

void TCompForm::SwatchMouseDown(int i)
{
    ComponentEntry* e = Entry(this);
    // The dialog's help file is saved and put back, because ColorSel is opened under the program's
    // help.
    if (!e || !ColorSel || Rows[i].kind != CPK_COLOUR) return;
    // The selector's help is the program's, not the component's.
    const AnsiString componentHelp = Application->GetHelpFile();
    Application->SetHelpFile(ProgramDir + Translate("HelpFile"));
    ColorSel->OpenFor(static_cast<TShape*>(Rows[i].main), TranslateName(e->params[size_t(i)].name.c_str()));
    Application->SetHelpFile(componentHelp);
    // The selector may have changed the swatch, so its value is passed to the component.
    ParamControlChanged();
}

// ---- runs on the picture

void TCompForm::EnableControls(bool on)
{
    // Preview is left enabled, because during a run it serves as Stop. The main window is disabled
    // for the run's length.
    for (CompParamRow& r : Rows)
        for (TControl* c : {r.main, r.second})
            if (c) c->SetEnabled(on);
    for (TButton* b : {OkBtn, PresetBtn, HelpBtn, CancelBtn}) b->SetEnabled(on);
    InstPreview->SetEnabled(on);
    if (MainForm) EnableWindow(MainForm->GetHandle(), on);
}

void TCompForm::EndRunShown()
{
    Running = false;
    Screen->SetCursor(crDefault);
    EnableControls(true);
    PreviewBtn->SetCaption(Translate("&Preview"));
    EndProgress();
}

// Runs the component on the live picture and reports success. final marks an OK run, which first
// records an undo step.
bool TCompForm::RunOnPicture(bool final)
{
    ComponentEntry* e = Entry(this);
    P_component* t = Tool;
    UDBuffer* pic = t ? t->LivePicture() : nullptr;
    if (!e || !pic || !t->Process()) return false;
    if (final) {
        // A failed step has told the user; the change is then not made.
        if (!UDBuffer::SaveUndo(&t->saved, t->iconKey, pic, -1, 0, 0, 0)) return false;
        // With a selection, the undo record is cut to the selection rectangle, unless the
        // component has option 'U'.
        if (pic->HasSelection() && !ComponentHasOption(*e, 'U')) {
            const Rect s = pic->SelectionRect();
            UDBuffer::ShrinkUndo(pic, s.left, s.top, s.right, s.bottom);
        }
    }
    // If the last run finished unstopped with the same values, the picture already shows that
    // result and the run is skipped. In a final run the undo step has still been saved.
    if (LastRunValid && std::memcmp(LastRun, e->values, sizeof LastRun) == 0) return true;
    // Each run starts from the picture as it was before the tool's runs.
    t->RestorePicture();
    Rect r;
    if (pic->HasSelection()) {
        r = pic->SelectionRect();
    } else {
        SetVisibleClip();
        r = WorkView.pixels ? WorkView.GetRect() : pic->GetRect();
    }
    t->FillPictureBlock(r, true);
    bool ok = false, stopped = false;
    {
        // The dialog shows the run until it ends, on every way out: a main
        // window left disabled would leave the program unusable.
        struct Shown {
            TCompForm* f;
            ~Shown() { f->EndRunShown(); }
        } shown{this};
        // Progress is counted in rows of the rectangle: top 10 and bottom 109 give 100.
        BeginProgress(r.bottom - r.top + 1);
        EnableControls(false);
        Screen->SetCursor(crAppStart);
        PreviewBtn->SetCaption(Translate("&Stop"));
        Running = true;
        StopAsked = false;
        ++PictureRuns;
        ComponentRunScope run(t);
        ok = CallComponentProcess(t->Process(), e->name.c_str(), KSCM_PROCESS, &ComponentBlock, true);
        // A stop from the Stop button or the Escape key, or a cancelled progress, counts as
        // stopped, so the result is not kept as the cached last run.
        stopped = StopAsked || ProgressCancelFlag != 0;
    }
    if (!ok) {
        // A faulted run leaves nothing half done, and no step for a change
        // that was not made.
        t->RestorePicture();
        if (final && t->LivePicture()) UDBuffer::Undo(t->LivePicture(), false);
    }
    // The tool was deactivated during the run. Its activation is ended here, and the caller learns
    // that nothing was kept.
    if (t->deactivatePending_) {
        t->EndActivation();
        return false;
    }
    UpdateCurrentView();
    RepaintPictureView(pic);
    LastRunValid = ok && !stopped;
    if (LastRunValid) std::memcpy(LastRun, e->values, sizeof LastRun);
    return ok;
}

void TCompForm::PreviewBtnClick(TObject*)
{
    if (!Tool) return;
    // While running, the button is Stop: it sets both stop flags and leaves the run to finish
    // itself.
    if (Running) {
        StopAsked = true;
        ProgressCancelFlag = 1;
        return;
    }
    RunOnPicture(false);
}

void TCompForm::OkBtnClick(TObject*)
{
    if (Running || !Tool) return;
    P_component* t = Tool;
    // keepResult is raised before the run and dropped again if nothing was kept.
    t->keepResult = 1;
    const bool kept = RunOnPicture(true);
    if (!Tool) return;  // the tool went during the run, and this dialog with it
    if (kept) {
        // Counts a change on the picture, and the caption is updated to match.
        if (UDBuffer* pic = t->LivePicture()) ++pic->modified;
        UpdateImageCaption();
    } else {
        t->keepResult = 0;
    }
    // Both outcomes end the dialog by switching to the default tool.
    SelectDefaultTool(true);
}

void TCompForm::CancelBtnClick(TObject*)
{
    // Ignored during a run, so the run is never cut off from under itself; the picture's state
    // after Cancel is left to the tool switch.
    if (Running || !Tool) return;
    SelectDefaultTool(true);
}

void TCompForm::HelpBtnClick(TObject*)
{
    if (ComponentEntry* e = Entry(this)) Application->HelpContext(e->help.context);
}

void TCompForm::FormKeyDown(TObject*, unsigned short& key, TShiftState shift)
{
    // With key preview on, the form sees keys before its controls. During a run only Escape does
    // anything, and it works as Stop.
    if (Running) {
        if (key == VK_ESCAPE) {
            key = 0;
            StopAsked = true;
            ProgressCancelFlag = 1;
        }
        return;
    }
    TWinControl* focus = GetActiveControl();
    // Return and Escape mean OK and Cancel only while the component tool is current. The focus is
    // cleared first, and the key is consumed so no control also acts on it.
    if (CurrentTool == &ComponentTool && (key == VK_RETURN || key == VK_ESCAPE)) {
        const bool ok = key == VK_RETURN;
        key = 0;
        if (focus) SetActiveControl(nullptr);
        ok ? OkBtnClick(this) : CancelBtnClick(this);
        return;
    }
    if (focus && dynamic_cast<TSpinEdit*>(focus) && KeyStaysWithSpinEdit(key)) return;
    // Escape in a focused control hands the focus to the main window instead of cancelling.
    if (key == VK_ESCAPE && focus && MainForm) {
        key = 0;
        ::SetFocus(MainForm->GetHandle());
        return;
    }
    // Remaining Escape and arrow keys are discarded, so they do not move the focus between rows or
    // reach the hot keys.
    if (key == VK_ESCAPE || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
        key = 0;
        return;
    }
    // Everything else is a hot key of the program's (tools, windows).
    if (CurrentImageForm) CurrentImageForm->HotKeys(this, key, shift);
}

// ---- the component setting its own parameters

void TCompForm::SetParam(int n, int subCommand, long lParam)
{
    ComponentEntry* e = Entry(this);
    // The component's own number n is mapped to a row position; an unknown number gives -1 and is
    // ignored.
    const int i = e ? ComponentParamIndex(e->params, n) : -1;
    if (i < 0 || i >= COMPONENT_PARAMS) return;
    ComponentParam& p = e->params[size_t(i)];
    CompParamRow& r = Rows[i];
    if (subCommand == CSP_CAPTION) {
        AnsiString text;
        if (!ReadComponentText(lParam, text)) return;
        if (p.kind == CPK_BUTTON) static_cast<TButton*>(r.main)->SetCaption(text);
        else if (p.kind == CPK_CHECK) static_cast<TCheckBox*>(r.main)->SetCaption(text);
        else if (r.label) r.label->SetCaption(text);
        return;
    }
    unsigned char* slot = e->values + ComponentValueOffset(e->params, i);
    if (p.kind == CPK_POINT) {
        // A point accepts only a value. It is shown in truncated pixels, which KeptFraction
        // recognises, so the exact fraction survives the next ReadControls.
        if (subCommand != CSP_VALUE) return;
        int x, y;
        SplitPointMessage(lParam, x, y);
        const bool wasOn = Notify;
        Notify = false;
        static_cast<TSpinEdit*>(r.main)->SetValue(FractionToPixelTruncated(x, PictureExtent(true)));
        static_cast<TSpinEdit*>(r.second)->SetValue(FractionToPixelTruncated(y, PictureExtent(false)));
        Notify = wasOn;
        ParamControlChanged();
        return;
    }
    // Float parameters read a double through lParam, except for a change of decimals, which
    // arrives as the integer.
    const bool realArgument = p.kind == CPK_FLOAT && subCommand != CSP_DECIMALS;
    double real = 0;
    if (realArgument && !ReadComponentDouble(lParam, real)) return;
    const bool changed = SetComponentParam(p, slot, subCommand, int(lParam), real, ImagePictureCount());
    // The control takes the model's limits, then the value.
    if (p.kind == CPK_INT || p.kind == CPK_FLOAT) {
        TSpinEdit* s = static_cast<TSpinEdit*>(r.main);
        s->SetMinValue(p.kind == CPK_FLOAT ? p.realMinimum : p.minimum);
        s->SetMaxValue(p.kind == CPK_FLOAT ? p.realMaximum : p.maximum);
        // Integer spins never get a step of 0 or less; they fall back to 1.
        s->SetIncrement(p.kind == CPK_FLOAT ? p.increment : (p.increment > 0 ? p.increment : 1));
        if (p.kind == CPK_FLOAT) s->SetDecimal(p.decimals);
    } else if (p.kind == CPK_SCROLL) {
        TScrollBar* b = static_cast<TScrollBar*>(r.main);
        const bool wasOn = Notify;
        // Setting the bar's range may move and clamp its position, so Notify is held off to keep
        // that out of the component.
        Notify = false;
        b->SetParams(b->GetPosition(), p.minimum, p.maximum);
        if (subCommand == CSP_INCREMENT && lParam > 0) b->SetLargeChange(int(lParam));
        Notify = wasOn;
    }
    ShowValues(e->values);
    // Only a value that actually changed is sent on; limit and caption changes stay in the dialog.
    if (subCommand == CSP_VALUE && changed) ParamControlChanged();
}
