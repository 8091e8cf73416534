// What the benchmarks share to time and weigh a run: the clock, durations in
// milliseconds or seconds, the median of repeated runs and the process's
// memory as the kernel reports it.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace korva::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
inline double Ms(Clock::time_point a, Clock::time_point b) { return Ms(b - a); }
inline double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The middle value (the upper one of an even count); 0 without values.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A "/proc/self/status" figure in kB ("VmRSS:", "VmHWM:"); -1 when absent.
inline long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
  return -1;
}

// The process's peak resident memory so far, in kB.
inline long PeakRssKb() { return StatusKb("VmHWM:"); }

// A "--sizes 10000,100000" list.
inline std::vector<long> ParseSizes(const std::string& list) {
  std::vector<long> sizes;
  for (std::size_t p = 0; p < list.size();) {
    const std::size_t q = list.find(',', p);
    sizes.push_back(std::atol(list.substr(p, q - p).c_str()));
    p = q == std::string::npos ? list.size() : q + 1;
  }
  return sizes;
}

}  // namespace korva::bench
