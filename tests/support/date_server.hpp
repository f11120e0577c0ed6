// Web servers on this machine for the time exchange: one that answers with the status, "Date"
// header and body size a test sets, and one that takes connections and never answers.
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace hailstone::testing_support {

// `unixSeconds` in the preferred HTTP date form, "Sun, 06 Nov 1994 08:49:37 GMT".
inline std::string HttpDateText(int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

class DateServer {
public:
    struct Reply {
        int status = 200;
        std::optional<std::string> date; // the "Date" header's value; none when empty
        std::size_t bodyBytes = 2;
    };

    DateServer() {
        server_.Get("/", [this](const httplib::Request&, httplib::Response& response) {
            const Reply reply = CurrentReply();
            requests_.fetch_add(1);
            response.status = reply.status;
            if (reply.date) {
                response.set_header("Date", *reply.date);
            }
            response.set_content(std::string(reply.bodyBytes, 'x'), "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that has not begun its loop would not stop it.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    DateServer(const DateServer&) = delete;
    DateServer& operator=(const DateServer&) = delete;
    ~DateServer() {
        server_.stop();
        thread_.join();
    }

    // Answers with a "Date" header of `unixSeconds` from now on.
    void AnswerWithTime(int64_t unixSeconds) {
        Reply reply;
        reply.date = HttpDateText(unixSeconds);
        SetReply(reply);
    }
    void SetReply(Reply reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Requests() const { return requests_.load(); }

private:
    Reply CurrentReply() {
        std::lock_guard lock(mutex_);
        return reply_;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    Reply reply_;
    std::atomic<int> requests_{0};
};

// Listens on a port of this machine and never accepts: the system completes the connection and
// takes the request, and no answer ever comes.
class SilentServer {
public:
    SilentServer() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_, 8) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "cannot listen on a loopback port";
        }
        port_ = ntohs(address.sin_port);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    ~SilentServer() {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace hailstone::testing_support
