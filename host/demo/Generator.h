// The demo-data generator: for a seed and a number of invoices it produces
// every row of the demo database, always the same rows for the same input.
// Rows go to a sink table by table (parents before children), so the same
// generator feeds the engine or a test's counting sink.
#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/Variant.h"

namespace korva::host {

enum class DemoTable {
  UsuarioEmpresa, Entidade, Empresa, InconsistenciaPendente,
  TipoComissao, Representante, EspecieCobranca, Cliente, LocalEntrega,
  Funcionario, SetorEntrega, CategoriaPedido, Produto, Romaneio, Pedido, ItemPedido,
  NotaSaida, NotaFiscal,
};

struct DemoTableShape {
  DemoTable id;
  std::string_view name;                        // schema.table
  std::vector<std::string_view> columns;        // in the order of a row's values
};
// Every table the generator fills, in an order that inserts parents first.
std::span<const DemoTableShape> DemoTables();
const DemoTableShape& Shape(DemoTable table);

class DemoSink {
public:
  virtual ~DemoSink() = default;
  // One row: values in the order of Shape(table).columns.
  virtual void Row(DemoTable table, const std::vector<Variant>& values) = 0;
};

struct DemoOptions {
  std::uint64_t seed = 1;
  std::int64_t invoices = 1000;        // the scale: outgoing invoices to make
  TDateTime until = 0;                 // last day of the period; 0: the default day
  int months = 6;                      // length of the period of invoices
  std::string user = "KORVA";          // the demo user, whose permissions and
                                       // pending inconsistencies are made
};
// The last day of the period when DemoOptions::until is 0: a fixed day, so a
// seed gives the same database whenever and wherever it is built.
TDateTime DefaultDemoUntil();

// What the generated data holds for sure: tests and demos rely on these.
struct DemoFacts {
  std::map<DemoTable, std::int64_t> rows;
  std::vector<int> companies;          // every company code
  std::vector<int> visibleCompanies;   // the demo user may see these
  int hiddenCompany = 0;               // a company the demo user may not see
  std::int64_t manifestWithoutPlate = 0;     // has a driver
  std::int64_t manifestWithoutDriver = 0;    // has a plate
  std::int64_t manifestUnknownDriver = 0;    // driver code without employee
  std::int64_t unknownDriverCode = 0;
  std::int64_t cancelledInvoice = 0;         // id_nota_saida with situacao 'C'
  std::int64_t driverEntity = 0;             // a driver that is an active entity
  std::int64_t employeeWithoutEntity = 0;
  std::int64_t employeeInactiveEntity = 0;
  std::int64_t customerWithoutSector = 0;
  std::int64_t orderWithDeliveryPlace = 0;
  std::int64_t representativeWithoutCommission = 0;
  TDateTime firstInvoice = 0, lastInvoice = 0;   // issue dates (with time of day)
  TDateTime periodStart = 0, periodEnd = 0;      // whole days
  int pendingInconsistencies = 0;                // of the demo user
};

// Generates everything for the options into the sink. Raises
// korva::EConvertError for options out of range (invoices < 1 or past
// 10,000,000; months < 1).
DemoFacts GenerateDemoData(const DemoOptions& options, DemoSink& sink);

}  // namespace korva::host
