// The curl transport of the HTTP client: URL checks and exchanges through libcurl, opened when
// first used.
#include "engine/services/curl_library.hpp"
#include "engine/services/http_client.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <variant>

namespace hailstone {

namespace {

bool IsLoopbackHost(std::string host) {
    if (host == "localhost") {
        return true;
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// A parsed URL, freed with its owner.
class UrlParts {
public:
    explicit UrlParts(const CurlLibrary& curl) : curl_(curl), handle_(curl.url()) {}
    UrlParts(const UrlParts&) = delete;
    UrlParts& operator=(const UrlParts&) = delete;
    ~UrlParts() { curl_.url_cleanup(handle_); }

    bool Set(CURLUPart part, const char* value) {
        return handle_ != nullptr && curl_.url_set(handle_, part, value, 0) == CURLUE_OK;
    }
    // The part, or empty when it is absent.
    std::optional<std::string> Get(CURLUPart part) const {
        char* value = nullptr;
        if (handle_ == nullptr || curl_.url_get(handle_, part, &value, 0) != CURLUE_OK) {
            return std::nullopt;
        }
        std::string copy(value);
        curl_.free(value);
        return copy;
    }

private:
    const CurlLibrary& curl_;
    CURLU* handle_;
};

struct CheckedUrl {
    std::string root; // the URL with the path "/" and no query or fragment
    bool loopback = false;
};

// The URL to ask for, or why not.
std::variant<CheckedUrl, std::string> Check(std::string_view url) {
    if (url.size() > kMaxUrlLength) {
        return std::string("the URL is longer than ") + std::to_string(kMaxUrlLength) +
               " characters";
    }
    const CurlLibrary* curl = Curl();
    if (curl == nullptr) {
        return CurlMissingReason();
    }
    UrlParts parts(*curl);
    if (!parts.Set(CURLUPART_URL, std::string(url).c_str())) {
        return std::string("not an absolute http:// or https:// URL");
    }
    const std::string scheme = parts.Get(CURLUPART_SCHEME).value_or("");
    const std::string host = parts.Get(CURLUPART_HOST).value_or("");
    if (parts.Get(CURLUPART_USER) || parts.Get(CURLUPART_PASSWORD)) {
        return std::string("a time server URL carries no user name or password");
    }
    const bool loopback = IsLoopbackHost(host);
    if (scheme != "https" && !(scheme == "http" && loopback)) {
        return std::string("only https:// is allowed (plain http:// only to this machine)");
    }
    if (!parts.Set(CURLUPART_PATH, "/") || !parts.Set(CURLUPART_QUERY, nullptr) ||
        !parts.Set(CURLUPART_FRAGMENT, nullptr)) {
        return std::string("not an absolute http:// or https:// URL");
    }
    return CheckedUrl{parts.Get(CURLUPART_URL).value_or(""), loopback};
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> UrlRefusal(std::string_view url) {
    auto checked = Check(url);
    if (auto* refusal = std::get_if<std::string>(&checked)) {
        return *refusal;
    }
    return std::nullopt;
}

struct HttpExchange::Transfer {
    const CurlLibrary& curl;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    bool added = false;
    bool waitForAnswer = false;
    std::size_t bodyLimit = 0;
    std::size_t bodyBytes = 0;
    bool bodyCut = false; // stopped by us at the body limit, not by a fault
    std::optional<std::string> date;
    char error[CURL_ERROR_SIZE] = {};

    explicit Transfer(const CurlLibrary& library)
        : curl(library), multi(library.multi_init()), easy(library.easy_init()) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (added) {
            curl.multi_remove_handle(multi, easy);
        }
        curl.easy_cleanup(easy);
        curl.multi_cleanup(multi);
    }

    // Header lines of every answer arrive here, also those of an interim 1xx answer: a status
    // line starts the headers of a new answer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            transfer.date.reset();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            if (NamesEqual(line.substr(0, colon), "date") && !transfer.date) {
                transfer.date = std::string(Trimmed(line.substr(colon + 1)));
            }
        }
        return size * count;
    }

    static size_t OnBody(char* /*data*/, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        transfer.bodyBytes += size * count;
        if (transfer.bodyBytes > transfer.bodyLimit) {
            transfer.bodyCut = true;
            return 0; // ends the exchange
        }
        return size * count;
    }
};

HttpExchange::HttpExchange(std::string failure) {
    answer_.failure = std::move(failure);
}

HttpExchange::HttpExchange(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
HttpExchange::HttpExchange(HttpExchange&&) noexcept = default;
HttpExchange& HttpExchange::operator=(HttpExchange&&) noexcept = default;
HttpExchange::~HttpExchange() = default;

bool HttpExchange::PollTransfer() {
    while (transfer_ != nullptr) {
        int running = 0;
        const CurlLibrary& curl = transfer_->curl;
        if (const CURLMcode code = curl.multi_perform(transfer_->multi, &running);
            code != CURLM_OK) {
            answer_.failure = curl.multi_strerror(code);
            transfer_.reset();
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl.multi_info_read(transfer_->multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                Conclude(message->data.result);
                return true;
            }
        }
        if (!transfer_->waitForAnswer) {
            return false;
        }
        // curl's own timeouts bound this wait.
        curl.multi_poll(transfer_->multi, nullptr, 0, 100, nullptr);
    }
    return true;
}

void HttpExchange::Conclude(int resultCode) {
    const auto result = static_cast<CURLcode>(resultCode);
    const CurlLibrary& curl = transfer_->curl;
    long status = 0;
    curl.easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &status);
    answer_.status = status;
    answer_.date = transfer_->date;
    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && transfer_->bodyCut)) {
        answer_.ok = status >= 200 && status <= 399;
        if (!answer_.ok) {
            answer_.failure = "the server answered with status " + std::to_string(status);
        }
    } else {
        answer_.failure =
            transfer_->error[0] != '\0' ? transfer_->error : curl.easy_strerror(result);
    }
    transfer_.reset();
}

HttpExchange HttpClient::Start(std::string_view url) const {
    if (mode == HttpMode::Off) {
        return HttpExchange("the network is off for this run");
    }
    const CurlLibrary* curl = Curl();
    if (curl == nullptr) {
        return HttpExchange("no HTTP client: " + CurlMissingReason());
    }
    auto checked = Check(url);
    if (auto* refusal = std::get_if<std::string>(&checked)) {
        return HttpExchange("refused " + std::string(url) + ": " + *refusal);
    }
    const CheckedUrl& target = std::get<CheckedUrl>(checked);

    auto transfer = std::make_unique<HttpExchange::Transfer>(*curl);
    if (transfer->multi == nullptr || transfer->easy == nullptr) {
        return HttpExchange("the HTTP client could not be set up");
    }
    transfer->waitForAnswer = mode == HttpMode::WaitForAnswer;
    transfer->bodyLimit = limits.bodyBytesRead;
    CURL* easy = transfer->easy;
    curl->easy_setopt(easy, CURLOPT_URL, target.root.c_str());
    curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                      static_cast<long>(limits.connectTimeout.count()));
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_USERAGENT, "hailstone");
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpExchange::Transfer::OnHeader);
    curl->easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpExchange::Transfer::OnBody);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (target.loopback) {
        curl->easy_setopt(easy, CURLOPT_NOPROXY, "*"); // a proxy could not reach this machine
    }
    if (curl->multi_add_handle(transfer->multi, easy) != CURLM_OK) {
        return HttpExchange("the HTTP client could not start the request");
    }
    transfer->added = true;
    return HttpExchange(std::move(transfer));
}

} // namespace hailstone
