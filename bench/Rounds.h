#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Timings of one way of doing something, in milliseconds.
struct Samples {
    std::string name;
    std::vector<double> ms;

    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n == 0 ? 0 : n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double low() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double high() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    // "median [fastest–slowest]", in whole milliseconds.
    std::string spread() const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f [%.0f–%.0f]", median(), low(), high());
        return text;
    }
};

// One way of doing it: runs once and returns the milliseconds it took, its
// own set-up and clean-up left out of the count.
using Contender = std::function<double()>;

// A warm-up of each, then `rounds` rounds in which each runs once, the order
// turning every round so that none always goes first.
inline std::vector<Samples> interleave(const std::vector<std::pair<std::string, Contender>>& contenders, int rounds)
{
    std::vector<Samples> samples;
    for (const auto& [name, run] : contenders) {
        samples.push_back({name, {}});
        run();  // warm-up
    }
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < contenders.size(); ++k) {
            const size_t which = (k + static_cast<size_t>(round)) % contenders.size();
            samples[which].ms.push_back(contenders[which].second());
        }
    }
    return samples;
}

// The ratio of `a` to `b` round by round (each pair measured close together,
// so that the machine's slow drifts fall on both), as "median
// [lowest–highest]" and the median alone.
struct PairedRatio {
    double median = 0;
    double low = 0;
    double high = 0;
    std::string spread() const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f [%.2f–%.2f]", median, low, high);
        return text;
    }
};

inline PairedRatio pairedRatio(const Samples& a, const Samples& b)
{
    Samples ratios{"", {}};
    for (size_t k = 0; k < a.ms.size() && k < b.ms.size(); ++k)
        ratios.ms.push_back(b.ms[k] > 0 ? a.ms[k] / b.ms[k] : 0);
    return {ratios.median(), ratios.low(), ratios.high()};
}

// A table of samples under its title: each line's median and spread, its
// ratio to the first line and to the line before it, round by round.
inline void printTable(const char* title, const std::vector<Samples>& samples)
{
    std::printf("\n%s\n\n| work | median ms [fastest–slowest] | against the first, round by round | against the "
                "one before, round by round |\n|---|---|---|---|\n",
                title);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const Samples& s = samples[k];
        std::printf("| %s | %s | %s | %s |\n", s.name.c_str(), s.spread().c_str(),
                    pairedRatio(s, samples[0]).spread().c_str(),
                    k > 0 ? pairedRatio(s, samples[k - 1]).spread().c_str() : "");
    }
}

inline double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
