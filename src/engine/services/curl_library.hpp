// libcurl, opened the first time something is asked of the network. Linked into the program it
// would load some forty libraries (TLS, Kerberos, LDAP, compression) and resolve their symbols at
// every start, before the first frame; most starts need none of it until the game is running.
#pragma once

#include <curl/curl.h>
#include <string>

namespace hailstone {

// The libcurl functions the HTTP client uses, with their own signatures.
struct CurlLibrary {
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_free) free;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_strerror) multi_strerror;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_set) url_set;
};

// The library, opened and globally initialised once (safe from any thread); null when it cannot
// be opened, and then `CurlMissingReason` says why.
const CurlLibrary* Curl();
std::string CurlMissingReason();

} // namespace hailstone
