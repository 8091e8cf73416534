// Brazilian registry numbers and address data for the demo database:
// CNPJ and CPF with their check digits, vehicle plates in both formats,
// electronic-invoice access keys, and the name and place tables the
// generator draws from.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korva::host {

class Random;

struct City {
  std::string_view name;
  std::string_view uf;
  int ufCode;          // IBGE code of the state: first two digits of an access key
  int cepFirst, cepLast;  // 8-digit postcodes of the city, as numbers
  int ddd;                // telephone area code
};

// Tables (never empty).
std::span<const City> Cities();
std::span<const std::string_view> FirstNames();
std::span<const std::string_view> Surnames();
std::span<const std::string_view> StreetNames();
std::span<const std::string_view> Districts();
std::span<const std::string_view> ReferencePoints();
std::span<const std::string_view> TradeWords();       // pieces of shop names
std::span<const std::string_view> TradeKinds();       // "MERCADO", "PADARIA", ...

// Check digits. Both take only the digits and return only the digits.
std::string CnpjWithCheckDigits(std::string_view twelveDigits);   // 12 -> 14 digits
std::string CpfWithCheckDigits(std::string_view nineDigits);      // 9 -> 11 digits
bool IsValidCnpj(std::string_view digits);                        // 14 digits, DVs right
bool IsValidCpf(std::string_view digits);
std::string FormatCnpj(std::string_view fourteenDigits);          // 12.345.678/0001-95
std::string FormatCpf(std::string_view elevenDigits);             // 123.456.789-09
std::string FormatCep(int cep);                                   // 01310-100

// Electronic invoice access key: 43 digits of data and the modulus-11 check
// digit (weights 2..9 from the right; a remainder of 0 or 1 gives 0).
char AccessKeyCheckDigit(std::string_view fortyThreeDigits);
bool IsValidAccessKey(std::string_view key);
struct AccessKeyParts {
  int ufCode;
  int year, month;             // of issue
  std::string_view cnpj;       // 14 digits of the issuer
  int model = 55;
  int series;
  std::int64_t number;         // 9 digits
  int emission = 1;            // normal emission
  std::int64_t code;           // 8-digit random code
};
std::string AccessKey(const AccessKeyParts& p);

// Plates: "ABC1D23" (current format) and "ABC-1234" (older format).
std::string MercosulPlate(Random& rnd);
std::string OldPlate(Random& rnd);

// Random pieces put together.
std::string PersonName(Random& rnd);                // "MARIA APARECIDA DOS SANTOS"
std::string RandomCnpj(Random& rnd, int branch = 1); // valid 14 digits
std::string RandomCpf(Random& rnd);

// Cuts a UTF-8 text to at most n characters (code points), never inside one.
std::string Utf8Prefix(std::string_view text, std::size_t n);

}  // namespace korva::host
