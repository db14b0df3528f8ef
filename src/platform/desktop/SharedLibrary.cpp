/*
 * Opens a shared object at run time and looks up symbols in it. Failures are gathered instead of
 * thrown, so a caller can ask for all its symbols first and then call Problem once; an empty
 * string means nothing failed.
 */
#include "platform/system/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        openError_ = why != nullptr ? why : "unknown error";
    }
}

void* SharedLibrary::Symbol(const char* symbol) {
    void* found = handle_ != nullptr ? dlsym(handle_, symbol) : nullptr;
    if (found == nullptr && handle_ != nullptr) {
        // Failed lookups of a and b leave "a, b".
        missing_ += missing_.empty() ? symbol : std::string(", ") + symbol;
    }
    return found;
}

std::string SharedLibrary::Problem() const {
    if (handle_ == nullptr) {
        return "cannot open " + soname_ + ": " + openError_;
    }
    if (!missing_.empty()) {
        return soname_ + " lacks " + missing_;
    }
    return "";
}
