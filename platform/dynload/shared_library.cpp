#include "platform/dynload/shared_library.h"

#include <dlfcn.h>

namespace Quarrystone::Platform {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    // Local: the library's symbols resolve nothing else in the process, only through the table.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : soname_ + ": cannot be opened";
    }
}

void* SharedLibrary::Symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* symbol = dlsym(handle_, name);
    if (!symbol) {
        if (!error_.empty()) error_ += "; ";
        error_ += soname_ + " has no " + name;
    }
    return symbol;
}

}  // namespace Quarrystone::Platform
