/*
 * Builds the text tool's floating dialog and keeps the tool in step with it. Every control change
 * ends in FontChanged, which reads the controls into a TextDraft and a TextFontSpec and hands them
 * to TextTool().Changed unless the tool's quiet flag is set. TextSet carries the values between
 * showings: FormShow restores them, and hiding or closing stores them back. InstallTextDialog
 * gives the tool its hooks in TextToolHost, which create the single TextForm on first use and then
 * show, hide, refresh and place it. The quiet flag is raised while controls are filled in bulk, so
 * those changes do not redraw the preview one by one.
 */
#include "textform.h"

#include <cmath>

#include "application.h"
#include "charset_table.h"
#include "colconv.h"
#include "colorsel.h"
#include "formbuilder.h"
#include "namedcontrol.h"
#include "paintkit_host.h"
#include "picture_document.h"
#include "pictureview.h"
#include "smalldialog.h"
#include "text_tool_font.h"
#include "textform_fonts.h"
#include "toolmanager.h"
#include "userlevel.h"

// The single dialog the tool's hooks reach; the destructor clears it so the hooks then find null.
TTextForm* TextForm = nullptr;

namespace {

const char DefaultFace[] = "Times New Roman";
// The upper bound of both position spins.
const int MaxPosition = 16383;

TDialogPlace StoredPlace()
{
    TDialogPlace place;
    // A stored left of -1 means the dialog was never placed, so the place counts as unknown.
    place.known = TextSet.dialogLeft != -1;
    place.left = TextSet.dialogLeft;
    place.top = TextSet.dialogTop;
    return place;
}

// Converts the swatch's colour into the pixel value the draft carries; StoreSettings keeps the raw
// TColor instead.
unsigned long PixelOf(TColor c) { return Colconv::BSwap(static_cast<unsigned long>(c)) >> 8; }

}  // namespace

TTextForm::TTextForm(TComponent* AOwner, TFont* font) : TForm(AOwner), font_(font)
{
    SetName("TextForm");
    SetCaption("Text");
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
    // Key preview lets FormKeyDown see Escape before the focused control does.
    SetKeyPreview(true);
    SetHelpContext(TextTool().helpContext);
    SetClientWidth(300);
    SetClientHeight(216);
    BuildControls();
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TTextForm::~TTextForm()
{
    if (TextForm == this) TextForm = nullptr;
}

TSpeedButton* TTextForm::NewStyleButton(const char* name, const char* caption, int x, int group)
{
    TSpeedButton* b = NewNamed<TSpeedButton>(this, this, name, x, 34, 22, 22);
    b->SetCaption(caption);
    // Indices 11 to 15 give each style button its own group, and AllowAllUp lets it be released,
    // so the buttons toggle independently.
    b->SetGroupIndex(group);  // a group of its own: a toggle
    b->SetAllowAllUp(true);
    b->OnClick = [this](TObject* s) { FontChanged(s); };
    return b;
}

TSpinEdit* TTextForm::NewSpin(const char* name, int x, int y, int w, double lo, double hi, bool decimal)
{
    TSpinEdit* spin = NewNamed<TSpinEdit>(this, this, name, x, y, w, 21);
    if (decimal) {
        // Decimal spins hold floats to two places, used for the size factors.
        spin->SetValueType(vtFloat);
        spin->SetDecimal(2);
    }
    spin->SetMinValue(lo);
    spin->SetMaxValue(hi);
    spin->OnChange = [this](TObject* s) { FontChanged(s); };
    return spin;
}

void TTextForm::BuildControls()
{
    Cap = new TGradientCaption(this);
    Cap->SetName("Cap");
    FontType = NewComboBox(this, this, 8, 8, 180, {}, csDropDownList, [this](TObject* s) { FontChanged(s); });
    FontType->SetName("FontType");
    // Font sizes 4 to 999, size factors 0.01 to 9999.99, positions 0 to MaxPosition; every spin
    // and the text box report changes through FontChanged.
    FontSize = NewSpin("FontSize", 196, 8, 56, 4, 999, false);
    BoldBtn = NewStyleButton("BoldBtn", "B", 8, 11);
    ItalicBtn = NewStyleButton("ItalicBtn", "I", 32, 12);
    UnderlineBtn = NewStyleButton("UnderlineBtn", "U", 56, 13);
    OutlineBtn = NewStyleButton("OutlineBtn", "O", 80, 14);
    ShadowBtn = NewStyleButton("ShadowBtn", "S", 104, 15);
    ShadowLab = NewLabel(this, this, "Shadow", 136, 38);
    ShadowLab->SetName("ShadowLab");
    ShColor = NewNamed<TShape>(this, this, "ShColor", 184, 34, 22, 22);
    ShColor->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ShadowColMouseDown(s, b, sh, x, y);
    };
    ShDepth = NewSpin("ShDepth", 212, 34, 56, 1, 999, false);
    TextBox = NewNamed<TRichEdit>(this, this, "TextBox", 8, 62, 284, 88);
    TextBox->SetScrollBars(ssVertical);
    TextBox->OnChange = [this](TObject* s) { FontChanged(s); };
    SizeXLab = NewLabel(this, this, "Size X", 8, 160);
    SizeXLab->SetName("SizeXLab");
    SizeX = NewSpin("SizeX", 52, 156, 80, 0.01, 9999.99, true);
    SizeYLab = NewLabel(this, this, "Size Y", 144, 160);
    SizeYLab->SetName("SizeYLab");
    SizeY = NewSpin("SizeY", 188, 156, 80, 0.01, 9999.99, true);
    XLab = NewLabel(this, this, "X", 8, 188);
    XLab->SetName("XLab");
    TextXPos = NewSpin("TextXPos", 22, 184, 62, 0, MaxPosition, false);
    YLab = NewLabel(this, this, "Y", 92, 188);
    YLab->SetName("YLab");
    TextYPos = NewSpin("TextYPos", 106, 184, 62, 0, MaxPosition, false);
    OkBtn = NewButton(this, this, "&Ok", 176, 182, 56, 25, [this](TObject* s) { OkBtnClick(s); });
    OkBtn->SetName("OkBtn");
    HelpBtn = NewButton(this, this, "&Help", 236, 182, 56, 25, [this](TObject* s) { HelpBtnClick(s); });
    HelpBtn->SetName("HelpBtn");
}

