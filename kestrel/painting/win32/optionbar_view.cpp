/*
 * Builds and runs the Win32 option bar. From an OptionBarDescription it creates one control per
 * item on the bar window (spacers, labels, buttons, check boxes, spin edits, combo boxes, colour
 * swatches) and lays them out left to right. The constructor puts the view's build, show,
 * show-value and focus-clearing operations into the global OptionBarView services, and the
 * destructor takes them back only while it is still the installed view. Values flow both ways:
 * Refresh and ShowValue write the model's values into the controls, and a control's change event
 * calls Changed, which stores the value in the model and then runs any handler set with
 * SetOptionHandler. The writing_ flag keeps a control written from the model from coming back as a
 * user change, and Notification nulls pointers to freed controls so the other methods skip them.
 */
#include "optionbar_view.h"

#include <algorithm>
#include <cmath>

#include "bitmap.h"
#include "buttons.h"
#include "exceptions.h"
#include "extctrls.h"
#include "forms.h"
#include "spinedit.h"
#include "tool_window.h"
#include "userlevel.h"
#include "winapi.h"

namespace {
// The view whose operations are in OptionBarView; the free functions at the end reach it through
// this pointer, and do nothing or fall back while it is null.
TOptionBarView* Installed = nullptr;

const int ItemGap = 6;   // between items
const int LabelGap = 3;  // between a label and its control
const int ButtonHeight = 21;
// Width of the spacer an 'S' item becomes.
const int SeparatorWidth = 8;

// The model keeps 0x00RRGGBB; a TColor is 0x00BBGGRR.
TColor SwatchColor(double pixel)
{
    // The double is truncated to an integer and cut to 24 bits, then red and blue swap places:
    // model 0x112233 becomes TColor 0x332211.
    unsigned long rgb = (unsigned long)(long long)pixel & 0xFFFFFF;
    return TColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

double SwatchPixel(TColor color)
{
    // ColorToRGB turns a system colour into plain RGB first, then the same byte swap as
    // SwatchColor gives the model's order back.
    unsigned long bgr = (unsigned long)ColorToRGB(color) & 0xFFFFFF;
    return double(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
}

SIZE MeasureText(HFONT font, const AnsiString& text)
{
    // A screen DC with the bar font selected; the old object is selected back and the DC released
    // before returning.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r = {0, 0, 0, 0};
    // An empty text still has a line's height.
    const char* s = text.IsEmpty() ? " " : text.c_str();
    // DT_CALCRECT only measures: it sets the rectangle's right and bottom and draws nothing.
    DrawTextA(dc, s, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // An empty text reports width 0 but the height of the measured blank, so TextHeight gets a
    // line's height.
    SIZE size = {text.IsEmpty() ? 0 : r.right - r.left, r.bottom - r.top};
    return size;
}

void ClearActiveControlOf(TControl* control)
{
    // Takes the focus off whatever the control's form has focused; a null control or one with no
    // parent form does nothing.
    if (TCustomForm* form = control ? GetParentForm(control) : nullptr) form->SetActiveControl(nullptr);
}
}  // namespace

TOptionBarView::TOptionBarView(TComponent* AOwner, TWinControl* Bar, TLabel* CaptionLabel)
    : TComponent(AOwner), bar_(Bar), captionLabel_(CaptionLabel)
{
    // Throws before anything is installed, so a failed construction leaves the services as they
    // were.
    if (!Bar) throw EInvalidOperation("Option bar has no window");
    // Lets Notification learn when the bar or caption label is freed, so the view never uses a
    // freed window.
    bar_->FreeNotification(this);
    if (captionLabel_) captionLabel_->FreeNotification(this);
    Installed = this;
    // The lambdas capture this; the destructor resets the services so none of them is called after
    // the view is gone.
    OptionBarView.build = [this](const OptionBarDescription& d) { Build(d); };
    OptionBarView.show = [this](bool shown) { ShowBar(shown); };
    OptionBarView.clearActiveControl = [this]() { ClearActiveControlOf(bar_); };
    OptionBarView.showValue = [this](int index) { ShowValue(index); };
}

TOptionBarView::~TOptionBarView()
{
    // Another view may have been installed since; only the installed one resets the services.
    if (Installed == this) {
        Installed = nullptr;
        OptionBarView = OptionBarViewServices();
    }
    FreeControls();
}

void TOptionBarView::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Only removals matter: the freed component is nulled wherever it is held, and every method
    // that uses a control skips null ones.
    if (Operation != opRemove) return;
    if (AComponent == bar_) bar_ = nullptr;
    if (AComponent == captionLabel_) captionLabel_ = nullptr;
    for (Built& b : built_)
        if (b.control == AComponent) b.control = nullptr;
    for (Value& v : values_) {
        if (v.control == AComponent) v.control = nullptr;
        if (v.label == AComponent) v.label = nullptr;
    }
}

TControl* TOptionBarView::GetValueControl(int Index) const
{
    // An index outside the value list gives null instead of failing.
    return Index >= 0 && Index < GetValueControlCount() ? values_[size_t(Index)].control : nullptr;
}

TLabel* TOptionBarView::GetValueLabel(int Index) const
{
    return Index >= 0 && Index < GetValueControlCount() ? values_[size_t(Index)].label : nullptr;
}

TControl* TOptionBarView::GetBuilt(int Index) const
{
    return Index >= 0 && Index < GetBuiltCount() ? built_[size_t(Index)].control : nullptr;
}

HFONT TOptionBarView::BarFont() const
{
    // With the bar freed, the stock default GUI font is measured instead.
    return bar_ ? bar_->GetFont()->GetHandle() : HFONT(GetStockObject(DEFAULT_GUI_FONT));
}

int TOptionBarView::TextWidth(const AnsiString& Text) const { return MeasureText(BarFont(), Text).cx; }

int TOptionBarView::TextHeight() const { return MeasureText(BarFont(), "").cy; }

void TOptionBarView::FreeControls()
{
    // Both lists are emptied before any control is deleted, so no list ever holds a pointer to a
    // freed control.
    values_.clear();
    std::vector<Built> old;
    old.swap(built_);
    // Newest first, as an owner frees them.
    for (auto it = old.rbegin(); it != old.rend(); ++it) delete it->control;
}

void TOptionBarView::Add(TControl* Control, int ItemLevel)
{
    // labelOfNext starts false; Build sets it only on a label that precedes its value control.
    built_.push_back(Built{Control, ItemLevel, false});
    Control->SetParent(bar_);
}

void TOptionBarView::AddSpacer(int Width, const OptionItem& Item)
{
    // An empty bevel one button high that only takes room in the row; it carries the item's tag
    // and level so it hides along with its item.
    TBevel* spacer = new TBevel(this);
    spacer->SetShape(bsSpacer);
    spacer->SetBounds(0, 0, Width, ButtonHeight);
    spacer->SetTag(Item.Tag());
    Add(spacer, Item.level);
}

TLabel* TOptionBarView::MakeLabel(const AnsiString& Caption, const AnsiString& Hint, int ItemLevel)
{
    TLabel* label = new TLabel(this);
    label->SetAutoSize(false);
    label->SetCaption(Caption);
    label->SetHint(Hint);
    // The tag carries the item level times 4096; level 2 gives 8192.
    label->SetTag(ItemLevel * 4096);
    SIZE size = MeasureText(BarFont(), Caption);
    // One pixel taller than the measured text.
    label->SetBounds(0, 0, size.cx, size.cy + 1);
    Add(label, ItemLevel);
    return label;
}

TControl* TOptionBarView::MakeValueControl(const OptionItem& Item)
{
    switch (Item.kind) {
    case 'B':
    case 'P': {
        TSpeedButton* button = new TSpeedButton(this);
        if (Item.kind == 'B') {
            button->SetCaption(Item.caption);
            // Caption width plus 14 pixels of margin.
            button->SetBounds(0, 0, TextWidth(Item.caption) + 14, ButtonHeight);
        } else {
            // A toggle of its own group, which can be released.
            button->SetGroupIndex(int(values_.size()) + 1);
            button->SetAllowAllUp(true);
            button->SetBounds(0, 0, ButtonHeight, ButtonHeight);
            try {
                TBitmap glyph;
                // The caption names a bitmap resource of the program; a failed load is caught
                // below and leaves the button without a glyph.
                glyph.LoadFromResourceName(GetModuleHandleA(nullptr), Item.caption);
                button->SetGlyph(&glyph);
            } catch (const Exception&) {
                // A language file naming a glyph the program lacks: a plain button.
            }
        }
        return button;
    }
    case 'C': {
        TCheckBox* box = new TCheckBox(this);
        box->SetCaption(Item.caption);
        // Text width plus 20 pixels for the box itself, and 4 pixels more than a text line in
        // height.
        box->SetBounds(0, 0, TextWidth(Item.caption) + 20, TextHeight() + 4);
        return box;
    }
    case 'F':
    case 'I': {
        TSpinEdit* spin = new TSpinEdit(this);
        TValueType type = Item.kind == 'F' ? vtFloat : vtInt;
        // Decimals are clamped to 0..18: 25 becomes 18, -1 becomes 0.
        int decimals = std::max(0, std::min(18, Item.decimals));
        spin->SetValueType(type);
        spin->SetDecimal(decimals);
        spin->SetMinValue(Item.minimum);
        spin->SetMaxValue(Item.maximum);
        // Wide enough for the longer of the formatted minimum and maximum plus 30 pixels for the
        // arrows; for 1..10000 the width fits "10000".
        int width = std::max(TextWidth(FormatSpinValue(Item.minimum, type, decimals)),
                             TextWidth(FormatSpinValue(Item.maximum, type, decimals))) + 30;
        spin->SetBounds(0, 0, width, spin->GetMinHeight());
        return spin;
    }
    case 'L': {
        TComboBox* combo = new TComboBox(this);
        // A drop-down list only lets listed entries be picked; its value is the selected index.
        combo->SetStyle(csDropDownList);
        int widest = 0;
        for (const AnsiString& entry : Item.entries) {
            combo->GetItems()->Add(entry);
            widest = std::max(widest, TextWidth(entry));
        }
        combo->SetBounds(0, 0, widest + 30, combo->GetHeight());
        return combo;
    }
    case 'O': {
        TShape* swatch = new TShape(this);
        swatch->SetBounds(0, 0, 28, 20);
        return swatch;
    }
    default:
        // An unknown kind gives null, and Build then skips the item: its spacer and label stay but
        // it gets no value slot.
        return nullptr;
    }
}

void TOptionBarView::Build(const OptionBarDescription& Description)
{
    // With the bar freed nothing is built, and the old controls are kept.
    if (!bar_) return;
    FreeControls();
    if (captionLabel_) captionLabel_->SetCaption(Description.caption);
    for (const OptionItem& item : Description.items) {
        if (item.kind == 'S') {
            AddSpacer(SeparatorWidth, item);
            continue;
        }
        // A tool bar packs its controls edge to edge: without a gap the
        // caption, a label and a button's or check box's text read as one word.
        AddSpacer(ItemGap, item);
        // A 'T' item is a text label only and takes no value slot.
        if (item.kind == 'T') {
            MakeLabel(item.caption, item.hint, item.level);
            continue;
        }
        // The model skips what tools cannot address; so does the window.
        if (GetValueControlCount() >= MaxOptionControls) continue;
        // These kinds show their caption on a separate label; buttons and check boxes carry it
        // themselves.
        bool labelled = item.kind == 'F' || item.kind == 'I' || item.kind == 'L' || item.kind == 'O';
        TLabel* label = nullptr;
        if (labelled) {
            label = MakeLabel(item.caption, item.hint, item.level);
            // Place then puts the label LabelGap away from its control instead of edge to edge.
            built_.back().labelOfNext = true;
        }
        TControl* control = MakeValueControl(item);
        if (!control) continue;
        control->SetHint(item.hint);
        control->SetTag(item.Tag());
        Add(control, item.level);
        // A swatch is no windowed control, so the cast gives null and the label focuses nothing.
        if (label) label->SetFocusControl(dynamic_cast<TWinControl*>(control));
        // The control's position in values_ is its option index in the model, which Changed and
        // the handlers use.
        int index = GetValueControlCount();
        values_.push_back(Value{item.kind, control, label, nullptr});
        auto changed = [this, index](TObject*) { Changed(index); };
        if (auto* spin = dynamic_cast<TSpinEdit*>(control)) {
            // A spin edit reports both each edit and leaving it; Changed drops the second when the
            // value already equals the model's.
            spin->OnChange = changed;
            spin->OnExit = changed;
        } else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
            combo->OnChange = changed;
        } else if (auto* box = dynamic_cast<TCheckBox*>(control)) {
            box->OnClick = changed;
        } else if (auto* button = dynamic_cast<TSpeedButton*>(control)) {
            button->OnClick = changed;
        }
    }
    // New controls first show the model's current values, then are laid out.
    Refresh();
    Place();
}

void TOptionBarView::Place()
{
    int height = bar_->GetHeight();
    int x = 2;
    if (captionLabel_ && captionLabel_->GetParent() == bar_)
        x = captionLabel_->GetLeft() + captionLabel_->GetWidth();
    for (size_t i = 0; i < built_.size(); ++i) {
        TControl* c = built_[i].control;
        // Items above the current user Level take no room in the row, and freed controls are
        // skipped.
        if (!c || (built_[i].level > Level)) continue;
        // Centred vertically in the bar, never above its top.
        int top = std::max(0, (height - c->GetHeight()) / 2);
        c->SetBounds(x, top, c->GetWidth(), c->GetHeight());
        // A 40-pixel label at x 10 puts its control at x 53; other controls are followed by no
        // gap, as their spacers give it.
        x += c->GetWidth() + (built_[i].labelOfNext ? LabelGap : 0);
    }
}

void TOptionBarView::ShowBar(bool Shown)
{
    if (!bar_) return;
    for (const Built& b : built_) {
        if (!b.control) continue;
        // Hidden items are disabled too, so they cannot keep the focus.
        bool on = Shown && Level >= b.level;
        b.control->SetVisible(on);
        b.control->SetEnabled(on);
    }
    if (Shown) {
        Refresh();
        Place();
        // At the start of its row, whatever the row held before.
        if (auto* window = dynamic_cast<TCustomToolWindow*>(bar_)) window->SetDockPos(0);
    }
    bar_->SetEnabled(Shown);
    bar_->SetVisible(Shown);
}

double TOptionBarView::ReadControl(const Value& V) const
{
    if (!V.control) return 0;
    switch (V.kind) {
    case 'L':
        // The selected index, -1 when nothing is selected.
        return static_cast<TComboBox*>(V.control)->GetItemIndex();
    case 'F':
    case 'I':
        return double(static_cast<TSpinEdit*>(V.control)->GetValue());
    case 'C':
        return static_cast<TCheckBox*>(V.control)->GetChecked() ? 1 : 0;
    case 'O':
        return SwatchPixel(static_cast<TShape*>(V.control)->GetBrush()->GetColor());
    case 'B':
    case 'P':
        // Both button kinds read 1 while down, 0 while up.
        return static_cast<TSpeedButton*>(V.control)->GetDown() ? 1 : 0;
    default:
        return 0;
    }
}

void TOptionBarView::WriteControl(const Value& V, double Number)
{
    if (!V.control) return;
    switch (V.kind) {
    case 'L':
        static_cast<TComboBox*>(V.control)->SetItemIndex(int(Number));
        break;
    case 'F':
    case 'I':
        static_cast<TSpinEdit*>(V.control)->SetValue(Number);
        break;
    case 'C':
        static_cast<TCheckBox*>(V.control)->SetChecked(Number != 0);
        break;
    case 'O':
        static_cast<TShape*>(V.control)->GetBrush()->SetColor(SwatchColor(Number));
        V.control->Invalidate();
        break;
    case 'P':
        static_cast<TSpeedButton*>(V.control)->SetDown(Number != 0);
        break;
    // A 'B' button shows no state, so it falls here with unknown kinds and is left alone.
    default:
        break;
    }
}

void TOptionBarView::Refresh()
{
    // Change events raised by these writes find writing_ set and are ignored; the flag is cleared
    // before an error is passed on.
    writing_ = true;
    try {
        for (size_t i = 0; i < values_.size(); ++i) WriteControl(values_[i], GetOptionValue(int(i)));
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
}

void TOptionBarView::ShowValue(int Index)
{
    // The control the user is changing already shows the value.
    if (writing_ || Index < 0 || Index >= GetValueControlCount()) return;
    writing_ = true;
    try {
        WriteControl(values_[size_t(Index)], GetOptionValue(Index));
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
}

void TOptionBarView::Changed(int Index)
{
    // Events raised while the model's values are being written in are not user changes.
    if (writing_ || Index >= GetValueControlCount()) return;
    // Copied: the handler may rebuild the bar (a tool switch), freeing this entry.
    Value v = values_[size_t(Index)];
    double number = ReadControl(v);
    // A control that re-shows its text (a spin edit losing the focus) is no change.
    if (v.kind != 'B' && number == GetOptionValue(Index)) return;
    writing_ = true;
    try {
        // While the model stores the value, a ShowValue it triggers for this option is skipped, so
        // the control being edited is not rewritten.
        SetOptionValue(Index, number);
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
    // The handler runs after writing_ is cleared, with the copied control pointer.
    if (v.handler) v.handler(v.control);
}

void TOptionBarView::SetOptionHandler(int Index, TNotifyEvent Handler)
{
    // An index outside the value list is ignored.
    if (Index < 0 || Index >= GetValueControlCount()) return;
    values_[size_t(Index)].handler = std::move(Handler);
}

void TOptionBarView::SetOptionMouseHandler(int Index, TMouseEvent Handler)
{
    // Only colour swatches take a mouse handler; it becomes the swatch's mouse-down event.
    if (Index < 0 || Index >= GetValueControlCount() || values_[size_t(Index)].kind != 'O') return;
    if (TControl* swatch = values_[size_t(Index)].control) swatch->OnMouseDown = std::move(Handler);
}

void SetOptionHandler(int Index, TNotifyEvent Handler)
{
    // Without an installed view the handler is dropped.
    if (Installed) Installed->SetOptionHandler(Index, std::move(Handler));
}

void SetOptionMouseHandler(int Index, TMouseEvent Handler)
{
    if (Installed) Installed->SetOptionMouseHandler(Index, std::move(Handler));
}

int OptionTextWidth(const AnsiString& Text)
{
    if (Installed) return Installed->TextWidth(Text);
    // Without a view, text is measured in the stock default GUI font.
    return MeasureText(HFONT(GetStockObject(DEFAULT_GUI_FONT)), Text).cx;
}
