// Deterministic random source of the demo-data generator. SplitMix64: small,
// fast, and the same sequence for a seed on every machine and compiler (no
// std:: distributions, whose output the standard leaves to the library).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace korva::host {

class Random {
public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // Uniform integer in [lo, hi] (both inclusive). Multiply-shift keeps the
  // bias far below anything demo data could show.
  std::int64_t Range(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<unsigned __int128>(hi - lo) + 1;
    return lo + static_cast<std::int64_t>((static_cast<unsigned __int128>(Next()) * span) >> 64);
  }

  // Uniform in [0, 1): the top 53 bits as a double.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

  // True with the given probability (0..1).
  bool Chance(double p) { return Unit() < p; }

  // A value with two decimals in [lo, hi].
  double Money(double lo, double hi) {
    const auto cents = Range(static_cast<std::int64_t>(lo * 100 + 0.5), static_cast<std::int64_t>(hi * 100 + 0.5));
    return static_cast<double>(cents) / 100.0;
  }

  template <typename T>
  const T& Pick(std::span<const T> items) {
    return items[static_cast<std::size_t>(Range(0, static_cast<std::int64_t>(items.size()) - 1))];
  }

  char Letter() { return static_cast<char>('A' + Range(0, 25)); }
  char Digit() { return static_cast<char>('0' + Range(0, 9)); }

  // An independent stream for one part of the data, so that adding rows to
  // one table does not shift the values of another.
  Random Fork(std::string_view label) {
    std::uint64_t h = 0xCBF29CE484222325ULL;  // FNV-1a of the label, mixed with our next value
    for (unsigned char c : label) h = (h ^ c) * 0x100000001B3ULL;
    return Random(Next() ^ h);
  }

private:
  std::uint64_t state_;
};

}  // namespace korva::host
