// The HTTP client: one GET at a time per exchange, run without holding up the frame loop, that
// keeps the status and the "Date" header of the answer and nothing of its body.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hailstone {

// What the scene's client does with the exchanges asked of it.
enum class HttpMode {
    Off,           // no request leaves the machine: every exchange fails at once
    Background,    // each Poll does what is ready and returns (a window's frame loop)
    WaitForAnswer, // Poll waits until the exchange has finished (headless runs, so the same
                   // server answers give the same run)
};

// The bounds every exchange keeps.
struct HttpLimits {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
    // The body is counted and dropped; past this many bytes the exchange stops reading. What
    // the headers said still counts.
    std::size_t bodyBytesRead = 64 * 1024;
};

// How an exchange ended.
struct HttpAnswer {
    // A status of 2xx or 3xx arrived (redirects are not followed; a 3xx answer counts as it is).
    bool ok = false;
    long status = 0; // 0 when no status line arrived
    // The value of the answer's "Date" header with the blanks around it removed, when it had one.
    std::optional<std::string> date;
    // Why the exchange did not succeed, for the log; empty when ok.
    std::string failure;
};

// Why `url` may not be asked for, or empty when it may: it must be an absolute https:// URL, or
// an http:// one whose host is a loopback address (localhost, 127.x.x.x, [::1]), and carry no
// user name or password. At most kMaxUrlLength characters.
std::optional<std::string> UrlRefusal(std::string_view url);
inline constexpr std::size_t kMaxUrlLength = 2048;

// One GET exchange, run from set-up to clean-up (name lookup, connection, TLS, the answer) on a
// thread of its own, so none of it costs the thread that polls it. Move-only; destroying it ends
// the exchange at once, without waiting for the server or for a name lookup in progress.
class HttpExchange {
public:
    // An exchange that has already failed with `failure`.
    explicit HttpExchange(std::string failure = "no request was made");
    HttpExchange(HttpExchange&&) noexcept;
    HttpExchange& operator=(HttpExchange&&) noexcept;
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;
    ~HttpExchange();

    // Advances the exchange (waiting for its end when it was made in HttpMode::WaitForAnswer);
    // true once it has finished, successfully or not. Call it once a frame.
    bool Poll();
    bool Finished() const { return transfer_ == nullptr && replayedPolls_ == 0; }
    // How it ended; meaningful once Finished().
    const HttpAnswer& Answer() const { return answer_; }

private:
    friend class HttpClient;
    struct Transfer;

    HttpExchange(std::unique_ptr<Transfer> transfer);
    bool PollTransfer();

    std::unique_ptr<Transfer> transfer_;
    HttpAnswer answer_;
    // A replayed exchange finishes at the Poll call its recording finished at.
    int replayedPolls_ = 0;
    int polls_ = 0;
    bool concluded_ = false;
    std::function<void(int, const HttpAnswer&)> onAnswer_;
};

// How one exchange of a recorded session ended, and after how many Poll calls.
struct RecordedAnswer {
    int polls = 1;
    HttpAnswer answer;

    bool operator==(const RecordedAnswer& other) const {
        return polls == other.polls && answer.ok == other.answer.ok &&
               answer.status == other.answer.status && answer.date == other.answer.date &&
               answer.failure == other.answer.failure;
    }
};

// Main thread only: exchanges are advanced by their Poll calls.
class HttpClient {
public:
    // Opens the HTTP library on a thread of its own, so that the first exchange (or URL check)
    // finds it ready instead of opening it where it is asked for; for a game whose frame loop
    // should never wait for it. Any thread.
    static void PrepareInBackground();

    HttpMode mode = HttpMode::Off;
    HttpLimits limits;

    // Starts a GET of `url`'s root page ("/"; any path, query or fragment in `url` is dropped).
    // A refused URL (see UrlRefusal) or HttpMode::Off gives an exchange that has already failed.
    // While replaying, the next recorded answer instead, whatever the URL and mode.
    HttpExchange GetRoot(std::string_view url) const;

    // Recording a session: called with every exchange's answer once it has finished, with the
    // number of Poll calls it took, so a replay can give the same answer at the same moment.
    std::function<void(const RecordedAnswer&)> onAnswer;
    // Replaying one: the answers of the session in the order its exchanges began. No server is
    // asked; an exchange beyond the last recorded one fails at once.
    void Replay(std::deque<RecordedAnswer> answers);

private:
    HttpExchange Start(std::string_view url) const;

    bool replaying_ = false;
    mutable std::deque<RecordedAnswer> replayed_;
};

} // namespace hailstone
