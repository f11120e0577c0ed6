// The curl transport of the HTTP client: URL checks, and each exchange on a thread of its own
// through libcurl, opened when first used.
#include "engine/services/curl_library.hpp"
#include "engine/services/http_client.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <system_error>
#include <thread>
#include <utility>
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

namespace {

// What one exchange's thread receives from curl as the answer comes in.
struct Receiving {
    std::size_t bodyLimit = 0;
    std::size_t bodyBytes = 0;
    bool bodyCut = false; // stopped by us at the body limit, not by a fault
    std::optional<std::string> date;
    char error[CURL_ERROR_SIZE] = {};

    // Header lines of every answer arrive here, also those of an interim 1xx answer: a status
    // line starts the headers of a new answer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto& receiving = *static_cast<Receiving*>(self);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            receiving.date.reset();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            if (NamesEqual(line.substr(0, colon), "date") && !receiving.date) {
                receiving.date = std::string(Trimmed(line.substr(colon + 1)));
            }
        }
        return size * count;
    }

    static size_t OnBody(char* /*data*/, size_t size, size_t count, void* self) {
        auto& receiving = *static_cast<Receiving*>(self);
        receiving.bodyBytes += size * count;
        if (receiving.bodyBytes > receiving.bodyLimit) {
            receiving.bodyCut = true;
            return 0; // ends the exchange
        }
        return size * count;
    }
};

// curl's two handles of one exchange, freed together. A name lookup still under way is left to
// finish on its own (quick exit): freeing never waits for it.
class CurlHandles {
public:
    explicit CurlHandles(const CurlLibrary& curl)
        : curl_(curl), multi_(curl.multi_init()), easy_(curl.easy_init()) {}
    CurlHandles(const CurlHandles&) = delete;
    CurlHandles& operator=(const CurlHandles&) = delete;
    ~CurlHandles() {
        if (added_) {
            curl_.multi_remove_handle(multi_, easy_);
        }
        curl_.easy_cleanup(easy_);
        curl_.multi_cleanup(multi_);
    }

    bool Ok() const { return multi_ != nullptr && easy_ != nullptr; }
    bool Add() { return added_ = curl_.multi_add_handle(multi_, easy_) == CURLM_OK; }
    CURLM* Multi() const { return multi_; }
    CURL* Easy() const { return easy_; }

private:
    const CurlLibrary& curl_;
    CURLM* multi_;
    CURL* easy_;
    bool added_ = false;
};

void SetOptions(const CurlLibrary& curl, CURL* easy, const CheckedUrl& target,
                const HttpLimits& limits, Receiving& receiving) {
    curl.easy_setopt(easy, CURLOPT_URL, target.root.c_str());
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "hailstone");
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, receiving.error);
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Receiving::OnHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, &receiving);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receiving::OnBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &receiving);
    if (target.loopback) {
        curl.easy_setopt(easy, CURLOPT_NOPROXY, "*"); // a proxy could not reach this machine
    }
}

HttpAnswer Failed(std::string failure) {
    HttpAnswer answer;
    answer.failure = std::move(failure);
    return answer;
}

HttpAnswer Concluded(const CurlLibrary& curl, CURL* easy, CURLcode result,
                     const Receiving& receiving) {
    HttpAnswer answer;
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    answer.status = status;
    answer.date = receiving.date;
    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && receiving.bodyCut)) {
        answer.ok = status >= 200 && status <= 399;
        if (!answer.ok) {
            answer.failure = "the server answered with status " + std::to_string(status);
        }
    } else {
        answer.failure = receiving.error[0] != '\0' ? receiving.error : curl.easy_strerror(result);
    }
    return answer;
}

} // namespace

// An exchange runs on a thread of its own from set-up to clean-up: the name lookup, the
// connection, the TLS handshake and the answer never cost the frame loop a moment. The exchange
// and its thread meet here.
struct HttpExchange::Transfer {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false; // `answer` holds how it ended
    HttpAnswer answer;
    bool abandoned = false; // the exchange was dropped: stop at once
    CURLM* multi = nullptr; // while curl waits on the thread, for waking it
    const CurlLibrary* curl = nullptr;
    bool waitForAnswer = false;
    std::thread thread;

