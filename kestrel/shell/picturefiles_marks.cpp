#include "picturefiles_marks.h"

#include "cut_selection.h"
#include "paintkit.h"
#include "seedfill.h"
#include "selection_trace.h"

void ClearLoadedMarks(Buffer& picture) { picture.Bool(1, ~(SelectedBit | FillMark)); }

MarksSetAside::MarksSetAside(Buffer& picture)
    : picture_(picture), pixels_(picture.pixels), box_(ShrinkToSelected(picture, picture.GetRect()))
{
    // Taken before a bit changes: a picture whose selection cannot be set
    // aside is not saved, and loses nothing.
    if (!RectIsEmpty(box_)) {
        selected_.reserve(size_t(box_.right - box_.left + 1) * size_t(box_.bottom - box_.top + 1));
        for (int y = box_.top; y <= box_.bottom; ++y)
            for (int x = box_.left; x <= box_.right; ++x) selected_.push_back((*picture.At(x, y) & SelectedBit) != 0);
    }
    picture.Bool(1, ~(SelectedBit | FillMark | KeyPixel));
}

MarksSetAside::~MarksSetAside()
{
    // Only into the pixels they were taken from.
    if (selected_.empty() || picture_.pixels != pixels_) return;
    size_t i = 0;
    for (int y = box_.top; y <= box_.bottom; ++y)
        for (int x = box_.left; x <= box_.right; ++x)
            if (selected_[i++]) *picture_.At(x, y) |= SelectedBit;
}
