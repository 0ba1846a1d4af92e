// Loading one filter component (*.ksc): the DLL, its descriptor and its
// process function. Files that are not components are passed over without
// a word, since a component folder may hold anything.
#ifndef KESTREL_COMPONENT_MODULE_H
#define KESTREL_COMPONENT_MODULE_H

#include "component_call.h"
#include "loadedmodule.h"

#include <string>

// Owns the DLL: it is freed when the value goes or is replaced, on every
// way out of the code that loaded it.
struct ComponentModule {
    TLoadedModule module;
    ComponentProcessFn process = nullptr;
    std::string descriptor;
    double version = 0;
};

// False, with nothing left loaded, when the file is no DLL, exports no
// descriptor or no KSCPROCESS, or declares a version that is missing, not a
// number or below 2.
bool LoadComponentModule(const std::string& path, ComponentModule& out);

#endif
