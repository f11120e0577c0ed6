// The page's transport of the HTTP client: the browser's fetch, a HEAD of the given address with
// its query and fragment dropped (the page's own address, so any static host answers it
// same-origin), never from a cache, whose "Date" header is read. The same URL rules as natively:
// https://, or http:// to this machine only.
#include "engine/services/http_client.hpp"

#include <array>
#include <emscripten.h>
#include <string>
#include <variant>

// clang-format off
EM_JS(int, hailstone_fetch_start, (const char* url, int timeoutMs), {
    const table = Module.hailstoneFetches || (Module.hailstoneFetches = new Map());
    const id = (Module.hailstoneNextFetch = (Module.hailstoneNextFetch || 0) + 1);
    const entry = {done: false, status: 0, date: "", failure: ""};
    table.set(id, entry);
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), timeoutMs);
    fetch(UTF8ToString(url), {method: "HEAD", cache: "no-store", redirect: "manual",
                              credentials: "same-origin", signal: controller.signal})
        .then((answer) => {
            entry.status = answer.status;
            entry.date = answer.headers.get("Date") || "";
            if (answer.type === "opaqueredirect") entry.failure = "the server answered with a redirect";
        })
        .catch((error) => { entry.failure = String((error && error.message) || error || "failed"); })
        .finally(() => { clearTimeout(timer); entry.done = true; });
    return id;
});
// An id that is not in the table gives 0, the same as a fetch still under way. The flag is set in
// the fetch's last step, after status, date and failure are written, so a 1 here means those
// values are final.
EM_JS(int, hailstone_fetch_done, (int id), {
    const entry = Module.hailstoneFetches && Module.hailstoneFetches.get(id);
    return entry && entry.done ? 1 : 0;
});
// Looks the entry up without a check, so it may be called only between the start and the forget of
// this id.
EM_JS(int, hailstone_fetch_status, (int id), {
    return Module.hailstoneFetches.get(id).status;
});
// which: 0 the Date header, 1 the failure.
EM_JS(void, hailstone_fetch_text, (int id, int which, char* out, int size), {
    const entry = Module.hailstoneFetches.get(id);
    stringToUTF8(which === 0 ? entry.date : entry.failure, out, size);
});
// The fetch's callbacks hold the entry itself, not its id, so one that ends after this writes to
// an object that can no longer be looked up.
EM_JS(void, hailstone_fetch_forget, (int id), {
    if (Module.hailstoneFetches) Module.hailstoneFetches.delete(id);
});
// clang-format on

namespace hailstone {

namespace {

bool IsLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

// The address to ask for, or why not.
std::variant<std::string, std::string> Check(std::string_view url) {
    using Result = std::variant<std::string, std::string>;
    // Both alternatives are strings, so only the index tells them apart: 0 is the address, 1 the
    // refusal. They have to be built and read by index, as the type alone would be ambiguous.
    const auto refused = [](const char* why) { return Result(std::in_place_index<1>, why); };
    if (url.size() > kMaxUrlLength) {
        return Result(std::in_place_index<1>,
                      "the URL is longer than " + std::to_string(kMaxUrlLength) + " characters");
    }
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) {
        return refused("not an absolute http:// or https:// URL");
    }
    const std::string_view scheme = url.substr(0, colon);
    std::string_view rest = url.substr(colon + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    if (authority.empty()) {
        return refused("not an absolute http:// or https:// URL");
    }
    // Only the authority is searched, so an '@' in the path or query refuses nothing.
    if (authority.find('@') != std::string_view::npos) {
        return refused("a time server URL carries no user name or password");
    }
    std::string_view host = authority;
    // A bracketed IPv6 host has colons of its own, so it is cut after the ']' and keeps its
    // brackets, as IsLoopbackHost compares them. Without a ']' npos + 1 wraps to 0: the host is
    // empty, and plain http is refused.
    if (host.starts_with('[')) {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (scheme != "https" && !(scheme == "http" && IsLoopbackHost(host))) {
        return refused("only https:// is allowed (plain http:// only to this machine)");
    }
    const std::size_t end = url.find_first_of("?#", colon + 3 + authority.size());
    std::string target(url.substr(0, end));
    if (target.size() == colon + 3 + authority.size()) {
        target += '/';
    }
    return Result(std::in_place_index<0>, std::move(target));
}

} // namespace

std::optional<std::string> UrlRefusal(std::string_view url) {
    auto checked = Check(url);
    if (checked.index() == 1) {
        return std::get<1>(checked);
    }
    return std::nullopt;
}

// Owns one entry of the page's fetch table, dropped with it. Ids handed out start at 1, so the
// initial 0 names no entry and forgetting it does nothing.
struct HttpExchange::Transfer {
    int id = 0;
    ~Transfer() { hailstone_fetch_forget(id); }
};

HttpExchange::HttpExchange(std::string failure) {
    answer_.failure = std::move(failure);
}

HttpExchange::HttpExchange(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
// Moving empties the source's pointer, so each table entry is forgotten once. Assigning over an
// exchange under way destroys its Transfer first held, with no thread to join.
HttpExchange::HttpExchange(HttpExchange&&) noexcept = default;
HttpExchange& HttpExchange::operator=(HttpExchange&&) noexcept = default;
HttpExchange::~HttpExchange() = default;

// A page cannot wait for an answer without stopping everything: every exchange is polled.
bool HttpExchange::PollTransfer() {
    // Either the exchange failed before it began or its end was already collected; answer_ holds
    // the outcome in both cases.
    if (transfer_ == nullptr) {
        return true;
    }
    const int id = transfer_->id;
    if (hailstone_fetch_done(id) == 0) {
        return false;
    }
    // Texts are cut to fit, at most 511 bytes and the terminating null. The buffer serves twice,
    // so the failure is copied out before the date overwrites it.
    std::array<char, 512> text{};
    hailstone_fetch_text(id, 1, text.data(), static_cast<int>(text.size()));
    const std::string failure(text.data());
    const long status = hailstone_fetch_status(id);
    answer_.status = status;
    hailstone_fetch_text(id, 0, text.data(), static_cast<int>(text.size()));
    if (text[0] != '\0') {
        answer_.date = std::string(text.data());
    }
    // The failure goes before the status: a redirect arrives here as status 0 with its own
    // message, which the status text would hide.
    if (!failure.empty()) {
        answer_.failure = failure;
    } else {
        answer_.ok = status >= 200 && status <= 399;
        if (!answer_.ok) {
            answer_.failure = "the server answered with status " + std::to_string(status);
        }
    }
    // Forgets the table entry, so it must follow the last read of it; the null pointer is also
    // what makes Finished() true.
    transfer_.reset();
    return true;
}

HttpExchange HttpClient::Start(std::string_view url) const {
    if (mode == HttpMode::Off) {
        return HttpExchange("the network is off for this run");
    }
    auto checked = Check(url);
    if (checked.index() == 1) {
        return HttpExchange("refused " + std::string(url) + ": " + std::get<1>(checked));
    }
    auto transfer = std::make_unique<HttpExchange::Transfer>();
    // The address is copied into a JavaScript string during this call, so `checked` need not
    // outlive it.
    transfer->id = hailstone_fetch_start(std::get<0>(checked).c_str(),
                                         static_cast<int>(limits.totalTimeout.count()));
    return HttpExchange(std::move(transfer));
}

// The browser's fetch needs no opening.
void HttpClient::PrepareInBackground() {}

} // namespace hailstone
