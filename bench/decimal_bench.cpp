// The exact decimal type side by side with GCC's decimal128 and with plain unsigned __int128
// arithmetic, the floor. Every contender works through the same operands: game-sized money and
// damage values (whole numbers up to 10^18 and up to 10^9).
#include "foundation/decimal.hpp"

#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdint>
#include <decimal/decimal>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using hailstone::Decimal;
using hailstone::Uint128;
using std::decimal::decimal128;

constexpr std::size_t kOperands = 1024;

struct Operands {
    std::vector<int64_t> large; // money-sized
    std::vector<int64_t> small; // damage-sized, never zero
};

const Operands& SharedOperands() {
    static const Operands operands = [] {
        Operands result;
        std::mt19937_64 random(1234);
        std::uniform_int_distribution<int64_t> large(1'000, 1'000'000'000'000'000'000);
        std::uniform_int_distribution<int64_t> small(1, 1'000'000'000);
        for (std::size_t i = 0; i < kOperands; ++i) {
            result.large.push_back(large(random));
            result.small.push_back(small(random));
        }
        return result;
    }();
    return operands;
}

// The suffix rule on a text of digits, for the contenders that have no suffix form of their own.
std::string SuffixOfText(std::string_view text, bool belowThousand) {
    if (belowThousand) {
        return std::string(text);
    }
    static constexpr std::array<std::string_view, 8> kSuffixes = {"",  "K",  "M",  "B",
                                                                  "T", "Qa", "Qi", "S"};
    const std::size_t group = (text.size() - 1) / 3;
    const std::string_view suffix = group < kSuffixes.size() ? kSuffixes[group] : "";
    std::string form;
    switch (text.size() % 3) {
    case 1:
        form = {text[0], '.', text[1], text[2]};
        break;
    case 2:
        form = {text[0], text[1], '.', text[2]};
        break;
    default:
        form = std::string(text.substr(0, 3));
    }
    return form.append(suffix);
}

// Whole numbers of up to 38 digits as text: two 19-digit blocks and the rest.
std::string TextOfWhole(Uint128 value) {
    constexpr uint64_t kBlock = 10'000'000'000'000'000'000ULL;
    char buffer[48];
    char* end = buffer + sizeof buffer;
    char* first = end;
    while (value >= kBlock) {
        uint64_t block = static_cast<uint64_t>(value % kBlock);
        value /= kBlock;
        for (int i = 0; i < 19; ++i) {
            *--first = static_cast<char>('0' + block % 10);
            block /= 10;
        }
    }
    char head[20];
    const auto result = std::to_chars(head, head + sizeof head, static_cast<uint64_t>(value));
    const std::string_view headText(head, static_cast<std::size_t>(result.ptr - head));
    return std::string(headText).append(first, end);
}

struct DecimalContender {
    using Value = Decimal;
    static Value Make(int64_t value) { return Decimal(value); }
    static Value Add(Value a, Value b) { return a + b; }
    static Value Multiply(Value a, Value b) { return a * b; }
    static Value Divide(Value a, Value b) { return a / b; }
    static std::string Text(Value a) { return a.ToString(); }
    static std::string Suffix(Value a) { return hailstone::GetSuffix(a); }
};

struct Decimal128Contender {
    using Value = decimal128;
    static Value Make(int64_t value) { return decimal128(static_cast<long long>(value)); }
    static Value Add(Value a, Value b) { return a + b; }
    static Value Multiply(Value a, Value b) { return a * b; }
    static Value Divide(Value a, Value b) { return a / b; }
    // decimal128 has no text form of its own: take the digits with its own arithmetic, 18 at
    // a time (whole values below 10^36).
    static std::string Text(Value a) {
        const decimal128 block(1'000'000'000'000'000'000LL);
        const bool negative = a < decimal128(0LL);
        if (negative) {
            a = -a;
        }
        const long long high = std::decimal::decimal_to_long_long(a / block);
        const long long low = std::decimal::decimal_to_long_long(a - decimal128(high) * block);
        const Uint128 whole =
            static_cast<Uint128>(high) * 1'000'000'000'000'000'000ULL + static_cast<uint64_t>(low);
        std::string text = negative ? "-" : "";
        return text.append(TextOfWhole(whole));
    }
    static std::string Suffix(Value a) { return SuffixOfText(Text(a), a < decimal128(1000LL)); }
};

struct Int128Contender {
    using Value = Uint128;
    static Value Make(int64_t value) { return static_cast<Uint128>(value); }
    static Value Add(Value a, Value b) { return a + b; }
    static Value Multiply(Value a, Value b) { return a * b; }
    static Value Divide(Value a, Value b) { return a / b; }
    static std::string Text(Value a) { return TextOfWhole(a); }
    static std::string Suffix(Value a) { return SuffixOfText(Text(a), a < 1000); }
};

template <typename Contender>
struct Prepared {
    std::vector<typename Contender::Value> large;
    std::vector<typename Contender::Value> small;
    // Products of the two, up to 28 digits: the lengths the text form and the suffix see.
    std::vector<typename Contender::Value> products;
    // The game's own divisors: prices are halved, and offline earnings divide by 40.
    typename Contender::Value two = Contender::Make(2);
    typename Contender::Value forty = Contender::Make(40);

    Prepared() {
        for (std::size_t i = 0; i < kOperands; ++i) {
            large.push_back(Contender::Make(SharedOperands().large[i]));
            small.push_back(Contender::Make(SharedOperands().small[i]));
            products.push_back(Contender::Multiply(large.back(), small.back()));
        }
    }
};

template <typename Contender, typename Operation>
void Run(benchmark::State& state, Operation operation) {
    const Prepared<Contender> operands;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kOperands; ++i) {
            auto result = operation(operands, i);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kOperands));
}