// Called again by every click on the picture: the dialog comes back above
// the picture (a maximised one was raised over it) and takes the keys, so
// that the letters typed next are text, not the tools' hot keys.
void TTextForm::ShowDialog()
{
    if (!GetVisible()) Show();
    // Only the Z order changes; position and size are kept.
    SetWindowPos(GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(GetHandle());
    TextBox->SetFocus();
}

void TTextForm::HideDialog()
{
    // Only a visible dialog stores its values, so TextSet is never overwritten from controls that
    // were not yet filled by FormShow.
    if (!GetVisible()) return;
    StoreSettings();
    Hide();
}

void TTextForm::PlaceText(int x, int y)
{
    // Setting the spins fires their OnChange, so the preview follows the new place unless the tool
    // is quiet.
    TextXPos->SetValue(x);
    TextYPos->SetValue(y);
}

// ---- opening and closing

void TTextForm::FormShow(TObject*)
{
    // Raised first so the OnChange events fired while the fonts and values are filled call
    // nothing; the font list must be filled before RestoreSettings picks an index in it.
    TextTool().quiet = 1;
    PrepareSmallDialog(this, Cap, StoredPlace());
    FillFonts();
    RestoreSettings();
    ShowForLevel();
}

void TTextForm::FillFonts() { ListScreenFonts(FontType->GetItems()); }

void TTextForm::RestoreSettings()
{
    int fonts = FontType->GetItems()->GetCount();
    int index = TextSet.fontIndex;
    // With fontIndex 40 and 30 fonts listed, the default face is looked up; when it too is missing
    // the first font is taken, and with an empty list the index stays -1.
    if (index < 0 || index >= fonts) {
        // The usual face is missing on many systems: then the first listed
        // one, never no font at all.
        index = FontType->GetItems()->IndexOf(DefaultFace);
        if (index < 0 && fonts > 0) index = 0;
    }
    // A negative stored index marks the first showing: the text starts at the left edge, halfway
    // down, so a 600-high picture gives y 300 and no picture gives 0.
    if (TextSet.fontIndex < 0) {
        TextSet.x = 0;
        TextSet.y = CurrentPicture && CurrentPicture->pixels ? CurrentPicture->Height() / 2 : 0;
    }
    FontType->SetItemIndex(index);
    TextXPos->SetValue(TextSet.x);
    TextYPos->SetValue(TextSet.y);
    TextBox->SetText(TextSet.text);
    FontSize->SetValue(TextSet.size);
    BoldBtn->SetDown(TextSet.style & TextBold);
    ItalicBtn->SetDown(TextSet.style & TextItalic);
    UnderlineBtn->SetDown(TextSet.style & TextUnderline);
    OutlineBtn->SetDown(TextSet.style & TextOutline);
    ShadowBtn->SetDown(TextSet.style & TextShadow);
    ShColor->GetBrush()->SetColor(static_cast<TColor>(TextSet.shadowColour));
    ShDepth->SetValue(TextSet.depth);
    SizeX->SetValue(TextSet.sizeX);
    SizeY->SetValue(TextSet.sizeY);
}

// Novices see only the text, the font and its position; the other values
// still apply as stored.
void TTextForm::ShowForLevel()
{
    bool expert = Level != LevelNovice;
    // These nine controls are hidden for novices, but their values still go into the draft.
    TControl* advanced[] = {OutlineBtn, ShadowBtn, ShColor, ShDepth, ShadowLab, SizeX, SizeY, SizeXLab, SizeYLab};
    for (TControl* c : advanced) c->SetVisible(expert);
}

void TTextForm::StoreSettings()
{
    TextSet.text = TextBox->GetText();
    TextSet.fontIndex = FontType->GetItemIndex();
    TextSet.size = int(FontSize->GetValue());
    TextSet.style = StyleBits();
    // The raw TColor is stored; ReadDraft converts it only when the draft is built.
    TextSet.shadowColour = static_cast<unsigned long>(ShColor->GetBrush()->GetColor());
    TextSet.depth = int(ShDepth->GetValue());
    TextSet.sizeX = double(SizeX->GetValue());
    TextSet.sizeY = double(SizeY->GetValue());
    TextSet.x = int(TextXPos->GetValue());
    TextSet.y = int(TextYPos->GetValue());
    TextSet.dialogLeft = GetLeft();
    TextSet.dialogTop = GetTop();
}

// Closing the dialog takes the preview out of the picture; a click on the
// picture brings both back.
void TTextForm::FormClose(TObject*, TCloseAction& Action)
{
    StoreSettings();
    // Hiding instead of freeing keeps TextForm valid for the hooks.
    Action = caHide;
    // The preview is removed only when the text tool is the current one.
    if (CurrentTool == &TextTool()) TextTool().HidePreview();
}

void TTextForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    if (Key != VK_ESCAPE) return;
    // Zeroing the key keeps the focused control from handling Escape too; Close then runs
    // FormClose.
    Key = 0;
    Close();
}

