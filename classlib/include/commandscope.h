// What must hold while any command the user gives runs: a menu item (clicked,
// by its short-cut or accelerator, or by WM_COMMAND) or a control's click.
// The program installs it once; the class library brackets every such
// handler with TCommandScope, so that no single handler can forget it.
// Commands nest (a dialog's OK inside a menu command): the program's calls
// must allow that.
#ifndef CLASSLIB_COMMANDSCOPE_H
#define CLASSLIB_COMMANDSCOPE_H

struct TCommandBracket {
    void (*enter)() = nullptr;
    void (*leave)() = nullptr;
};

// An empty bracket takes the program's out again.
void SetCommandBracket(const TCommandBracket& bracket);

class TCommandScope {
public:
    TCommandScope();
    ~TCommandScope();
    TCommandScope(const TCommandScope&) = delete;
    TCommandScope& operator=(const TCommandScope&) = delete;

private:
    // The bracket's end as it was when the command began: a command that
    // takes the bracket out (the program ending) still ends what it began.
    void (*leave_)() = nullptr;
};

#endif
