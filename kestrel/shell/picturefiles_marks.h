// Which bits of a picture's pixels a file holds. A file keeps the colours
// and the flag byte; the marks the program keeps while the user works (the
// selection, the fill mark, the transparent key) stay out of every file, and
// what a file brings in (one written by an older version, or by hand) is
// never taken for a selection or a fill in progress.
#ifndef KESTREL_PICTUREFILES_MARKS_H
#define KESTREL_PICTUREFILES_MARKS_H

#include <vector>

#include "buffer.h"

// After a load: the selection and fill marks go; the key bit stays, since a
// loaded brush is keyed with it.
void ClearLoadedMarks(Buffer& picture);

// For as long as it lives the picture holds only what a file may: the key
// and fill marks are cleared for good, the selected bits are set aside and
// come back at the end, so the user goes on with the selection after the
// save.
class MarksSetAside {
public:
    explicit MarksSetAside(Buffer& picture);
    ~MarksSetAside();
    MarksSetAside(const MarksSetAside&) = delete;
    MarksSetAside& operator=(const MarksSetAside&) = delete;

private:
    Buffer& picture_;
    const unsigned long* pixels_;
    Rect box_;                    // bounds the selected pixels
    std::vector<bool> selected_;  // box_ row by row; empty when nothing is selected
};

#endif
