// UDeDadosParaJSON: the boleto API key tables.
#include "services/UDeDadosParaJSON.h"
#include <stdexcept>
#include <utility>
#include "rtl/SysUtils.h"

namespace korva::services::UDeDadosParaJSON {

namespace {

// Holds five fixed tables that map data-set columns to JSON keys and value kinds, and offers them
// as lookup lists. Initialize turns the constant rows into TCamposJSON lists through the two Build
// overloads and publishes them in global pointers; Finalize deletes them. Between those calls the
// Campos functions hand out the lists, and outside them they return nullptr. The pointers have no
// locking, so loading and unloading must not overlap with readers in other threads.
struct Row {
  const char* Coluna;  // the data-set column; "" where the key has no column
  const char* Chave;   // the JSON key
  TJSONTipoCampo Tipo;
};

// The boleto's own fields, in insertion order: the entry key is the column.
constexpr Row kTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
};

// Uses the same row form as the title table, so the entry is found by its column name and the JSON
// key is read from its object.
constexpr Row kImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

// The beneficiary, account and agreement tables are keyed by the JSON key;
// their mapping objects carry only the kind.
struct KeyRow {
  const char* Chave;
  TJSONTipoCampo Tipo;
};

// The order of the rows is the order of the indexes in the finished list: CedenteRazaoSocial is
// entry 0.
constexpr KeyRow kCedente[] = {
    {"CedenteRazaoSocial", tpString},         {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},             {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},      {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},      {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},  {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

// Two entries differ in kind from the rest: ContaValidacaoAtiva, at index 8, and
// ContaImpressaoAtualizada, at index 9, are booleans.
constexpr KeyRow kConta[] = {
    {"ContaCodigoBanco", tpString},     {"ContaAgencia", tpString},       {"ContaAgenciaDV", tpString},
    {"ContaNumero", tpString},          {"ContaNumeroDV", tpString},      {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString}, {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean}, {"ContaImpressaoAtualizada", tpBoolean},
};

// The kinds are mixed here, so a reader has to take the kind from the entry's object. Conta, at
// index 8, is an integer, while ConvenioNumero is a string.
constexpr KeyRow kConvenio[] = {
    {"ConvenioNumero", tpString},           {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},         {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},       {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},                   {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},            {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},        {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// Owned by the unit between Initialize and Finalize. Plain pointers, with
// no destructor of their own: the module's unload finalizes the unit after
// the static destructors at process exit, and must find them as they were.
TCamposJSON *gTitulo = nullptr, *gImpressao = nullptr, *gCedente = nullptr, *gConta = nullptr, *gConvenio = nullptr;

// Takes the array by reference so that its length is deduced; adding a row to a table needs no
// count changed elsewhere.
template <std::size_t N>
std::unique_ptr<TCamposJSON> Build(const Row (&rows)[N]) {
  auto list = std::make_unique<TCamposJSON>();
  // The column is stored twice, as the entry's key and inside the object. For BAIRRO the entry key
  // is BAIRRO and the object carries SacadoEnderecoBairro as its JSON key.
  for (const Row& r : rows) list->AddObject(r.Coluna, std::make_unique<TDeDadosParaJSON>(r.Coluna, r.Chave, r.Tipo));
  return list;
}

template <std::size_t N>
std::unique_ptr<TCamposJSON> Build(const KeyRow (&rows)[N]) {
  auto list = std::make_unique<TCamposJSON>();
  // The object gets an empty column and an empty JSON key. Code that walks these lists must take
  // the name from Strings(i), not from the object.
  for (const KeyRow& r : rows) list->AddObject(r.Chave, std::make_unique<TDeDadosParaJSON>("", "", r.Tipo));
  return list;
}

}  // namespace

// Throws for a negative index or one equal to Count. The reference points into the list, so do not
// keep it across an AddObject or past Finalize.
const std::string& TCamposJSON::Strings(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("TCamposJSON index " + std::to_string(index));
  return items_[static_cast<std::size_t>(index)].first;
}

// The list keeps ownership: callers must not delete the pointer, and it ends with the list.
TDeDadosParaJSON* TCamposJSON::Objects(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("TCamposJSON index " + std::to_string(index));
  return items_[static_cast<std::size_t>(index)].second.get();
}

// A linear search that ignores case, so "bairro" finds index 8 in the title list. With repeated
// keys the first entry wins; the later ones can be reached by index.
int TCamposJSON::IndexOf(std::string_view key) const noexcept {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (AnsiSameText(items_[i].first, key)) return static_cast<int>(i);
  // Absence is reported as -1, not thrown, unlike a bad index in Strings or Objects.
  return -1;
}

// Returns nullptr for an unknown key, so the result must be checked before use.
TDeDadosParaJSON* TCamposJSON::Find(std::string_view key) const noexcept {
  int i = IndexOf(key);
  return i < 0 ? nullptr : items_[static_cast<std::size_t>(i)].second.get();
}

// Appends without looking for the same key, which the title table relies on because several of its
// rows share one. Returns the new entry's index, 0 for the first.
int TCamposJSON::AddObject(std::string key, std::unique_ptr<TDeDadosParaJSON> object) {
  items_.emplace_back(std::move(key), std::move(object));
  return Count() - 1;
}

// These give nullptr before Initialize and after Finalize, so a caller must not keep the pointer
// across an unload.
const TCamposJSON* CamposTituloJSON() noexcept { return gTitulo; }
const TCamposJSON* CamposImpressaoJSON() noexcept { return gImpressao; }
const TCamposJSON* CamposCedenteJSON() noexcept { return gCedente; }
const TCamposJSON* CamposContaJSON() noexcept { return gConta; }
const TCamposJSON* CamposConvenioJSON() noexcept { return gConvenio; }

void Initialize() {
  // Testing one pointer is enough, since the five are set together below and cleared together in
  // Finalize.
  if (gTitulo) return;
  // Built aside and published together, so a failure leaves no half set.
  auto titulo = Build(kTitulo);
  auto impressao = Build(kImpressao);
  auto cedente = Build(kCedente);
  auto conta = Build(kConta);
  auto convenio = Build(kConvenio);
  // From here on nothing can throw: release only hands over the pointers. An exception in a Build
  // call above leaves the globals as they were and frees the lists already made.
  gTitulo = titulo.release();
  gImpressao = impressao.release();
  gCedente = cedente.release();
  gConta = conta.release();
  gConvenio = convenio.release();
}

void Finalize() noexcept {
  // Each pointer is cleared as its list is deleted, so a second call deletes nullptr, which does
  // nothing, and a later Initialize builds the lists anew.
  for (TCamposJSON** table : {&gTitulo, &gImpressao, &gCedente, &gConta, &gConvenio})
    delete std::exchange(*table, nullptr);
}

}  // namespace korva::services::UDeDadosParaJSON
