// Brazilian registry numbers, plates, access keys and the place and name tables.
#include "demo/Brasil.h"

#include <array>
#include <cstdio>

#include "demo/Random.h"

namespace korva::host {

namespace {

// Postcode ranges are the cities' real ones (first and last of the main range).
constexpr std::array kCities = {
    City{"SÃO PAULO", "SP", 35, 1000000, 5999999, 11},
    City{"CAMPINAS", "SP", 35, 13000000, 13139999, 19},
    City{"RIBEIRÃO PRETO", "SP", 35, 14000000, 14114999, 16},
    City{"SOROCABA", "SP", 35, 18000000, 18109999, 15},
    City{"RIO DE JANEIRO", "RJ", 33, 20000000, 23799999, 21},
    City{"NITERÓI", "RJ", 33, 24000000, 24399999, 21},
    City{"BELO HORIZONTE", "MG", 31, 30000000, 31999999, 31},
    City{"UBERLÂNDIA", "MG", 31, 38400000, 38415999, 34},
    City{"JUIZ DE FORA", "MG", 31, 36000000, 36099999, 32},
    City{"VITÓRIA", "ES", 32, 29000000, 29099999, 27},
    City{"CURITIBA", "PR", 41, 80000000, 82999999, 41},
    City{"LONDRINA", "PR", 41, 86000000, 86099999, 43},
    City{"MARINGÁ", "PR", 41, 87000000, 87119999, 44},
    City{"FLORIANÓPOLIS", "SC", 42, 88000000, 88099999, 48},
    City{"JOINVILLE", "SC", 42, 89200000, 89239999, 47},
    City{"CHAPECÓ", "SC", 42, 89800000, 89816999, 49},
    City{"PORTO ALEGRE", "RS", 43, 90000000, 91999999, 51},
    City{"CAXIAS DO SUL", "RS", 43, 95000000, 95124999, 54},
    City{"SALVADOR", "BA", 29, 40000000, 42599999, 71},
    City{"FEIRA DE SANTANA", "BA", 29, 44000000, 44149999, 75},
    City{"RECIFE", "PE", 26, 50000000, 52999999, 81},
    City{"FORTALEZA", "CE", 23, 60000000, 61599999, 85},
    City{"NATAL", "RN", 24, 59000000, 59139999, 84},
    City{"JOÃO PESSOA", "PB", 25, 58000000, 58099999, 83},
    City{"MACEIÓ", "AL", 27, 57000000, 57099999, 82},
    City{"ARACAJU", "SE", 28, 49000000, 49099999, 79},
    City{"TERESINA", "PI", 22, 64000000, 64099999, 86},
    City{"SÃO LUÍS", "MA", 21, 65000000, 65109999, 98},
    City{"BELÉM", "PA", 15, 66000000, 66999999, 91},
    City{"MANAUS", "AM", 13, 69000000, 69099999, 92},
    City{"PORTO VELHO", "RO", 11, 76800000, 76834999, 69},
    City{"RIO BRANCO", "AC", 12, 69900000, 69923999, 68},
    City{"MACAPÁ", "AP", 16, 68900000, 68914999, 96},
    City{"BOA VISTA", "RR", 14, 69300000, 69339999, 95},
    City{"PALMAS", "TO", 17, 77000000, 77270999, 63},
    City{"GOIÂNIA", "GO", 52, 74000000, 74899999, 62},
    City{"ANÁPOLIS", "GO", 52, 75000000, 75144999, 62},
    City{"BRASÍLIA", "DF", 53, 70000000, 72799999, 61},
    City{"CUIABÁ", "MT", 51, 78000000, 78109999, 65},
    City{"CAMPO GRANDE", "MS", 50, 79000000, 79129999, 67},
};

// The size is written out, so an extra entry does not compile, but a missing one does and leaves
// an empty name at the end. Change the count together with the list; the same holds for the sized
// tables below.
constexpr std::array<std::string_view, 48> kFirstNames = {
    "JOSÉ", "JOÃO", "ANTÔNIO", "FRANCISCO", "CARLOS", "PAULO", "PEDRO", "LUCAS",
    "LUIZ", "MARCOS", "LUIS", "GABRIEL", "RAFAEL", "DANIEL", "MARCELO", "BRUNO",
    "EDUARDO", "FELIPE", "RAIMUNDO", "RODRIGO", "SEBASTIÃO", "GERALDO", "ADRIANO", "VALDIR",
    "MARIA", "ANA", "FRANCISCA", "ANTÔNIA", "ADRIANA", "JULIANA", "MÁRCIA", "FERNANDA",
    "PATRÍCIA", "ALINE", "SANDRA", "CAMILA", "AMANDA", "BRUNA", "JÉSSICA", "LETÍCIA",
    "JÚLIA", "LUCIANA", "VANESSA", "MARIANA", "GABRIELA", "VERA", "KELLY", "CONCEIÇÃO",
};

// PersonName draws from here once or twice, and nothing stops the same surname from coming up both
// times.
constexpr std::array<std::string_view, 40> kSurnames = {
    "SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA",
    "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES",
    "SOARES", "FERNANDES", "VIEIRA", "BARBOSA", "ROCHA", "DIAS", "NASCIMENTO", "ANDRADE",
    "MOREIRA", "NUNES", "MARQUES", "MACHADO", "MENDES", "FREITAS", "CARDOSO", "RAMOS",
    "GONÇALVES", "SANTANA", "TEIXEIRA", "ARAÚJO", "PINTO", "CAVALCANTI", "MONTEIRO", "BATISTA",
};

// Entries may hold commas and digits, as "RODOVIA BR-116, KM 12" does, so a finished address
// cannot be split reliably at its first comma.
constexpr std::array<std::string_view, 36> kStreets = {
    "RUA SETE DE SETEMBRO", "RUA QUINZE DE NOVEMBRO", "AVENIDA BRASIL", "RUA DAS FLORES",
    "AVENIDA GETÚLIO VARGAS", "RUA TIRADENTES", "RUA SANTOS DUMONT", "AVENIDA PAULISTA",
    "RUA BARÃO DO RIO BRANCO", "RUA DOM PEDRO II", "AVENIDA JUSCELINO KUBITSCHEK", "RUA SÃO JOSÉ",
    "RUA MARECHAL DEODORO", "AVENIDA INDEPENDÊNCIA", "RUA VISCONDE DE MAUÁ", "RUA RUI BARBOSA",
    "RUA CASTRO ALVES", "AVENIDA DAS AMÉRICAS", "RUA JOSÉ DE ALENCAR", "RUA MACHADO DE ASSIS",
    "AVENIDA PRESIDENTE VARGAS", "RUA DUQUE DE CAXIAS", "RUA BENJAMIN CONSTANT", "RUA FLORIANO PEIXOTO",
    "RODOVIA BR-116, KM 12", "RUA DOS ANDRADAS", "AVENIDA BEIRA-MAR", "RUA VOLUNTÁRIOS DA PÁTRIA",
    "RUA CORONEL FONSECA", "TRAVESSA DO COMÉRCIO", "RUA PADRE ANCHIETA", "AVENIDA SANTA CATARINA",
    "RUA GENERAL OSÓRIO", "ESTRADA MUNICIPAL DO CAMPO LIMPO", "RUA DA CONSOLAÇÃO", "AVENIDA AFONSO PENA",
};

// Not tied to any city. "BOA VISTA" and "CAMPO GRANDE" are also city names in kCities, so a name
// alone does not tell which table it came from.
constexpr std::array<std::string_view, 28> kDistricts = {
    "CENTRO", "JARDIM AMÉRICA", "VILA NOVA", "SANTA CRUZ", "BOA VISTA", "JARDIM DAS FLORES",
    "SÃO CRISTÓVÃO", "VILA MARIANA", "LIBERDADE", "CONSOLAÇÃO", "BELA VISTA", "ALTO DA GLÓRIA",
    "ÁGUA VERDE", "BATEL", "PARQUE INDUSTRIAL", "DISTRITO INDUSTRIAL", "JARDIM EUROPA", "VILA OPERÁRIA",
    "SANTO ANTÔNIO", "NOSSA SENHORA DE FÁTIMA", "CIDADE NOVA", "PETRÓPOLIS", "IPIRANGA", "PIRITUBA",
    "BOM RETIRO", "CAMPO GRANDE", "PRAIA DO CANTO", "TRINDADE",
};

// Accented letters take more than one byte in UTF-8, so an entry's size() can exceed its character
// count. Utf8Prefix is the way to fit one into a column measured in characters.
constexpr std::array<std::string_view, 20> kReferencePoints = {
    "PRÓXIMO AO POSTO SHELL", "EM FRENTE À IGREJA MATRIZ", "AO LADO DA PADARIA", "FUNDOS DO SUPERMERCADO",
    "ESQUINA COM A AVENIDA PRINCIPAL", "PRÓXIMO À RODOVIÁRIA", "PORTÃO AZUL", "GALPÃO 3, DOCA 2",
    "ENTRADA PELA RUA LATERAL", "APÓS O VIADUTO", "EM FRENTE AO HOSPITAL", "PRÓXIMO AO CORREIO",
    "AO LADO DO BANCO DO BRASIL", "ENTREGAR NO DEPÓSITO", "PRÓXIMO À ESCOLA ESTADUAL", "LOJA 2",
    "DESCARGA SOMENTE PELA MANHÃ", "PRÓXIMO AO TERMINAL DE ÔNIBUS", "CONDOMÍNIO EMPRESARIAL, BLOCO B", "EM FRENTE À PRAÇA",
};

constexpr std::array<std::string_view, 24> kTradeWords = {
    "SÃO JORGE", "BOA ESPERANÇA", "PAULISTA", "DO POVO", "CENTRAL", "NOVA ERA", "ESTRELA",
    "SANTA LUZIA", "BOM PREÇO", "FAMÍLIA", "PRIMAVERA", "IDEAL", "PROGRESSO", "UNIÃO",
    "SOL NASCENTE", "DOIS IRMÃOS", "TRÊS PODERES", "AVENIDA", "BELA VISTA", "BOM JESUS",
    "NOSSA SENHORA APARECIDA", "SÃO FRANCISCO", "ALVORADA", "MODELO",
};

constexpr std::array<std::string_view, 12> kTradeKinds = {
    "MERCADO", "SUPERMERCADO", "PADARIA", "MERCEARIA", "ATACADÃO", "EMPÓRIO",
    "RESTAURANTE", "LANCHONETE", "AÇOUGUE", "DISTRIBUIDORA", "MINIMERCADO", "CONVENIÊNCIA",
};

// Meaningful for '0' to '9' only; the validators run AllDigits before any arithmetic reaches this.
int Digit(char c) { return c - '0'; }

// Modulus 11 with weights cycling 2..maxWeight from the right; remainders
// 0 and 1 give 0 (the rule of CNPJ, CPF and access keys).
char Mod11(std::string_view digits, int maxWeight) {
  // Worked example for the CPF base 123456789: the weights 2 to 10 from the right give a sum of
  // 210, and 210 % 11 = 1, so the digit is 0.
  int sum = 0, weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += Digit(*it) * weight;
    // With maxWeight 9, the ninth digit from the right starts again at weight 2.
    weight = weight == maxWeight ? 2 : weight + 1;
  }
  const int r = sum % 11;
  // Remainders 2 to 10 give 9 down to 1. Without the special case, 0 and 1 would give 11 and 10,
  // which do not fit in one character.
  return static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
}

// An empty text passes, so callers test the length as well.
bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// The spans view static tables, so they stay valid for the whole run and callers need not copy the
// entries.
std::span<const City> Cities() { return kCities; }
std::span<const std::string_view> FirstNames() { return kFirstNames; }
std::span<const std::string_view> Surnames() { return kSurnames; }
std::span<const std::string_view> StreetNames() { return kStreets; }
std::span<const std::string_view> Districts() { return kDistricts; }
std::span<const std::string_view> ReferencePoints() { return kReferencePoints; }
std::span<const std::string_view> TradeWords() { return kTradeWords; }
std::span<const std::string_view> TradeKinds() { return kTradeKinds; }

// The second digit is computed over thirteen digits, the first check digit included, so the two
// steps cannot be swapped or merged. For 123456780001 the sums are 222 and 237, with remainders 2
// and 6, which append 9 and 5. Length and content of the input are not checked here.
std::string CnpjWithCheckDigits(std::string_view twelve) {
  std::string s(twelve);
  s += Mod11(s, 9);
  s += Mod11(s, 9);
  return s;
}

// A maximum of 11 means the weights never start over, as the longer pass has just ten digits. For
// 123456789 the first pass appends 0, and the second sums to 255, remainder 2, and appends 9.
std::string CpfWithCheckDigits(std::string_view nine) {
  std::string s(nine);
  s += Mod11(s, 11);
  s += Mod11(s, 11);
  return s;
}

bool IsValidCnpj(std::string_view d) {
  // Recomputes both check digits from the first twelve and compares the whole number. The length
  // and digit tests must come first, as the calculation assumes them. A number with punctuation
  // fails on its length.
  return d.size() == 14 && AllDigits(d) && CnpjWithCheckDigits(d.substr(0, 12)) == d;
}

bool IsValidCpf(std::string_view d) {
  return d.size() == 11 && AllDigits(d) && CpfWithCheckDigits(d.substr(0, 9)) == d;
}

std::string FormatCnpj(std::string_view d) {
  // Any other length comes back unchanged, so an empty or already formatted number passes through.
  // The characters themselves are not checked.
  if (d.size() != 14) return std::string(d);
  std::string s;
  s.append(d.substr(0, 2)).append(".").append(d.substr(2, 3)).append(".").append(d.substr(5, 3));
  s.append("/").append(d.substr(8, 4)).append("-").append(d.substr(12, 2));
  return s;
}

std::string FormatCpf(std::string_view d) {
  if (d.size() != 11) return std::string(d);
  std::string s;
  s.append(d.substr(0, 3)).append(".").append(d.substr(3, 3)).append(".").append(d.substr(6, 3));
  s.append("-").append(d.substr(9, 2));
  return s;
}

std::string FormatCep(int cep) {
  char buf[16];
  // The zero padding restores what the numeric form loses: 1310100 splits into 1310 and 100 and
  // prints as 01310-100.
  std::snprintf(buf, sizeof buf, "%05d-%03d", (cep / 1000) % 100000, cep % 1000);
  return buf;
}

// Shared by AccessKey and IsValidAccessKey, so building and checking follow the same rule.
char AccessKeyCheckDigit(std::string_view digits) { return Mod11(digits, 9); }

bool IsValidAccessKey(std::string_view key) {
  // The length test guards the access to key[43].
  return key.size() == 44 && AllDigits(key) && AccessKeyCheckDigit(key.substr(0, 43)) == key[43];
}

std::string AccessKey(const AccessKeyParts& p) {
  char buf[64];
  // The widths add up to the 43 data digits: 2 + 2 + 2 + 14 + 2 + 3 + 9 + 1 + 8. Each remainder
  // keeps its number from outgrowing its field, so the year 2024 becomes 24 and series 1000
  // becomes 000. A cnpj longer than 14 is cut, but a shorter one is not padded and would shorten
  // the key. It is copied into a std::string because a string_view need not end in a null; that
  // temporary lives until the call returns.
  std::snprintf(buf, sizeof buf, "%02d%02d%02d%.14s%02d%03d%09lld%01d%08lld", p.ufCode % 100,
                p.year % 100, p.month % 100, std::string(p.cnpj).c_str(), p.model % 100,
                p.series % 1000, static_cast<long long>(p.number % 1000000000LL), p.emission % 10,
                static_cast<long long>(p.code % 100000000LL));
  std::string key(buf);
  // Has to come last, since the check digit covers everything already in the key.
  key += AccessKeyCheckDigit(key);
  return key;
}

std::string MercosulPlate(Random& rnd) {
  std::string s;
  // One draw per statement fixes the order in which the generator is consumed; within a single
  // expression the order of the calls could be left to the compiler.
  s += rnd.Letter(); s += rnd.Letter(); s += rnd.Letter();
  s += rnd.Digit(); s += rnd.Letter(); s += rnd.Digit(); s += rnd.Digit();
  return s;
}

std::string OldPlate(Random& rnd) {
  std::string s;
  s += rnd.Letter(); s += rnd.Letter(); s += rnd.Letter();
  s += '-';
  for (int i = 0; i < 4; ++i) s += rnd.Digit();
  return s;
}

// Builds two to five words: a given name, perhaps a second one, perhaps a linking word, then one
// or two surnames. The optional parts are decided independently, and the link can stand only
// before the first surname. Adding or moving a draw shifts the ones that follow it.
std::string PersonName(Random& rnd) {
  std::string s(rnd.Pick(FirstNames()));
  if (rnd.Chance(0.35)) s.append(" ").append(rnd.Pick(FirstNames()));
  static constexpr std::array<std::string_view, 4> kLinks = {"DA", "DOS", "DE", "DAS"};
  // The explicit conversion gives Pick the same span type that the table functions return.
  if (rnd.Chance(0.3)) s.append(" ").append(rnd.Pick(std::span<const std::string_view>(kLinks)));
  s.append(" ").append(rnd.Pick(Surnames()));
  if (rnd.Chance(0.6)) s.append(" ").append(rnd.Pick(Surnames()));
  return s;
}

// Eight random digits and a four-digit branch form the twelve that the check digits need; branch 1
// becomes 0001. Each call draws a new base, so calling again with another branch does not give a
// second branch of the same company.
std::string RandomCnpj(Random& rnd, int branch) {
  std::string base;
  for (int i = 0; i < 8; ++i) base += rnd.Digit();
  char buf[8];
  // The remainder holds the branch to four digits, so 12345 becomes 2345 and the base stays at
  // twelve.
  std::snprintf(buf, sizeof buf, "%04d", branch % 10000);
  return CnpjWithCheckDigits(base + buf);
}

std::string RandomCpf(Random& rnd) {
  std::string base;
  for (int i = 0; i < 9; ++i) base += rnd.Digit();
  return CpfWithCheckDigits(base);
}

// Here i counts bytes and count counts characters. For "SÃO" with n = 2, S moves i to 1 and Ã, two
// bytes long, moves it to 3, so three bytes are returned. A text shorter than n comes back whole,
// and n = 0 gives an empty string.
std::string Utf8Prefix(std::string_view text, std::size_t n) {
  std::size_t i = 0, count = 0;
  while (i < text.size() && count < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte alone tells the length of the sequence; continuation bytes are not examined,
    // so the text is expected to be well-formed UTF-8.
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text is left out instead of being copied in part.
    if (i + len > text.size()) break;
    i += len;
    ++count;
  }
  return std::string(text.substr(0, i));
}

}  // namespace korva::host