    // The thread's work: the whole exchange with `target`, then the answer handed over.
    void Run(const CheckedUrl& target, const HttpLimits& limits) {
        HttpAnswer ended = Exchange(target, limits);
        const std::lock_guard lock(mutex);
        answer = std::move(ended);
        finished = true;
        changed.notify_all();
    }

    HttpAnswer Exchange(const CheckedUrl& target, const HttpLimits& limits) {
        CurlHandles handles(*curl);
        if (!handles.Ok()) {
            return Failed("the HTTP client could not be set up");
        }
        Receiving receiving;
        receiving.bodyLimit = limits.bodyBytesRead;
        SetOptions(*curl, handles.Easy(), target, limits, receiving);
        if (!handles.Add()) {
            return Failed("the HTTP client could not start the request");
        }
        {
            const std::lock_guard lock(mutex);
            multi = handles.Multi();
        }
        HttpAnswer performed = Perform(handles, receiving);
        const std::lock_guard lock(mutex);
        multi = nullptr;
        return performed;
    }

    HttpAnswer Perform(const CurlHandles& handles, const Receiving& receiving) {
        while (true) {
            int running = 0;
            if (const CURLMcode code = curl->multi_perform(handles.Multi(), &running);
                code != CURLM_OK) {
                return Failed(curl->multi_strerror(code));
            }
            int queued = 0;
            while (CURLMsg* message = curl->multi_info_read(handles.Multi(), &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    return Concluded(*curl, handles.Easy(), message->data.result, receiving);
                }
            }
            {
                const std::lock_guard lock(mutex);
                if (abandoned) {
                    return Failed("the exchange was dropped");
                }
            }
            // curl's own timeouts bound the exchange; a drop wakes the wait at once.
            curl->multi_poll(handles.Multi(), nullptr, 0, 1000, nullptr);
        }
    }

    // Asks the thread to stop and waits for it, which takes no longer than its next step: curl
    // never blocks it, and clean-up leaves a name lookup under way to end by itself.
    void Abandon() {
        {
            const std::lock_guard lock(mutex);
            abandoned = true;
            if (multi != nullptr) {
                curl->multi_wakeup(multi);
            }
        }
        if (thread.joinable()) {
            thread.join();
        }
    }
};

HttpExchange::HttpExchange(std::string failure) {
    answer_.failure = std::move(failure);
}

HttpExchange::HttpExchange(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
HttpExchange::HttpExchange(HttpExchange&&) noexcept = default;
HttpExchange& HttpExchange::operator=(HttpExchange&& other) noexcept {
    if (this != &other) {
        if (transfer_ != nullptr) {
            transfer_->Abandon();
        }
        transfer_ = std::move(other.transfer_);
        answer_ = std::move(other.answer_);
        replayedPolls_ = other.replayedPolls_;
        polls_ = other.polls_;
        concluded_ = other.concluded_;
        onAnswer_ = std::move(other.onAnswer_);
    }
    return *this;
}
HttpExchange::~HttpExchange() {
    if (transfer_ != nullptr) {
        transfer_->Abandon();
    }
}

bool HttpExchange::PollTransfer() {
    if (transfer_ == nullptr) {
        return true;
    }
    {
        std::unique_lock lock(transfer_->mutex);
        if (transfer_->waitForAnswer) {
            transfer_->changed.wait(lock, [this] { return transfer_->finished; });
        }
        if (!transfer_->finished) {
            return false;
        }
        answer_ = std::move(transfer_->answer);
    }
    transfer_->thread.join();
    transfer_.reset();
    return true;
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

    auto transfer = std::make_unique<HttpExchange::Transfer>();
    transfer->curl = curl;
    transfer->waitForAnswer = mode == HttpMode::WaitForAnswer;
    HttpExchange::Transfer& running = *transfer;
    try {
        running.thread = std::thread([&running, target = std::get<CheckedUrl>(checked),
                                      limits = limits] { running.Run(target, limits); });
    } catch (const std::system_error& error) {
        return HttpExchange(std::string("no thread for the request: ") + error.what());
    }
    return HttpExchange(std::move(transfer));
}

void HttpClient::PrepareInBackground() {
    try {
        std::thread([] { Curl(); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the library opens where it is first asked for.
    }
}

} // namespace hailstone
