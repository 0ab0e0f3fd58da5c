#pragma once
// A shared library opened at run time by its soname, and the few functions taken from it into a
// typed table of the caller's own. A library once opened stays loaded for the life of the process:
// some (libcurl, the TLS libraries under it) leave exit handlers behind and cannot be unloaded
// safely, and the function tables point into them.

#include <cstdlib>
#include <string>

namespace Quarrystone::Platform {

class SharedLibrary {
public:
    // Opens `soname` with every symbol bound at once; on failure `Loaded()` is false and `Error()`
    // says why, in the loader's words.
    explicit SharedLibrary(const char* soname);

    bool Loaded() const noexcept { return handle_ != nullptr; }
    // Empty while everything asked for was found.
    const std::string& Error() const noexcept { return error_; }

    // Points `function` at the library's function `name`; when there is none it is null, `Error()`
    // names it and false is returned. Nothing is bound from a library that did not open.
    template <class Function>
    bool Bind(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};

// Stand-ins for the functions of a library that did not open, for the programs that call such a
// library's functions by their own names through definitions that forward to it: a call of one
// reports through `Report` (which names the library and why it is missing) and ends the process,
// rather than jumping through a null pointer.
template <auto Report, class Result, class... Arguments>
Result MissingLibraryFunction(Arguments...) {
    Report();
    std::abort();
}

// The stand-in of the type of `function`.
template <auto Report, class Result, class... Arguments>
constexpr auto MissingLibraryFunctionFor(Result (*)(Arguments...)) -> Result (*)(Arguments...) {
    return &MissingLibraryFunction<Report, Result, Arguments...>;
}

}  // namespace Quarrystone::Platform
