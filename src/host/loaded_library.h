// Libraries opened with dlopen when first needed rather than at every start (libcups, libzip, FreeXL): their
// functions are looked up by name into pointers of the declared type.
#pragma once

#include <dlfcn.h>

#include <type_traits>

namespace varnel {

// Sets `fn` to the function `name` of `library`; false when the library has no such function.
template <typename Fn> bool BindSymbol(void* library, Fn& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<Fn>>(dlsym(library, name));
    return fn != nullptr;
}

} // namespace varnel
