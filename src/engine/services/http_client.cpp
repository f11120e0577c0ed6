// What the HTTP client does on every target: Poll's bookkeeping and recorded sessions. The
// transport (curl natively, the page's fetch in a browser) is in a file of its own.
#include "engine/services/http_client.hpp"

#include <algorithm>

namespace hailstone {

bool HttpExchange::Poll() {
    if (replayedPolls_ > 0) {
        return --replayedPolls_ == 0;
    }
    if (concluded_) {
        return true;
    }
    ++polls_;
    if (!PollTransfer()) {
        return false;
    }
    concluded_ = true;
    if (onAnswer_) {
        onAnswer_(polls_, answer_);
    }
    return true;
}

void HttpClient::Replay(std::deque<RecordedAnswer> answers) {
    replaying_ = true;
    replayed_ = std::move(answers);
}

HttpExchange HttpClient::GetRoot(std::string_view url) const {
    if (replaying_) {
        if (replayed_.empty()) {
            return HttpExchange("the recorded session asked no more of the network");
        }
        HttpExchange replayed(replayed_.front().answer.failure);
        replayed.answer_ = replayed_.front().answer;
        replayed.replayedPolls_ = std::max(1, replayed_.front().polls);
        replayed_.pop_front();
        return replayed;
    }
    HttpExchange exchange = Start(url);
    if (onAnswer) {
        exchange.onAnswer_ = [record = onAnswer](int polls, const HttpAnswer& answer) {
            record({polls, answer});
        };
    }
    return exchange;
}

} // namespace hailstone
