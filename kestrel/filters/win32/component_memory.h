// Reading what a component's request points at (UM_COMPSETPARAM's double
// and caption text). The pointer comes from outside code and may point at
// nothing: it is read under the fault guard, so a bad one refuses the
// request instead of faulting inside the main window's handler, where the
// fault would be taken for the component's and unwind the window procedure.
#ifndef KESTREL_COMPONENT_MEMORY_H
#define KESTREL_COMPONENT_MEMORY_H

#include "ansistring.h"

// False when address is null or not readable.
bool ReadComponentDouble(long address, double& out);

// The NUL-terminated text at address, cut at ComponentTextLimit characters;
// false when address is null or the text is not readable.
const int ComponentTextLimit = 1023;
bool ReadComponentText(long address, AnsiString& out);

#endif