template <typename Contender>
void BM_Add(benchmark::State& state) {
    Run<Contender>(
        state, [](const auto& o, std::size_t i) { return Contender::Add(o.large[i], o.small[i]); });
}

template <typename Contender>
void BM_Multiply(benchmark::State& state) {
    Run<Contender>(state, [](const auto& o, std::size_t i) {
        return Contender::Multiply(o.large[i], o.small[i]);
    });
}

template <typename Contender>
void BM_Divide(benchmark::State& state) {
    Run<Contender>(state, [](const auto& o, std::size_t i) {
        return Contender::Divide(o.large[i], o.small[i]);
    });
}

// A price halved: the products stand in for prices, odd and even.
template <typename Contender>
void BM_Halve(benchmark::State& state) {
    Run<Contender>(state, [](const auto& o, std::size_t i) {
        return Contender::Divide(o.products[i], o.two);
    });
}

// The offline formula's division by 40 of money-sized amounts.
template <typename Contender>
void BM_DivideBy40(benchmark::State& state) {
    Run<Contender>(
        state, [](const auto& o, std::size_t i) { return Contender::Divide(o.large[i], o.forty); });
}

// A quotient that comes out whole: the product divided by one of its factors.
template <typename Contender>
void BM_ExactQuotient(benchmark::State& state) {
    Run<Contender>(state, [](const auto& o, std::size_t i) {
        return Contender::Divide(o.products[i], o.small[i]);
    });
}

template <typename Contender>
void BM_Text(benchmark::State& state) {
    Run<Contender>(state,
                   [](const auto& o, std::size_t i) { return Contender::Text(o.products[i]); });
}

template <typename Contender>
void BM_Suffix(benchmark::State& state) {
    Run<Contender>(state,
                   [](const auto& o, std::size_t i) { return Contender::Suffix(o.products[i]); });
}

// A block's hit points over its maximum, as its tint reads them: quotients of 28 decimals, beyond
// what a double holds exactly. Converted by the type, and read from the exact text, the route
// whose result the conversion keeps to the bit.
const std::vector<Decimal>& Fractions() {
    static const std::vector<Decimal> fractions = [] {
        const Operands& o = SharedOperands();
        std::vector<Decimal> result;
        for (std::size_t i = 0; i < kOperands; ++i) {
            const int64_t part = o.small[i];
            result.push_back(Decimal(part) / Decimal(part + o.small[(i + 1) % kOperands]));
        }
        return result;
    }();
    return fractions;
}

void BM_FractionToDouble(benchmark::State& state) {
    for (auto _ : state) {
        for (const Decimal& fraction : Fractions()) {
            benchmark::DoNotOptimize(fraction.ToDouble());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kOperands));
}

void BM_FractionByText(benchmark::State& state) {
    for (auto _ : state) {
        for (const Decimal& fraction : Fractions()) {
            const std::string text = fraction.ToString();
            double read = 0;
            std::from_chars(text.data(), text.data() + text.size(), read);
            benchmark::DoNotOptimize(read);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kOperands));
}

} // namespace

// Each group runs the three contenders one after the other, on the same operands.
BENCHMARK(BM_Add<DecimalContender>)->Name("Add/Decimal");
BENCHMARK(BM_Add<Decimal128Contender>)->Name("Add/decimal128");
BENCHMARK(BM_Add<Int128Contender>)->Name("Add/uint128");
BENCHMARK(BM_Multiply<DecimalContender>)->Name("Multiply/Decimal");
BENCHMARK(BM_Multiply<Decimal128Contender>)->Name("Multiply/decimal128");
BENCHMARK(BM_Multiply<Int128Contender>)->Name("Multiply/uint128");
BENCHMARK(BM_Divide<DecimalContender>)->Name("Divide/Decimal");
BENCHMARK(BM_Divide<Decimal128Contender>)->Name("Divide/decimal128");
BENCHMARK(BM_Divide<Int128Contender>)->Name("Divide/uint128");
BENCHMARK(BM_Halve<DecimalContender>)->Name("Halve/Decimal");
BENCHMARK(BM_Halve<Decimal128Contender>)->Name("Halve/decimal128");
BENCHMARK(BM_Halve<Int128Contender>)->Name("Halve/uint128");
BENCHMARK(BM_DivideBy40<DecimalContender>)->Name("DivideBy40/Decimal");
BENCHMARK(BM_DivideBy40<Decimal128Contender>)->Name("DivideBy40/decimal128");
BENCHMARK(BM_DivideBy40<Int128Contender>)->Name("DivideBy40/uint128");
BENCHMARK(BM_ExactQuotient<DecimalContender>)->Name("ExactQuotient/Decimal");
BENCHMARK(BM_ExactQuotient<Decimal128Contender>)->Name("ExactQuotient/decimal128");
BENCHMARK(BM_ExactQuotient<Int128Contender>)->Name("ExactQuotient/uint128");
BENCHMARK(BM_Text<DecimalContender>)->Name("Text/Decimal");
BENCHMARK(BM_Text<Decimal128Contender>)->Name("Text/decimal128");
BENCHMARK(BM_Text<Int128Contender>)->Name("Text/uint128");
BENCHMARK(BM_Suffix<DecimalContender>)->Name("GetSuffix/Decimal");
BENCHMARK(BM_Suffix<Decimal128Contender>)->Name("GetSuffix/decimal128");
BENCHMARK(BM_Suffix<Int128Contender>)->Name("GetSuffix/uint128");

BENCHMARK(BM_FractionToDouble)->Name("FractionToDouble/Decimal");
BENCHMARK(BM_FractionByText)->Name("FractionToDouble/text");

BENCHMARK_MAIN();
