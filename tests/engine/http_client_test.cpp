#include "engine/services/http_client.hpp"
#include "engine/services/http_date.hpp"
#include "support/date_server.hpp"

#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

// Every connect(2) of this test program passes here on its way to the C library (the program's
// own definition comes first for every library, libcurl too), noting the thread that made it.
std::mutex connectsMutex;
std::vector<std::thread::id> connectingThreads;

} // namespace

extern "C" int connect(int socket, const sockaddr* address, socklen_t length) {
    using Connect = int (*)(int, const sockaddr*, socklen_t);
    static const auto next = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
    {
        const std::lock_guard lock(connectsMutex);
        connectingThreads.push_back(std::this_thread::get_id());
    }
    return next(socket, address, length);
}

namespace hailstone {
namespace {

using testing_support::DateServer;
using testing_support::SilentServer;

HttpClient Client(HttpMode mode) {
    HttpClient client;
    client.mode = mode;
    return client;
}

HttpAnswer Exchange(const HttpClient& client, const std::string& url) {
    HttpExchange exchange = client.GetRoot(url);
    EXPECT_TRUE(exchange.Poll()) << "a waiting client finishes within Poll";
    return exchange.Answer();
}

TEST(HttpClientTest, KeepsTheStatusAndTheDateOfTheAnswer) {
    DateServer server;
    server.AnswerWithTime(1798042282);
    const HttpAnswer answer = Exchange(Client(HttpMode::WaitForAnswer), server.Url());
    EXPECT_TRUE(answer.ok) << answer.failure;
    EXPECT_EQ(answer.status, 200);
    ASSERT_TRUE(answer.date.has_value());
    EXPECT_EQ(ParseHttpDate(*answer.date), 1798042282);
    EXPECT_EQ(server.Requests(), 1);
}

TEST(HttpClientTest, OnlyA2xxOr3xxStatusCounts) {
    DateServer server;
    struct StatusCase {
        int status;
        bool ok;
    };
    for (const StatusCase c : {StatusCase{204, true}, StatusCase{301, true}, StatusCase{404, false},
                               StatusCase{500, false}}) {
        server.SetReply({.status = c.status, .date = "Wed, 23 Dec 2026 16:11:22 GMT"});
        const HttpAnswer answer = Exchange(Client(HttpMode::WaitForAnswer), server.Url());
        EXPECT_EQ(answer.ok, c.ok) << c.status;
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.failure.empty(), c.ok) << answer.failure;
    }
}

TEST(HttpClientTest, AnAnswerWithoutADateHeaderHasNone) {
    DateServer server;
    server.SetReply({.status = 200, .date = std::nullopt});
    const HttpAnswer answer = Exchange(Client(HttpMode::WaitForAnswer), server.Url());
    EXPECT_TRUE(answer.ok);
    EXPECT_FALSE(answer.date.has_value());
}

TEST(HttpClientTest, ALongBodyIsCutOffAndTheHeadersStillCount) {
    DateServer server;
    server.SetReply({.status = 200, .date = "Wed, 23 Dec 2026 16:11:22 GMT", .bodyBytes = 1 << 20});
    const HttpAnswer answer = Exchange(Client(HttpMode::WaitForAnswer), server.Url());
    EXPECT_TRUE(answer.ok) << answer.failure;
    EXPECT_EQ(answer.date, "Wed, 23 Dec 2026 16:11:22 GMT");
}

TEST(HttpClientTest, AskedWithTheNetworkOffItFailsAtOnceWithoutARequest) {
    DateServer server;
    HttpExchange exchange = Client(HttpMode::Off).GetRoot(server.Url());
    EXPECT_TRUE(exchange.Finished());
    EXPECT_FALSE(exchange.Answer().ok);
    EXPECT_EQ(server.Requests(), 0);
}

TEST(HttpClientTest, NobodyListeningIsAFailure) {
    int freePort = 0;
    {
        DateServer closed;
        freePort = std::stoi(closed.Url().substr(std::string("http://127.0.0.1:").size()));
    }
    const HttpAnswer answer = Exchange(Client(HttpMode::WaitForAnswer),
                                       "http://127.0.0.1:" + std::to_string(freePort) + "/");
    EXPECT_FALSE(answer.ok);
    EXPECT_FALSE(answer.failure.empty());
}

TEST(HttpClientTest, UnsafeUrlsAreRefusedBeforeAnyRequest) {
    for (const char* url : {"http://example.com/", "ftp://127.0.0.1/", "file:///etc/passwd",
                            "example.com", "https://user:secret@example.com/", "http://10.0.0.1/",
                            "", "gopher://localhost/", "http://127.0.0.1.example.com/"}) {
        EXPECT_TRUE(UrlRefusal(url).has_value()) << url;
        HttpExchange exchange = Client(HttpMode::WaitForAnswer).GetRoot(url);
        EXPECT_TRUE(exchange.Finished()) << url;
        EXPECT_FALSE(exchange.Answer().ok) << url;
    }
    EXPECT_TRUE(UrlRefusal(std::string(kMaxUrlLength, 'a').insert(0, "https://")).has_value());
    for (const char* url :
         {"https://www.example.com/", "https://example.com:8443/some/page?q=1",
          "http://127.0.0.1:8080/", "http://localhost/", "http://[::1]:99/", "http://127.1.2.3/"}) {
        EXPECT_FALSE(UrlRefusal(url).has_value()) << url << ": " << UrlRefusal(url).value_or("");
    }
}

TEST(HttpClientTest, ThePathOfTheUrlIsReplacedByTheRootPage) {
    DateServer server; // answers "/" only
    server.AnswerWithTime(1798042282);
    const HttpAnswer answer =
        Exchange(Client(HttpMode::WaitForAnswer), server.Url() + "deep/page?x=1#part");
    EXPECT_TRUE(answer.ok) << answer.failure;
}

TEST(HttpClientTest, AServerThatNeverAnswersHoldsUpNoPollAndEndsAtTheTotalTimeout) {
    SilentServer server;
    HttpClient client = Client(HttpMode::Background);
    client.limits.totalTimeout = std::chrono::milliseconds(300);
    HttpExchange exchange = client.GetRoot(server.Url());
    const auto started = std::chrono::steady_clock::now();
    int polls = 0;
    while (!exchange.Poll()) {
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
    EXPECT_GT(polls, 10) << "each Poll returned without waiting for the server";
    EXPECT_FALSE(exchange.Answer().ok);
    EXPECT_NE(exchange.Answer().failure.find("timed out"), std::string::npos)
        << exchange.Answer().failure;
}

// The frame loop that polls an exchange never looks up a name or sets up a connection itself.
TEST(HttpClientTest, TheConnectionIsMadeOffThePollingThread) {
    DateServer server;
    server.AnswerWithTime(1798042282);
    {
        const std::lock_guard lock(connectsMutex);
        connectingThreads.clear();
    }
    std::string url = server.Url(); // by name, so that a lookup comes first
    url.replace(url.find("127.0.0.1"), 9, "localhost");
    HttpExchange exchange = Client(HttpMode::Background).GetRoot(url);
    const auto started = std::chrono::steady_clock::now();
    while (!exchange.Poll()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
    EXPECT_TRUE(exchange.Answer().ok) << exchange.Answer().failure;
    const std::lock_guard lock(connectsMutex);
    EXPECT_FALSE(connectingThreads.empty());
    EXPECT_EQ(
        std::count(connectingThreads.begin(), connectingThreads.end(), std::this_thread::get_id()),
        0);
}

TEST(HttpClientTest, DroppingAnExchangeInProgressDoesNotWaitForTheServer) {
    SilentServer server;
    const auto started = std::chrono::steady_clock::now();
    {
        HttpExchange exchange = Client(HttpMode::Background).GetRoot(server.Url());
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(exchange.Poll());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

} // namespace
} // namespace hailstone
