#pragma once

#include <string>
#include <utility>

// A shared library opened while the game runs instead of linked, so that a start pays
// only for what it uses, and the functions found in it. It is never closed: what it
// started (threads, global state) may outlive any one caller.
class SharedLibrary {
public:
    // Opens `soname` (such as "libcurl.so.4"); Problem() says when that failed.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Points `function` at the library's `symbol` (also found among the libraries it
    // brings), or notes the symbol as missing and leaves `function` null.
    template <class F>
    void Find(F*& function, const char* symbol) {
        function = reinterpret_cast<F*>(Symbol(symbol));
    }

    // "" when the library opened and had every function looked for; else why not.
    std::string Problem() const;

    // The one `Library` of the process (a class with a private default constructor,
    // `friend class ::SharedLibrary`, and `std::string Open()` returning "" or the reason it
    // cannot be used), opened on the first call from any thread; nullptr when it could not be.
    template <class Library>
    static const Library* Once() {
        return Opened<Library>().first;
    }
    // Why Once<Library>() gives nullptr ("" when it does not).
    template <class Library>
    static const std::string& ProblemOf() {
        return *Opened<Library>().second;
    }

private:
    void* Symbol(const char* symbol);

    template <class Library>
    static std::pair<const Library*, const std::string*> Opened() {
        static Library library;
        static const std::string problem = library.Open();
        return {problem.empty() ? &library : nullptr, &problem};
    }

    std::string soname_;
    void* handle_ = nullptr;
    std::string openError_;
    std::string missing_;
};
