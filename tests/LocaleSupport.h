// The C library's locale of a test, as the desktop sets it: GTK calls
// setlocale(LC_ALL, "") and the user's is pt_BR.UTF-8, whose decimal
// separator is a comma. A test that must hold under both names them here.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <clocale>
#include <limits>
#include <string>
#include <string_view>

namespace korva::testing {

inline constexpr const char* kLocales[] = {"C.UTF-8", "pt_BR.UTF-8"};

// Sets the locale for its lifetime and then puts the previous one back.
class ScopedLocale {
public:
  explicit ScopedLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool Ok() const { return ok_; }

private:
  std::string saved_;
  bool ok_ = false;
};

// A test run once under each of kLocales.
class UnderLocale : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    ASSERT_TRUE(locale_.Ok()) << GetParam() << " is not generated on this machine (scripts/install-deps.sh does it)";
  }

private:
  ScopedLocale locale_{GetParam()};
};

inline std::string LocaleTestName(const ::testing::TestParamInfo<const char*>& info) {
  std::string n = info.param;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

// A number in a tool's output ("12.500"), read with a point under any
// locale (std::stod follows the process's); NaN when it is none.
inline double NumberIn(std::string_view text) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() ? v : std::numeric_limits<double>::quiet_NaN();
}

// A number as a program's argument or input ("4", "1234.5"): std::to_string
// writes a double with the process's decimal separator.
inline std::string NumberText(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace korva::testing

// Runs the UnderLocale tests of `fixture` under every locale of kLocales.
#define KORVA_UNDER_EVERY_LOCALE(fixture)                                                     \
  INSTANTIATE_TEST_SUITE_P(Locales, fixture, ::testing::ValuesIn(::korva::testing::kLocales), \
                           ::korva::testing::LocaleTestName)