void TTextForm::HelpBtnClick(TObject*) { Application->HelpContext(GetHelpContext()); }

void TTextForm::ShadowColMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    if (!ColorSel) return;
    // Setting the shape's colour fires no change event, so FontChanged is called by hand
    // afterwards.
    ColorSel->OpenFor(ShColor, ShadowLab->GetCaption());
    FontChanged(ShColor);
}

void TTextForm::WndProc(TMessage& Message)
{
    // A keyboard layout change passes its charset to the font before normal handling; ReadFont
    // likewise takes the charset from the current layout.
    if (Message.Msg == WM_INPUTLANGCHANGE && font_) font_->SetCharset(BYTE(Message.WParam));
    TForm::WndProc(Message);
}

// ---- the tool's draft

int TTextForm::StyleBits()
{
    int bits = 0;
    if (BoldBtn->GetDown()) bits |= TextBold;
    if (ItalicBtn->GetDown()) bits |= TextItalic;
    if (UnderlineBtn->GetDown()) bits |= TextUnderline;
    if (OutlineBtn->GetDown()) bits |= TextOutline;
    if (ShadowBtn->GetDown()) bits |= TextShadow;
    return bits;
}

TextDraft TTextForm::ReadDraft()
{
    TextDraft d;
    d.text = TextBox->GetText();
    d.style = StyleBits();
    d.shadowColour = PixelOf(ShColor->GetBrush()->GetColor());
    d.depth = int(ShDepth->GetValue());
    d.sizeX = double(SizeX->GetValue());
    d.sizeY = double(SizeY->GetValue());
    d.x = int(TextXPos->GetValue());
    d.y = int(TextYPos->GetValue());
    return d;
}

TextFontSpec TTextForm::ReadFont()
{
    TextFontSpec spec;
    int index = FontType->GetItemIndex();
    if (index >= 0) spec.name = FontType->GetItems()->GetStrings(index);
    // Doubled under anti-aliasing, so 12 becomes 24; a fractional value is truncated.
    spec.size = int(std::trunc(double(FontSize->GetValue()) * (AntiAlias ? 2 : 1)));
    // The font carries only bold, italic and underline; outline and shadow remain in the draft's
    // style bits.
    spec.style = StyleBits() & (TextBold | TextItalic | TextUnderline);
    spec.charset = CharsetForLayout(static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0))));
    return spec;
}

void TTextForm::FontChanged(TObject*)
{
    // While quiet, control changes reach the tool not at all.
    if (TextTool().quiet) return;
    TextTool().Changed(ReadDraft(), ReadFont());
}

void TTextForm::OkBtnClick(TObject*)
{
    int moved = TextTool().Write();
    TextTool().quiet = 1;
    try {
        // The next line starts below the written text: y 100 with moved 40 becomes 140; quiet
        // keeps these two changes from redrawing the preview, and is lowered again even when they
        // throw.
        if (moved > 0) TextYPos->SetValue(TextYPos->GetValue() + moved);
        TextBox->Clear();
    } catch (...) {
        TextTool().quiet = 0;
        throw;
    }
    TextTool().quiet = 0;
}

// ---- the tool's way to its dialog

void InstallTextDialog(TComponent* owner, TFont* font)
{
    // The font is installed in any case; a null owner resets the hooks to default-constructed
    // services.
    InstallTextFont(font);
    if (!owner) {
        TextToolHost = TextToolHostServices();
        return;
    }
    TextToolHost.showDialog = [owner, font]() {
        // No control may draw a preview while the dialog is being built.
        TextTool().quiet = 1;
        // Made once and reused by every later showing.
        if (!TextForm) TextForm = new TTextForm(owner, font);
        TextForm->ShowDialog();
    };
    TextToolHost.hideDialog = []() {
        // Each of these hooks does nothing until the dialog has been made.
        if (TextForm) TextForm->HideDialog();
    };
    TextToolHost.fontChanged = []() {
        if (TextForm) TextForm->FontChanged(TextForm);
    };
    TextToolHost.placeText = [](int x, int y) {
        if (TextForm) TextForm->PlaceText(x, y);
    };
}
