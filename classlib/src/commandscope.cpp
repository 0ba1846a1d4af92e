#include "commandscope.h"

static TCommandBracket Bracket;

void SetCommandBracket(const TCommandBracket& bracket) { Bracket = bracket; }

TCommandScope::TCommandScope()
{
    if (!Bracket.enter || !Bracket.leave) return;
    Bracket.enter();
    leave_ = Bracket.leave;
}

TCommandScope::~TCommandScope()
{
    if (!leave_) return;
    // Runs while the command's own error unwinds too, which must reach its
    // handler rather than end the program.
    try {
        leave_();
    } catch (...) {
    }
}
