// The demo data's Brazilian registry numbers, access keys and texts.
#include <gtest/gtest.h>

#include "demo/Brasil.h"
#include "demo/Random.h"
#include "TextPattern.h"

namespace korva::host {
namespace {

TEST(Registry, CheckDigitsOfKnownNumbers) {
  // Published examples of valid numbers.
  EXPECT_EQ(CnpjWithCheckDigits("112223330001"), "11222333000181");
  EXPECT_EQ(CpfWithCheckDigits("529982247"), "52998224725");
  EXPECT_TRUE(IsValidCnpj("11222333000181"));
  EXPECT_TRUE(IsValidCpf("52998224725"));
  // A remainder below 2 gives the digit 0.
  EXPECT_EQ(CnpjWithCheckDigits("000000000001").substr(12), "91");
  for (const char* bad : {"11222333000182", "11222333000191", "1122233300018", "1122233300018X", ""})
    EXPECT_FALSE(IsValidCnpj(bad)) << bad;
  for (const char* bad : {"52998224726", "52998224715", "5299822472", ""}) EXPECT_FALSE(IsValidCpf(bad)) << bad;
  EXPECT_EQ(FormatCnpj("11222333000181"), "11.222.333/0001-81");
  EXPECT_EQ(FormatCpf("52998224725"), "529.982.247-25");
  EXPECT_EQ(FormatCep(1310100), "01310-100");
  EXPECT_EQ(FormatCep(89201000), "89201-000");
}

TEST(Registry, AccessKeyLayoutAndCheckDigit) {
  const std::string cnpj = "11222333000181";
  AccessKeyParts p{35, 2026, 11, cnpj, 55, 1, 4567, 1, 12345678};
  const std::string key = AccessKey(p);
  ASSERT_EQ(key.size(), 44u);
  EXPECT_EQ(key.substr(0, 43), "3526111122233300018155001000004567112345678");
  EXPECT_TRUE(IsValidAccessKey(key));
  // Changing any one digit breaks the check digit (modulus 11 catches every single change
  // except where weights make it vanish, which 2..9 never do).
  for (std::size_t i = 0; i < key.size(); ++i) {
    std::string bad = key;
    bad[i] = bad[i] == '9' ? '0' : static_cast<char>(bad[i] + 1);
    EXPECT_FALSE(IsValidAccessKey(bad)) << "digit " << i;
  }
  EXPECT_FALSE(IsValidAccessKey(key.substr(0, 43)));
}

TEST(Registry, RandomNumbersArePlausible) {
  Random rnd(42);
  const korva::testing::Pattern mercosul("[A-Z]{3}[0-9][A-Z][0-9]{2}"), old("[A-Z]{3}-[0-9]{4}");
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(IsValidCnpj(RandomCnpj(rnd, 1 + i % 3)));
    EXPECT_TRUE(IsValidCpf(RandomCpf(rnd)));
    EXPECT_TRUE(mercosul.Matches(MercosulPlate(rnd)));
    EXPECT_TRUE(old.Matches(OldPlate(rnd)));
  }
  for (const City& c : Cities()) {
    EXPECT_LE(c.cepFirst, c.cepLast) << c.name;
    EXPECT_EQ(c.uf.size(), 2u);
    EXPECT_GE(c.ufCode, 11);
    EXPECT_LE(c.ufCode, 53);
  }
}

TEST(Registry, Utf8PrefixNeverCutsACharacter) {
  EXPECT_EQ(Utf8Prefix("SÃO PAULO", 3), "SÃO");
  EXPECT_EQ(Utf8Prefix("ÁÉ", 1), "Á");
  EXPECT_EQ(Utf8Prefix("ABC", 10), "ABC");
  EXPECT_EQ(Utf8Prefix("\xC3", 1), "");   // a truncated sequence is dropped
}

TEST(Registry, RandomSequenceIsFixedForASeed) {
  // The sequence is part of the demo database's contract: same seed, same file.
  Random a(1), b(1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(), b.Next());
  Random c(0);
  EXPECT_EQ(c.Next(), 0xE220A8397B1DCDAFULL);   // SplitMix64's published first output for seed 0
  Random r(7);
  for (int i = 0; i < 1000; ++i) {
    const auto v = r.Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    const double u = r.Unit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

}  // namespace
}  // namespace korva::host
