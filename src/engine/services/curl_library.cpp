/*
 * Loads libcurl at run time and hands out a table of its functions, so the program can start
 * without the library. The first call to Curl or CurlMissingReason opens it, looks up each
 * function and runs curl's global initialisation. Later calls reuse that result, whether it
 * succeeded or not.
 */
#include "engine/services/curl_library.hpp"

#include <dlfcn.h>
#include <mutex>

namespace hailstone {

namespace {

// The run-time name of the library that libcurl4-openssl-dev builds against.
constexpr const char* kLibraryFile = "libcurl.so.4";

// The table may be partly filled when ok is false, so callers reach it only through Curl, which
// checks ok.
struct Opened {
    CurlLibrary functions{};
    bool ok = false;
    std::string problem;
};

// Stores the symbol in a pointer of the type the caller's variable has; on failure `into` is left
// unchanged and `problem` names the symbol.
template <class Function>
bool Find(void* library, const char* name, Function& into, std::string& problem) {
    void* found = dlsym(library, name);
    if (found == nullptr) {
        problem = std::string(kLibraryFile) + " has no " + name;
        return false;
    }
    into = reinterpret_cast<Function>(found);
    return true;
}

Opened Open() {
    Opened opened;
    // Never closed: curl's global state lives as long as the program.
    void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // dlerror may return null, which must not be appended to a string.
        const char* error = dlerror();
        opened.problem = std::string("cannot open ") + kLibraryFile + " (" +
                         (error != nullptr ? error : "unknown error") +
                         "); install the Debian package libcurl4";
        return opened;
    }
    CurlLibrary& f = opened.functions;
    std::string& p = opened.problem;
    // decltype uses only the declared type, so this creates no link-time need for curl. The
    // pointer stays local because initialisation runs once.
    decltype(&curl_global_init) globalInit = nullptr;
    // The chain stops at the first missing function, so the problem text names that one.
    const bool all = Find(library, "curl_global_init", globalInit, p) &&
                     Find(library, "curl_easy_cleanup", f.easy_cleanup, p) &&
                     Find(library, "curl_easy_getinfo", f.easy_getinfo, p) &&
                     Find(library, "curl_easy_init", f.easy_init, p) &&
                     Find(library, "curl_easy_setopt", f.easy_setopt, p) &&
                     Find(library, "curl_easy_strerror", f.easy_strerror, p) &&
                     Find(library, "curl_free", f.free, p) &&
                     Find(library, "curl_multi_add_handle", f.multi_add_handle, p) &&
                     Find(library, "curl_multi_cleanup", f.multi_cleanup, p) &&
                     Find(library, "curl_multi_info_read", f.multi_info_read, p) &&
                     Find(library, "curl_multi_init", f.multi_init, p) &&
                     Find(library, "curl_multi_perform", f.multi_perform, p) &&
                     Find(library, "curl_multi_poll", f.multi_poll, p) &&
                     Find(library, "curl_multi_remove_handle", f.multi_remove_handle, p) &&
                     Find(library, "curl_multi_strerror", f.multi_strerror, p) &&
                     Find(library, "curl_multi_wakeup", f.multi_wakeup, p) &&
                     Find(library, "curl_url", f.url, p) &&
                     Find(library, "curl_url_cleanup", f.url_cleanup, p) &&
                     Find(library, "curl_url_get", f.url_get, p) &&
                     Find(library, "curl_url_set", f.url_set, p);
    if (!all) {
        return opened;
    }
    // Runs only after every lookup succeeded, so easy_strerror can be called for the message.
    if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        opened.problem = std::string("libcurl could not start: ") + f.easy_strerror(code);
        return opened;
    }
    opened.ok = true;
    return opened;
}

const Opened& Library() {
    static std::once_flag once;
    // Never destroyed: a thread that opens the library in the background may still be at it when
    // the program ends.
    static Opened* opened = new Opened;
    // Threads that arrive during the first open wait here until it is done, then read a result
    // that no longer changes.
    std::call_once(once, [] { *opened = Open(); });
    return *opened;
}

} // namespace

// The pointer stays valid for the rest of the program, since the table is never freed; null means
// curl cannot be used.
const CurlLibrary* Curl() {
    const Opened& opened = Library();
    return opened.ok ? &opened.functions : nullptr;
}

// Opens the library too if nothing has yet, so it may be called before Curl.
std::string CurlMissingReason() {
    return Library().problem;
}

} // namespace hailstone
