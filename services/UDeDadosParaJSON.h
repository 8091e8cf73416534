// UDeDadosParaJSON: the key tables of the boleto registration API. Each
// entry pairs a text key with a mapping object naming the data-set column
// that supplies a value, the JSON key it goes under, and how the value is
// written. Keys beginning "Titulo" describe the boleto, "Sacado" the payer,
// "Cedente" the beneficiary, "Conta" the bank account and "Convenio" the
// collection agreement. Built at load, freed at unload.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korva::services::UDeDadosParaJSON {

// The JSON kind of a value (ordinal values 0 to 6).
enum TJSONTipoCampo : int { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
  TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
      : FNomeColunaDataSet(std::move(ANomeColunaDataSet)),
        FNomeColunaAPI(std::move(ANomeColunaAPI)),
        FTipoDoCampoJSON(ATipoDoCampoJSon) {}

  const std::string& NomeColunaDataSet() const noexcept { return FNomeColunaDataSet; }
  void SetNomeColunaDataSet(std::string value) { FNomeColunaDataSet = std::move(value); }
  const std::string& NomeColunaAPI() const noexcept { return FNomeColunaAPI; }
  void SetNomeColunaAPI(std::string value) { FNomeColunaAPI = std::move(value); }
  TJSONTipoCampo TipoDoCampoJSON() const noexcept { return FTipoDoCampoJSON; }
  void SetTipoDoCampoJSON(TJSONTipoCampo value) noexcept { FTipoDoCampoJSON = value; }

private:
  std::string FNomeColunaDataSet;  // may be empty
  std::string FNomeColunaAPI;      // may be empty
  TJSONTipoCampo FTipoDoCampoJSON;
};

// A string list whose entries own their mapping objects; insertion order,
// duplicate keys allowed.
class TCamposJSON {
public:
  int Count() const noexcept { return static_cast<int>(items_.size()); }
  const std::string& Strings(int index) const;        // std::out_of_range past the end
  TDeDadosParaJSON* Objects(int index) const;
  // The first entry whose key equals `key` ignoring case, -1 when none.
  int IndexOf(std::string_view key) const noexcept;
  // The mapping of the first such entry, null when none.
  TDeDadosParaJSON* Find(std::string_view key) const noexcept;
  int AddObject(std::string key, std::unique_ptr<TDeDadosParaJSON> object);

private:
  std::vector<std::pair<std::string, std::unique_ptr<TDeDadosParaJSON>>> items_;
};

// The five tables; null before Initialize and after Finalize.
const TCamposJSON* CamposTituloJSON() noexcept;
const TCamposJSON* CamposImpressaoJSON() noexcept;
const TCamposJSON* CamposCedenteJSON() noexcept;
const TCamposJSON* CamposContaJSON() noexcept;
const TCamposJSON* CamposConvenioJSON() noexcept;

// Builds the tables in the order above (nothing when they exist).
void Initialize();
// Frees every mapping object, then each table, and clears its reference.
void Finalize() noexcept;

}  // namespace korva::services::UDeDadosParaJSON
