// The demo-data generator: companies, registries, and the stream of
// manifests with their orders, items and invoices.
#include "demo/Generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "demo/Bitmap.h"
#include "demo/Brasil.h"
#include "demo/Random.h"
#include "rtl/Exceptions.h"

namespace korva::host {

namespace {

using V = Variant;
using Row = std::vector<Variant>;

const std::vector<DemoTableShape>& Tables() {
  static const std::vector<DemoTableShape> t = {
      {DemoTable::Empresa, "korva_fis.empresa",
       {"codigo_empresa", "razao_social", "nome_fantasia", "cnpj", "inscricao_estadual", "cep", "endereco",
        "numero", "bairro", "cidade", "uf", "telefone", "logotipo"}},
      {DemoTable::UsuarioEmpresa, "korva.usuario_empresa", {"usuario", "codigo_empresa"}},
      {DemoTable::Entidade, "korva.entidade", {"id_entidade", "nome", "tipo_pessoa", "cpf_cnpj", "ativo"}},
      {DemoTable::InconsistenciaPendente, "korva_fis.inconsistencia_pendente",
       {"id_inconsistencia", "usuario", "codigo_empresa", "data", "chave", "especie", "documento",
        "descricao_erro"}},
      {DemoTable::TipoComissao, "korva_fin.tipo_comissao", {"id_tipo_comissao", "descricao", "percentual"}},
      {DemoTable::Representante, "korva_fin.representante", {"codigo_representante", "nome", "id_tipo_comissao"}},
      {DemoTable::EspecieCobranca, "korva_fin.especie_cobranca", {"id_especie_cobranca", "descricao"}},
      {DemoTable::SetorEntrega, "korva_ven.setor_entrega", {"id_setor_entrega", "descricao"}},
      {DemoTable::Cliente, "korva_fin.cliente",
       {"codigo_cliente", "razao_social", "nome_fantazia", "cgc", "inscricao_estadual", "cep", "endereco",
        "numero", "bairro", "cidade", "uf", "ponto_referencia", "telefone", "id_setor_entrega"}},
      {DemoTable::LocalEntrega, "korva_fin.local_entrega",
       {"sequencial_local_entrega", "codigo_cliente", "cep", "endereco", "numero", "bairro", "cidade", "uf",
        "ponto_referencia"}},
      {DemoTable::Funcionario, "korva_rh.funcionario",
       {"codigo_funcionario", "nome", "cpf", "id_entidade", "codigo_empresa", "cargo", "data_admissao"}},
      {DemoTable::CategoriaPedido, "korva_ven.categoria_pedido", {"sequencial_categoria_pedido", "descricao"}},
      {DemoTable::Produto, "korva_ven.produto",
       {"sequencial_produto", "codigo_produto", "descricao", "codigo_unidade_medida", "codigo_unidade_peso",
        "peso_bruto", "peso_liquido", "quantidade_embalagem", "preco_venda"}},
      {DemoTable::Romaneio, "korva_ven.romaneio",
       {"sequencial_romaneio", "codigo_empresa", "data", "placa_veiculo", "codigo_motorista", "frete",
        "observacao"}},
      {DemoTable::Pedido, "korva_ven.pedido",
       {"sequencial_pedido", "codigo_empresa", "numero_pedido", "codigo_cliente", "codigo_representante",
        "sequencial_categoria_pedido", "id_especie_cobranca", "sequencial_local_entrega", "sequencial_romaneio",
        "data_emissao", "data_entrega", "data_embarque", "valor_frete", "observacao"}},
      {DemoTable::ItemPedido, "korva_ven.item_pedido",
       {"sequencial_item_pedido", "sequencial_pedido", "sequencial_produto", "tipo_unidade_medida",
        "quantidade", "quantidade_faturar", "quantidade_peso", "quantidade_expedido", "expedido",
        "valor_unitario"}},
      {DemoTable::NotaFiscal, "korva_nfe.nota_fiscal",
       {"id_nota_fiscal", "codigo_empresa", "numero", "serie", "chave_acesso", "data_emissao", "protocolo",
        "status"}},
      {DemoTable::NotaSaida, "korva_mat.nota_saida",
       {"id_nota_saida", "codigo_empresa", "nota_saida", "serie", "codigo_cliente", "sequencial_pedido",
        "data_emissao", "id_nota_fiscal", "situacao", "valor_total"}},
  };
  return t;
}

V Text(std::string_view s) { return s.empty() ? V::Null() : V(std::string(s)); }
V Date(TDateTime d) { return V::FromDateTime(d); }
V Num(double d) { return V(d); }
V Int(std::int64_t i) { return V(i); }
V Opt(bool present, V v) { return present ? std::move(v) : V::Null(); }
// A value made with probability p, else Null. The chance is drawn before the
// value, whatever the compiler's order of evaluating arguments: a seed must
// give the same rows everywhere, so no argument list draws twice.
template <typename Make>
V Maybe(Random& rnd, double p, Make make) {
  if (!rnd.Chance(p)) return V::Null();
  return make();
}
double Round(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

// ---- fixed registries -------------------------------------------------------

struct CompanySeed {
  const char* razao;
  const char* fantasia;
  const char* initials;
  Rgb colour;
  LogoShape shape;
  int city;   // index into Cities()
};
constexpr std::array kCompanies = {
    CompanySeed{"DISTRIBUIDORA SÃO JORGE DE ALIMENTOS LTDA", "SÃO JORGE ALIMENTOS", "SJ", {0, 84, 166},
                LogoShape::Disc, 0},
    CompanySeed{"ATACADO BOA ESPERANÇA COMÉRCIO DE CEREAIS LTDA", "ATACADO BOA ESPERANÇA", "BE", {0, 140, 70},
                LogoShape::Diamond, 10},
    CompanySeed{"FRIGORÍFICO NOVA ERA INDÚSTRIA E COMÉRCIO S.A.", "FRIGORÍFICO NOVA ERA", "NE", {178, 34, 34},
                LogoShape::Bars, 6},
    CompanySeed{"LATICÍNIOS PRIMAVERA LTDA - FILIAL NORDESTE", "LATICÍNIOS PRIMAVERA", "LP", {230, 140, 0},
                LogoShape::Disc, 20},
};
// Share of the manifests per company (per thousand).
constexpr std::array kCompanyShare = {400, 300, 200, 100};

constexpr std::array<std::string_view, 12> kSectors = {
    "ZONA NORTE", "ZONA SUL", "ZONA LESTE", "ZONA OESTE", "CENTRO", "INTERIOR PAULISTA",
    "LITORAL", "GRANDE BH", "SUL - PR/SC", "SUL - RS", "NORDESTE", "NORTE / CENTRO-OESTE"};
constexpr std::array<std::string_view, 6> kCategories = {
    "VENDA NORMAL", "BONIFICAÇÃO", "TROCA", "VENDA PARA ENTREGA FUTURA", "VENDA A CONSUMIDOR", "AMOSTRA GRÁTIS"};
constexpr std::array<std::string_view, 7> kPaymentKinds = {
    "BOLETO BANCÁRIO", "DINHEIRO", "CHEQUE PRÉ-DATADO", "DEPÓSITO EM CONTA", "CARTÃO DE CRÉDITO", "PIX",
    "DUPLICATA EM CARTEIRA"};
struct Commission { std::string_view name; double percent; };
constexpr std::array kCommissions = {
    Commission{"COMISSÃO FIXA 3%", 3.0}, Commission{"COMISSÃO FIXA 5%", 5.0},
    Commission{"POR MARGEM DE CONTRIBUIÇÃO", 0.0}, Commission{"SEM COMISSÃO - INTERNO", 0.0}};

struct ProductSeed {
  const char* name;
  const char* unit;
  const char* weightUnit;   // nullptr: none
  double gross, net;        // < 0: not filled in
  double package;           // <= 0: not filled in
  double price;
};
// Weights: per unit of sale for KG products, per package for the others.
constexpr std::array kProducts = {
    ProductSeed{"ARROZ AGULHINHA TIPO 1 5KG", "UN", "KG", 5.05, 5.0, 6, 24.90},
    ProductSeed{"FEIJÃO CARIOCA TIPO 1 1KG", "UN", "KG", 1.02, 1.0, 10, 8.49},
    ProductSeed{"AÇÚCAR CRISTAL 2KG", "UN", "KG", 2.02, 2.0, 10, 9.90},
    ProductSeed{"ÓLEO DE SOJA 900ML", "UN", nullptr, 17.5, 16.2, 20, 6.99},
    ProductSeed{"CAFÉ TORRADO E MOÍDO 500G", "UN", "KG", 0.52, 0.5, 20, 15.90},
    ProductSeed{"MACARRÃO ESPAGUETE 500G", "UN", nullptr, 10.6, 10.0, 20, 4.29},
    ProductSeed{"FARINHA DE TRIGO 1KG", "UN", "KG", 1.01, 1.0, 10, 5.49},
    ProductSeed{"LEITE UHT INTEGRAL 1L", "UN", nullptr, 12.4, 12.0, 12, 4.99},
    ProductSeed{"QUEIJO MUSSARELA PEÇA", "KG", nullptr, 1.0, 1.0, 0, 39.90},
    ProductSeed{"PRESUNTO COZIDO PEÇA", "KG", nullptr, 1.0, 1.0, 0, 29.90},
    ProductSeed{"CARNE BOVINA ACÉM RESFRIADO", "KG", nullptr, 1.0, 1.0, 0, 32.90},
    ProductSeed{"FRANGO INTEIRO CONGELADO", "KG", "KG", 1.0, 0.95, 0, 11.49},
    ProductSeed{"LINGUIÇA TOSCANA", "KG", nullptr, 1.0, 1.0, 0, 21.90},
    ProductSeed{"REFRIGERANTE COLA 2L FARDO 6UN", "FD", nullptr, 12.6, 12.0, 0, 47.40},
    ProductSeed{"ÁGUA MINERAL 500ML FARDO 12UN", "FD", nullptr, 6.3, 6.0, 0, 14.90},
    ProductSeed{"SABÃO EM PÓ 1KG", "CX", "KG", 1.05, 1.0, 20, 12.90},
    ProductSeed{"DETERGENTE LÍQUIDO 500ML", "UN", nullptr, 13.0, 12.0, 24, 2.79},
    ProductSeed{"PAPEL HIGIÊNICO 12 ROLOS", "FD", nullptr, 4.8, 4.5, 0, 21.90},
    ProductSeed{"BISCOITO RECHEADO 140G", "UN", nullptr, 7.2, 6.7, 48, 2.49},
    ProductSeed{"MARGARINA 500G", "UN", "KG", 0.53, 0.5, 12, 7.99},
    ProductSeed{"SAL REFINADO 1KG", "UN", "KG", 1.01, 1.0, 10, 2.19},
    ProductSeed{"EXTRATO DE TOMATE 340G", "UN", nullptr, 8.9, 8.2, 24, 3.49},
    ProductSeed{"SARDINHA EM LATA 125G", "UN", nullptr, 7.1, 6.0, 50, 4.99},
    ProductSeed{"CERVEJA LATA 350ML CAIXA 12UN", "CX", nullptr, 9.3, 8.4, 0, 39.90},
    ProductSeed{"OVOS BRANCOS BANDEJA 30UN", "BDJ", nullptr, 1.9, 1.8, 0, 18.90},
    ProductSeed{"BANANA NANICA", "KG", nullptr, 1.0, 1.0, 0, 4.99},
    ProductSeed{"BATATA INGLESA", "KG", nullptr, 1.0, 1.0, 0, 5.49},
    ProductSeed{"TOMATE SALADA", "KG", nullptr, 1.0, 1.0, 0, 7.99},
    ProductSeed{"IOGURTE NATURAL 170G", "UN", nullptr, 1.1, 1.02, 6, 2.99},
    ProductSeed{"MANTEIGA COM SAL 200G", "UN", "KG", 0.21, 0.2, 20, 11.90},
    ProductSeed{"SACOLA PLÁSTICA REFORÇADA", "UN", nullptr, -1, -1, 0, 0.15},
    ProductSeed{"DISPLAY PROMOCIONAL", "UN", nullptr, -1, -1, 0, 0.01},
};
constexpr std::array<std::string_view, 10> kBrands = {
    "SABOR DO CAMPO", "BOA MESA", "NOSSA TERRA", "ESTRELA DO SUL", "VALE VERDE",
    "BEM-TE-VI", "SERRA AZUL", "ALVORADA", "DONA BENTA", "TRÊS CORAÇÕES DO VALE"};

constexpr std::array<std::string_view, 4> kOtherJobs = {
    "AJUDANTE DE CARGA", "CONFERENTE", "AUXILIAR ADMINISTRATIVO", "ESTOQUISTA"};

constexpr std::array<std::string_view, 8> kOrderNotes = {
    "ENTREGAR SOMENTE EM HORÁRIO COMERCIAL.",
    "CLIENTE PEDE AGENDAMENTO PRÉVIO POR TELEFONE.",
    "MERCADORIA REFRIGERADA: MANTER A CADEIA DE FRIO.",
    "PAGAMENTO NA ENTREGA; CONFERIR CHEQUE.",
    "DESCARGA PELA RUA DOS FUNDOS, PORTÃO 2.",
    "PEDIDO URGENTE - PRIORIZAR NA ROTA.",
    "NÃO ACEITA PRODUTOS COM VALIDADE INFERIOR A 60 DIAS.",
    "CONFERIR QUANTIDADES COM O RESPONSÁVEL DO RECEBIMENTO E COLHER ASSINATURA NO CANHOTO.",
};

constexpr std::array<std::string_view, 6> kInconsistencyKinds = {
    "NOTA FISCAL DE SAÍDA", "NOTA FISCAL DE ENTRADA", "CONHECIMENTO DE FRETE", "DUPLICATA A RECEBER",
    "BAIXA DE TÍTULO", "DEVOLUÇÃO DE VENDA"};
constexpr std::array<std::string_view, 8> kInconsistencyTexts = {
    "A conta contábil 1.1.2.01.0003 - CLIENTES NACIONAIS não aceita lançamentos sem centro de custo "
    "e o documento não informa o centro de custo do vendedor.",
    "O histórico padrão 118 (VENDA DE MERCADORIAS CONFORME NF) está inativo no plano de contas do "
    "exercício corrente.",
    "A soma dos débitos difere da soma dos créditos do lote em R$ 0,01 por arredondamento do ICMS "
    "substituição tributária.",
    "A natureza de operação 5.102 não tem conta de receita configurada para a empresa.",
    "O período contábil está encerrado para a data do documento; reabra o período ou altere a data "
    "de contabilização.",
    "O cliente não tem conta contábil analítica vinculada ao grupo 1.1.2.01 e a geração automática "
    "de contas está desligada.",
    "A alíquota de PIS/COFINS do produto não corresponde à da regra fiscal vigente na data do documento.",
    "O valor das parcelas do título não confere com o valor total do documento de origem.",
};

// ---- the generator ----------------------------------------------------------

struct CustomerInfo { std::int64_t code; int placesFrom = 0, placeCount = 0; };
struct ProductInfo { std::int64_t id; bool kg; bool weightUnitKg; std::string unit; double net, price; };

class Generator {
public:
  Generator(const DemoOptions& o, DemoSink& sink) : o_(o), sink_(sink), root_(o.seed) {}

  DemoFacts Run() {
    if (o_.invoices < 1 || o_.invoices > 10'000'000)
      throw EConvertError("The number of invoices must be between 1 and 10000000");
    if (o_.months < 1 || o_.months > 120) throw EConvertError("The period must be between 1 and 120 months");
    const std::int64_t n = o_.invoices;
    nRepresentatives_ = std::clamp<std::int64_t>(n / 400, 8, 150);
    nProducts_ = std::clamp<std::int64_t>(n / 40, 40, 320);
    nCustomers_ = std::clamp<std::int64_t>(n / 15, 40, 60000);
    nDrivers_ = std::clamp<std::int64_t>(n / 2500, 6, 400);
    nOthers_ = std::clamp<std::int64_t>(nDrivers_ / 2, 4, 100);

    const TDateTime until = o_.until > 0 ? std::floor(o_.until) : DefaultDemoUntil();
    const DateParts u = DecodeDateTime(until);
    int y = u.Year, m = u.Month - o_.months;
    while (m < 1) m += 12, --y;
    f_.periodStart = EncodeDate(y, m, std::min(u.Day, 28)) + 1;
    f_.periodEnd = until;

    Companies();
    Registries();
    Employees();
    Customers();
    Products();
    Movement();
    Inconsistencies();
    return f_;
  }

private:
  void Emit(DemoTable t, Row&& r) {
    sink_.Row(t, r);
    ++f_.rows[t];
  }

  void Companies() {
    Random rnd = root_.Fork("empresa");
    const auto cities = Cities();
    for (std::size_t i = 0; i < kCompanies.size(); ++i) {
      const auto& c = kCompanies[i];
      const int code = static_cast<int>(i) + 1;
      const City& city = cities[c.city];
      const std::string cnpj = RandomCnpj(rnd, 1);
      companyCnpj_.push_back(cnpj);
      companyUf_.push_back(city.ufCode);
      char ie[64], phone[64];
      long long part[6];
      for (auto& x : part) x = rnd.Range(0, 999);
      std::snprintf(ie, sizeof ie, "%03lld.%03lld.%03lld.%03lld", part[0] % 900 + 100, part[1], part[2], part[3]);
      std::snprintf(phone, sizeof phone, "(%02d) 3%03lld-%04lld", city.ddd, part[4], part[5] * 10 % 10000);
      auto logo = CompanyLogo(c.initials, c.colour, c.shape);
      Emit(DemoTable::Empresa,
           {Int(code), Text(c.razao), Text(c.fantasia), Text(FormatCnpj(cnpj)), Text(ie),
            Text(FormatCep(static_cast<int>(rnd.Range(city.cepFirst, city.cepLast)))),
            Text(rnd.Pick(StreetNames())), Text(std::to_string(rnd.Range(10, 3999))), Text(rnd.Pick(Districts())),
            Text(city.name), Text(city.uf), Text(phone), V(std::move(logo))});
      f_.companies.push_back(code);
    }
    // The demo user sees all but the last company; two more users show that
    // permissions are per user.
    f_.hiddenCompany = f_.companies.back();
    for (int code : f_.companies)
      if (code != f_.hiddenCompany) {
        f_.visibleCompanies.push_back(code);
        Emit(DemoTable::UsuarioEmpresa, {Text(o_.user), Int(code)});
      }
    Emit(DemoTable::UsuarioEmpresa, {Text("VENDAS"), Int(1)});
    for (int code : f_.companies) Emit(DemoTable::UsuarioEmpresa, {Text("CONTABIL"), Int(code)});
  }

  void Registries() {
    Random rnd = root_.Fork("cadastros");
    for (std::size_t i = 0; i < kCommissions.size(); ++i)
      Emit(DemoTable::TipoComissao, {Int(i + 1), Text(kCommissions[i].name), Num(kCommissions[i].percent)});
    for (std::int64_t i = 1; i <= nRepresentatives_; ++i) {
      // Representative 2 and about a fifth of the rest have no commission type.
      const bool none = i == 2 || (i > 2 && rnd.Chance(0.2));
      if (none && !f_.representativeWithoutCommission) f_.representativeWithoutCommission = i;
      Emit(DemoTable::Representante,
           {Int(i), Text(Utf8Prefix(PersonName(rnd), 60)),
            Opt(!none, Int(rnd.Range(1, static_cast<std::int64_t>(kCommissions.size()))))});
    }
    for (std::size_t i = 0; i < kPaymentKinds.size(); ++i)
      Emit(DemoTable::EspecieCobranca, {Int(i + 1), Text(kPaymentKinds[i])});
    for (std::size_t i = 0; i < kSectors.size(); ++i) Emit(DemoTable::SetorEntrega, {Int(i + 1), Text(kSectors[i])});
    for (std::size_t i = 0; i < kCategories.size(); ++i)
      Emit(DemoTable::CategoriaPedido, {Int(i + 1), Text(kCategories[i])});
  }

  // Drivers first (codes 1..nDrivers_), then the other employees. Driver 1
  // is an active entity, driver 2 has no entity, driver 3 an inactive one.
  void Employees() {
    Random rnd = root_.Fork("funcionarios");
    std::int64_t entity = 0;
    const std::int64_t total = nDrivers_ + nOthers_;
    for (std::int64_t code = 1; code <= total; ++code) {
      const std::string name = Utf8Prefix(PersonName(rnd), 60);
      const std::string cpf = RandomCpf(rnd);
      enum { Active, None, Inactive } kind = Active;
      if (code == 2) kind = None;
      else if (code == 3) kind = Inactive;
      else if (code > 3) {
        const double r = rnd.Unit();
        kind = r < 0.08 ? None : r < 0.14 ? Inactive : Active;
      }
      V idEntity = V::Null();
      if (kind != None) {
        ++entity;
        Emit(DemoTable::Entidade, {Int(entity), Text(name), Text("F"), Text(FormatCpf(cpf)), Int(kind == Active)});
        idEntity = Int(entity);
      }
      if (kind == Active && code <= nDrivers_ && !f_.driverEntity) f_.driverEntity = code;
      if (kind == None && !f_.employeeWithoutEntity) f_.employeeWithoutEntity = code;
      if (kind == Inactive && !f_.employeeInactiveEntity) f_.employeeInactiveEntity = code;
      const bool driver = code <= nDrivers_;
      Emit(DemoTable::Funcionario,
           {Int(code), Text(name), Text(FormatCpf(cpf)), idEntity,
            Int(static_cast<int>(rnd.Range(1, static_cast<std::int64_t>(kCompanies.size())))),
            Text(driver ? std::string_view("MOTORISTA") : rnd.Pick(std::span<const std::string_view>(kOtherJobs))),
            Date(f_.periodEnd - static_cast<double>(rnd.Range(30, 365 * 15)))});
    }
    // Entities that are no employee: customers' contacts and the like.
    for (int i = 0; i < 5; ++i) {
      ++entity;
      Emit(DemoTable::Entidade, {Int(entity), Text(Utf8Prefix(PersonName(rnd), 60)), Text("F"),
                                 Text(FormatCpf(RandomCpf(rnd))), Int(1)});
    }
    f_.unknownDriverCode = total + 1000;
  }

  struct Address { std::string cep, street, number, district; const City* city; std::string reference; };
  Address RandomAddress(Random& rnd, double referenceShare) {
    Address a;
    a.city = &rnd.Pick(Cities());
    a.cep = FormatCep(static_cast<int>(rnd.Range(a.city->cepFirst, a.city->cepLast)));
    a.street = std::string(rnd.Pick(StreetNames()));
    a.number = rnd.Chance(0.05) ? "S/N" : std::to_string(rnd.Range(1, 4999));
    a.district = std::string(rnd.Pick(Districts()));
    if (rnd.Chance(referenceShare)) a.reference = std::string(rnd.Pick(ReferencePoints()));
    return a;
  }

  // Customer 1 has no delivery sector; about a fifth of the others neither.
  void Customers() {
    Random rnd = root_.Fork("clientes");
    static constexpr std::array<std::string_view, 4> kSuffix = {"LTDA", "EIRELI", "LTDA ME", "COMÉRCIO DE ALIMENTOS LTDA"};
    std::int64_t place = 0;
    customers_.reserve(static_cast<std::size_t>(nCustomers_));
    for (std::int64_t code = 1; code <= nCustomers_; ++code) {
      std::string razao, fantasia, doc;
      const double kind = rnd.Unit();
      if (kind < 0.85) {
        fantasia = std::string(rnd.Pick(TradeKinds()));
        fantasia.append(" ").append(rnd.Pick(TradeWords()));
        razao = fantasia + " " + std::string(rnd.Pick(std::span<const std::string_view>(kSuffix)));
        doc = FormatCnpj(RandomCnpj(rnd, static_cast<int>(rnd.Chance(0.1) ? rnd.Range(2, 9) : 1)));
      } else {
        razao = PersonName(rnd);
        if (rnd.Chance(0.5)) fantasia = razao.substr(0, razao.find(' '));
        doc = FormatCpf(RandomCpf(rnd));
      }
      const Address a = RandomAddress(rnd, 0.6);
      char phone[64];
      const long long p1 = rnd.Range(0, 9999), p2 = rnd.Range(0, 9999);
      std::snprintf(phone, sizeof phone, "(%02d) 9%04lld-%04lld", a.city->ddd, p1, p2);
      const bool sector = code != 1 && rnd.Chance(0.8);
      if (!sector && !f_.customerWithoutSector) f_.customerWithoutSector = code;
      char ie[64];
      std::snprintf(ie, sizeof ie, "%09lld", static_cast<long long>(rnd.Range(0, 999999999)));
      Emit(DemoTable::Cliente,
           {Int(code), Text(Utf8Prefix(razao, 60)), Text(Utf8Prefix(fantasia, 50)), Text(doc),
            Opt(doc.size() == 18, Text(ie)), Text(a.cep), Text(a.street), Text(a.number), Text(a.district),
            Text(a.city->name), Text(a.city->uf), Text(a.reference), Text(phone),
            Opt(sector, Int(rnd.Range(1, static_cast<std::int64_t>(kSectors.size()))))});
      CustomerInfo info{code};
      // A quarter of the customers (and always the second) have delivery places.
      if (code == 2 || rnd.Chance(0.25)) {
        info.placesFrom = static_cast<int>(place + 1);
        info.placeCount = static_cast<int>(rnd.Range(1, 3));
        for (int k = 0; k < info.placeCount; ++k) {
          const Address d = RandomAddress(rnd, 0.7);
          ++place;
          Emit(DemoTable::LocalEntrega, {Int(place), Int(code), Text(d.cep), Text(d.street), Text(d.number),
                                         Text(d.district), Text(d.city->name), Text(d.city->uf), Text(d.reference)});
        }
      }
      customers_.push_back(info);
    }
  }

  void Products() {
    Random rnd = root_.Fork("produtos");
    for (std::int64_t id = 1; id <= nProducts_; ++id) {
      const auto idx = static_cast<std::size_t>(id - 1);
      const ProductSeed& p = kProducts[idx % kProducts.size()];
      const std::string_view brand = kBrands[(idx / kProducts.size()) % kBrands.size()];
      const double factor = 1.0 + 0.1 * static_cast<double>(idx / kProducts.size() % 5) - 0.2;
      // Some products miss their weights or their package quantity.
      const bool grossMissing = p.gross < 0 || rnd.Chance(0.03);
      const bool packageMissing = p.package <= 0 || rnd.Chance(0.05);
      const bool kg = std::string_view(p.weightUnit ? p.weightUnit : p.unit) == "KG";
      const double price = Round(p.price * factor, 2);
      char code[64];
      std::snprintf(code, sizeof code, "%03zu.%04lld", idx % kProducts.size() + 1, static_cast<long long>(id));
      Emit(DemoTable::Produto,
           {Int(id), Text(code), Text(Utf8Prefix(std::string(p.name) + " " + std::string(brand), 80)), Text(p.unit),
            p.weightUnit ? Text(p.weightUnit) : V::Null(), Opt(!grossMissing, Num(p.gross)),
            Opt(p.net >= 0, Num(p.net)), Opt(!packageMissing, Num(p.package)), Num(price)});
      products_.push_back({id, std::string_view(p.unit) == "KG", kg, p.unit, p.net < 0 ? 0 : p.net, price});
    }
  }

  // The stream of manifests with their orders and invoices, in date order.
  // Manifest 1 has no plate, 2 no driver, 3 a driver code without employee,
  // 4 a plate in the old format; afterwards such cases come at random.
  void Movement() {
    Random rnd = root_.Fork("movimento");
    const std::int64_t n = o_.invoices;
    const double days = f_.periodEnd - f_.periodStart + 1;
    std::int64_t invoices = 0, manifest = 0, order = 0, item = 0;
    std::vector<std::int64_t> nextNumber(kCompanies.size(), 0);
    std::vector<std::int64_t> nextOrderNumber(kCompanies.size(), 0);
    for (std::size_t i = 0; i < kCompanies.size(); ++i) {
      nextNumber[i] = rnd.Range(1000, 90000);
      nextOrderNumber[i] = rnd.Range(10000, 500000);
    }
    while (invoices < n) {
      const std::int64_t size = std::min<std::int64_t>(n - invoices, rnd.Range(1, 35));
      const TDateTime day = f_.periodStart + std::floor(days * static_cast<double>(invoices) / static_cast<double>(n));
      ++manifest;
      // The special manifests belong to companies the demo user sees and
      // always carry their first order, so the report can show them.
      int company = PickCompany(rnd);
      if (manifest <= 4 && company == f_.hiddenCompany) company = 1;
      V plate = Text(rnd.Chance(0.3) ? OldPlate(rnd) : MercosulPlate(rnd));
      V driver = Int(rnd.Range(1, nDrivers_));
      if (manifest == 1 || (manifest > 4 && rnd.Chance(0.02))) plate = V::Null();
      if (manifest == 2 || (manifest > 4 && rnd.Chance(0.01))) driver = V::Null();
      if (manifest == 3 || (manifest > 4 && rnd.Chance(0.005))) driver = Int(f_.unknownDriverCode);
      if (manifest == 4) plate = Text(OldPlate(rnd));
      if (manifest == 1) f_.manifestWithoutPlate = manifest;
      if (manifest == 2) f_.manifestWithoutDriver = manifest;
      if (manifest == 3) f_.manifestUnknownDriver = manifest;
      const bool cif = rnd.Chance(0.7);
      Emit(DemoTable::Romaneio, {Int(manifest), Int(company), Date(day), plate, driver, Text(cif ? "C" : "F"),
                                 Maybe(rnd, 0.1, [&] { return Text("CARGA CONFERIDA NA DOCA " + std::to_string(rnd.Range(1, 8))); })});
      for (std::int64_t k = 0; k < size && invoices < n; ++k) {
        // A few orders go out without a manifest (picked up by the customer).
        const bool onManifest = !rnd.Chance(0.03) || k == 0;
        ++order;
        const auto& customer = customers_[static_cast<std::size_t>(rnd.Range(0, nCustomers_ - 1))];
        V place = V::Null();
        if (customer.placeCount > 0 && (rnd.Chance(0.4) || !f_.orderWithDeliveryPlace)) {
          place = Int(customer.placesFrom + rnd.Range(0, customer.placeCount - 1));
          if (!f_.orderWithDeliveryPlace) f_.orderWithDeliveryPlace = order;
        }
        const TDateTime issued = day - static_cast<double>(rnd.Range(0, 7));
        const double freight = cif && rnd.Chance(0.8) ? rnd.Money(0, 350) : -1;
        Emit(DemoTable::Pedido,
             {Int(order), Int(company), Text(std::to_string(nextOrderNumber[company - 1]++)), Int(customer.code),
              Int(rnd.Range(1, nRepresentatives_)),
              Int(rnd.Chance(0.85) ? 1 : rnd.Range(2, static_cast<std::int64_t>(kCategories.size()))),
              Maybe(rnd, 0.95, [&] { return Int(rnd.Range(1, static_cast<std::int64_t>(kPaymentKinds.size()))); }), place,
              Opt(onManifest, Int(manifest)), Date(issued),
              Maybe(rnd, 0.95, [&] { return Date(day + static_cast<double>(rnd.Range(0, 5))); }),
              Opt(!rnd.Chance(0.1), Date(day)), Opt(freight >= 0, Num(freight)),
              Maybe(rnd, 0.15, [&] { return Text(rnd.Pick(std::span<const std::string_view>(kOrderNotes))); })});
        const double value = Items(rnd, order, item);
        // Most orders have one invoice; a few are invoiced in two parts.
        const int parts = rnd.Chance(0.02) && invoices + 2 <= n ? 2 : 1;
        for (int part = 0; part < parts; ++part) {
          ++invoices;
          const TDateTime when = (onManifest ? day : issued) + static_cast<double>(rnd.Range(7 * 60, 19 * 60 - 1)) / 1440.0;
          const bool cancelled = invoices == 5 || (invoices > 5 && rnd.Chance(0.03));
          if (cancelled && !f_.cancelledInvoice) f_.cancelledInvoice = invoices;
          Invoice(rnd, invoices, company, nextNumber[company - 1]++, customer.code, order, when, cancelled,
                  Round(value / parts, 2));
          if (invoices == 1 || when < f_.firstInvoice) f_.firstInvoice = when;
          if (when > f_.lastInvoice) f_.lastInvoice = when;
        }
        k += parts - 1;
      }
    }
  }

  int PickCompany(Random& rnd) {
    auto r = rnd.Range(0, 999);
    for (std::size_t i = 0; i < kCompanyShare.size(); ++i) {
      if (r < kCompanyShare[i]) return static_cast<int>(i) + 1;
      r -= kCompanyShare[i];
    }
    return 1;
  }

  // The order's items; returns their value at the prices of the order.
  double Items(Random& rnd, std::int64_t order, std::int64_t& item) {
    const int count = static_cast<int>(rnd.Range(1, 7));
    double total = 0;
    for (int i = 0; i < count; ++i) {
      const ProductInfo& p = products_[static_cast<std::size_t>(rnd.Range(0, nProducts_ - 1))];
      std::string type = "U";
      if (p.kg) type = rnd.Chance(0.8) ? "P" : "U";
      else if (p.unit != "UN") type = rnd.Chance(0.6) ? "E" : "U";
      else if (rnd.Chance(0.15)) type = "E";
      const bool shipped = rnd.Chance(0.75);
      double qty;
      V toInvoice, weighed = V::Null(), shippedQty = V::Null();
      if (type == "P") {
        qty = static_cast<double>(rnd.Range(2000, 150000)) / 1000.0;
        toInvoice = Num(rnd.Chance(0.9) ? qty : Round(qty * 0.9, 3));
        if (rnd.Chance(0.3)) weighed = Num(Round(qty * (0.97 + 0.06 * rnd.Unit()), 3));
      } else {
        qty = static_cast<double>(rnd.Range(1, type == "E" ? 30 : 60));
        const double r = rnd.Unit();
        toInvoice = r < 0.02 ? V::Null() : Num(r < 0.12 ? std::max(1.0, qty - 1) : qty);
        if (p.weightUnitKg && rnd.Chance(0.5)) weighed = Num(Round(qty * p.net * (0.97 + 0.06 * rnd.Unit()), 3));
        else if (rnd.Chance(0.05)) weighed = Num(0);
        if (shipped) {
          const double s = rnd.Unit();
          shippedQty = s < 0.7 ? Num(qty) : s < 0.8 ? Num(std::max(1.0, qty - 2)) : s < 0.9 ? V::Null() : Num(0);
        }
      }
      const bool noPrice = rnd.Chance(0.005);
      const double price = Round(p.price * (0.9 + 0.2 * rnd.Unit()), 2);
      if (!noPrice) total += qty * price;
      ++item;
      Emit(DemoTable::ItemPedido, {Int(item), Int(order), Int(p.id), Text(type), Num(qty), toInvoice, weighed,
                                   shippedQty, Int(shipped ? 1 : 0), Opt(!noPrice, Num(price))});
    }
    return total;
  }

  void Invoice(Random& rnd, std::int64_t id, int company, std::int64_t number, std::int64_t customer,
               std::int64_t order, TDateTime when, bool cancelled, double value) {
    const DateParts d = DecodeDateTime(when);
    AccessKeyParts key{};
    key.ufCode = companyUf_[company - 1];
    key.year = d.Year;
    key.month = d.Month;
    key.cnpj = companyCnpj_[company - 1];
    key.series = 1;
    key.number = number;
    key.code = rnd.Range(0, 99999999);
    char protocol[64];
    std::snprintf(protocol, sizeof protocol, "%02d%02d%011lld", key.ufCode % 100, d.Year % 100,
                  static_cast<long long>(id % 100000000000LL));
    Emit(DemoTable::NotaFiscal, {Int(id), Int(company), Int(number), Text("1"), Text(AccessKey(key)), Date(when),
                                 Text(protocol), Text(cancelled ? "C" : "A")});
    Emit(DemoTable::NotaSaida, {Int(id), Int(company), Int(number), Text("1"), Int(customer), Int(order), Date(when),
                                Int(id), Text(cancelled ? "C" : "N"), Num(value)});
  }

  // Pending accounting inconsistencies of the demo user, long descriptions
  // (past the 250 characters the listing's grid shows), and two of another user.
  void Inconsistencies() {
    Random rnd = root_.Fork("inconsistencias");
    int id = 0;
    auto add = [&](const std::string& user, int sentences) {
      std::string text;
      for (int s = 0; s < sentences; ++s) {
        if (!text.empty()) text += s % 3 == 0 ? "\n" : " ";
        text += rnd.Pick(std::span<const std::string_view>(kInconsistencyTexts));
      }
      text = Utf8Prefix(text, 4000);
      ++id;
      const int company = f_.visibleCompanies[static_cast<std::size_t>(rnd.Range(0, static_cast<std::int64_t>(f_.visibleCompanies.size()) - 1))];
      Emit(DemoTable::InconsistenciaPendente,
           {Int(id), Text(user), Int(company), Date(f_.periodEnd - static_cast<double>(rnd.Range(0, 2))),
            Int(rnd.Range(1, o_.invoices)), Text(rnd.Pick(std::span<const std::string_view>(kInconsistencyKinds))),
            Text(std::to_string(rnd.Range(1000, 999999)) + "/1"), Text(text)});
    };
    for (int i = 0; i < 5; ++i) add(o_.user, 2 + 2 * i);
    f_.pendingInconsistencies = 5;
    add("CONTABIL", 2);
    add("CONTABIL", 3);
  }

  const DemoOptions& o_;
  DemoSink& sink_;
  Random root_;
  DemoFacts f_;
  std::int64_t nRepresentatives_ = 0, nProducts_ = 0, nCustomers_ = 0, nDrivers_ = 0, nOthers_ = 0;
  std::vector<std::string> companyCnpj_;
  std::vector<int> companyUf_;
  std::vector<CustomerInfo> customers_;
  std::vector<ProductInfo> products_;
};

}  // namespace

std::span<const DemoTableShape> DemoTables() { return Tables(); }

const DemoTableShape& Shape(DemoTable table) {
  for (const auto& t : Tables())
    if (t.id == table) return t;
  throw EListError("Unknown demo table");
}

TDateTime DefaultDemoUntil() { return EncodeDate(2026, 12, 15); }

DemoFacts GenerateDemoData(const DemoOptions& options, DemoSink& sink) {
  return Generator(options, sink).Run();
}

}  // namespace korva::host
