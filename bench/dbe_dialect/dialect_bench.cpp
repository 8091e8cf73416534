// Benchmark: the load report's query (two correlated sums over the order
// items, a correlated delivery-place sum, five (+) outer joins, DECODE
// filters, ORDER BY) over 100,000 invoiced orders, run through the Oracle
// dialect layer (translate + prepare + run) and as the same query written by
// hand for SQLite (prepare + run). Prints the medians and their ratio.
//   build-*/bench/dbe_dialect_bench [orders] [runs]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "dbe/Types.h"
#include "dbe/oracle/Functions.h"
#include "dbe/oracle/Translator.h"
#include "rtl/DateTime.h"

using namespace korva;
using namespace korva::dbe;
using namespace korva::dbe::oracle;

using korva::bench::Median;

namespace {

// The table catalog Translate reads while it rewrites Oracle SQL. It starts empty, and Populate
// adds each table as its CREATE statement is translated, so the report can only be translated
// against these tables once Populate has run.
class BenchCatalog : public Catalog {
public:
  // The key is schema, a dot and name, matched exactly, case included. An unknown table gives
  // nullptr. The pointer leads into the map, whose entries do not move when others are added, so
  // it stays good as long as the entry is neither erased nor the catalog destroyed.
  const CatalogTable* FindTable(std::string_view s, std::string_view n) const override {
    auto it = tables.find(std::string(s) + "." + std::string(n));
    return it == tables.end() ? nullptr : &it->second;
  }
  // No stored routines exist here, so a lookup finds none whatever the name.
  const CatalogRoutine* FindRoutine(std::string_view, std::string_view, std::string_view) const override {
    return nullptr;
  }
  std::string DefaultSchema() const override { return "KORVA"; }
  // Public because Populate writes to it directly; its keys must be built the same way as in
  // FindTable.
  std::map<std::string, CatalogTable> tables;
};

// Accepts the success codes of both prepare and step, so one check serves either. The message
// belongs to the connection's latest call, so call this straight after the call it judges, before
// another one on the same connection replaces the text.
void Check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// For statements without parameters or results; the error carries the SQL text, since the schema
// and seed rows pass through here in long series.
void Exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    // The message is copied before sqlite3_free releases it; SQLite may also leave it null.
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m + " in " + sql);
  }
}

// Oracle DDL, translated one entry at a time in this order, so a table must stand before its
// indexes. The INSERT statements in Populate name no columns: adding, removing or moving a column
// here means changing the matching VALUES list too.
const char* kSchema[] = {
    "create table korva_fis.empresa (codigo_empresa number(4) primary key, razao_social varchar2(60))",
    "create table korva.empresas_permitidas (codigo_empresa number(4))",
    "create table korva_rh.funcionario (codigo_funcionario number(6) primary key, nome varchar2(60))",
    "create table korva_ven.romaneio (sequencial_romaneio number(10) primary key, codigo_empresa number(4), data date, placa_veiculo varchar2(20), codigo_motorista number(6), frete char(1))",
    "create table korva_fin.cliente (codigo_cliente number(8) primary key, razao_social varchar2(60), nome_fantazia varchar2(50), cgc varchar2(20), cep varchar2(9), endereco varchar2(60), numero varchar2(10), bairro varchar2(40), cidade varchar2(40), uf char(2), ponto_referencia varchar2(60), id_setor_entrega number)",
    "create table korva_ven.setor_entrega (id_setor_entrega number primary key, descricao varchar2(30))",
    "create table korva_ven.categoria_pedido (sequencial_categoria_pedido number primary key)",
    "create table korva_fin.representante (codigo_representante number primary key, id_tipo_comissao number)",
    "create table korva_fin.tipo_comissao (id_tipo_comissao number primary key, descricao varchar2(30))",
    "create table korva_fin.especie_cobranca (id_especie_cobranca number primary key, descricao varchar2(30))",
    "create table korva_fin.local_entrega (sequencial_local_entrega number primary key, codigo_cliente number, cep varchar2(9), endereco varchar2(60), numero varchar2(10), bairro varchar2(40), cidade varchar2(40), uf char(2), ponto_referencia varchar2(60))",
    "create table korva_ven.pedido (sequencial_pedido number primary key, codigo_empresa number(4), data_emissao date, data_entrega date, sequencial_local_entrega number, id_especie_cobranca number, sequencial_categoria_pedido number, codigo_representante number, sequencial_romaneio number, observacao varchar2(1024), numero_pedido varchar2(15), valor_frete number(12,2), data_embarque date)",
    "create table korva_mat.nota_saida (nota_saida number primary key, serie varchar2(3), codigo_cliente number, sequencial_pedido number, codigo_empresa number(4), data_emissao date, id_nota_fiscal number, situacao char(1))",
    "create table korva_nfe.nota_fiscal (id_nota_fiscal number primary key, chave_acesso varchar2(44))",
    "create table korva_ven.produto (sequencial_produto number primary key, codigo_unidade_peso varchar2(3), codigo_unidade_medida varchar2(3), peso_bruto number, quantidade_embalagem number, peso_liquido number)",
    "create table korva_ven.item_pedido (sequencial_pedido number not null, sequencial_produto number, tipo_unidade_medida char(1), quantidade_faturar number, expedido number(1), quantidade_peso number, quantidade number, valor_unitario number, quantidade_expedido number)",
    "create index korva_ven.ix_item_pedido on korva_ven.item_pedido (sequencial_pedido)",
    "create index korva_fin.ix_local_cliente on korva_fin.local_entrega (codigo_cliente)",
    "create index korva_mat.ix_nota_emissao on korva_mat.nota_saida (data_emissao)",
};

// The report statement as the host's tests keep it (the one copy they all read).
const std::string& Report() {
  // Read once, on the first call, and kept for the life of the process. The first call falls in
  // the plan printout or the warm-up run, so the measured runs translate from memory and do not
  // time the file. If reading throws, the next call tries again.
  static const std::string text = [] {
    // The source directory is fixed when the program is built, so the report file must still be
    // there when it runs.
    const std::string path = std::string(KORVA_SOURCE_DIR) + "/tests/host/data/ven122_relatorio.sql";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

// Parameters are numbered: ?1 company, ?2 manifest, ?3 driver, ?4 plate, ?5 and ?6 the date range,
// ?7 the user. A 0, or a NULL plate, switches a filter off by comparing the column with itself.
// IFNULL surrounds the joined address parts because one NULL would make SQLite's whole || result
// NULL, and * 1.0 keeps the division from truncating integers. Adding 2415018.5 turns a day number
// into the Julian day strftime reads. Each quoted "SCHEMA.TABLE" is a single SQLite identifier,
// dot included.
const char* kHandWritten = R"(
SELECT ro.SEQUENCIAL_ROMANEIO, mt.NOME AS NOME_MOTORISTA, mt.CODIGO_FUNCIONARIO AS CODIGO_MOTORISTA,
  p.DATA_EMISSAO, p.DATA_ENTREGA, c.CODIGO_CLIENTE, c.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE, c.NOME_FANTAZIA,
  ro.FRETE, c.CGC AS CNPJ_CLIENTE, n.NOTA_SAIDA, n.SERIE, ro.PLACA_VEICULO,
  (SELECT SUM(CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'P' THEN COALESCE(i.QUANTIDADE_FATURAR, 0)
                   WHEN COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'
                     THEN COALESCE(pr.PESO_BRUTO, 0) * COALESCE(i.QUANTIDADE_FATURAR, 0)
                   ELSE (COALESCE(pr.PESO_BRUTO, 0) * 1.0 / COALESCE(pr.QUANTIDADE_EMBALAGEM, 1)) * COALESCE(i.QUANTIDADE_FATURAR, 0) END)
     FROM "KORVA_VEN.ITEM_PEDIDO" i, "KORVA_VEN.PRODUTO" pr
    WHERE pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO AND i.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO) AS PESO_BRUTO,
  (SELECT SUM(COALESCE(CASE WHEN i.EXPEDIDO = 1 THEN
              CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN
                   CASE WHEN COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'
                        THEN CASE WHEN COALESCE(i.QUANTIDADE_PESO, 0) = 0 THEN i.QUANTIDADE * pr.PESO_LIQUIDO ELSE i.QUANTIDADE_PESO END * i.VALOR_UNITARIO
                        ELSE CASE WHEN COALESCE(i.QUANTIDADE_EXPEDIDO, 0) = 0 THEN i.QUANTIDADE ELSE i.QUANTIDADE_EXPEDIDO END * i.VALOR_UNITARIO END
              ELSE CASE WHEN COALESCE(i.QUANTIDADE_PESO, 0) = 0 THEN i.QUANTIDADE ELSE i.QUANTIDADE_PESO END * i.VALOR_UNITARIO END
            ELSE
              CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN
                   CASE WHEN COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'
                        THEN i.QUANTIDADE * pr.PESO_LIQUIDO * i.VALOR_UNITARIO ELSE i.QUANTIDADE * i.VALOR_UNITARIO END
              ELSE COALESCE(i.QUANTIDADE, 0) * i.VALOR_UNITARIO END
            END, 0))
     FROM "KORVA_VEN.ITEM_PEDIDO" i, "KORVA_VEN.PRODUTO" pr
    WHERE pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO AND i.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO) AS VALOR_TOTAL,
  CASE WHEN p.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN 0
       ELSE (SELECT SUM(x.SEQUENCIAL_LOCAL_ENTREGA) FROM "KORVA_FIN.LOCAL_ENTREGA" x WHERE x.CODIGO_CLIENTE = c.CODIGO_CLIENTE) END AS LOCAL_ENTREGA,
  n.SITUACAO, nfe.CHAVE_ACESSO AS CODBARRA, e.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, p.CODIGO_REPRESENTANTE,
  ec.DESCRICAO AS DESCRICAO_ESPECIE_COBRANCA,
  CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NULL
       THEN 'CEP: ' || IFNULL(c.CEP, '') || ' ' || IFNULL(c.ENDERECO, '') || ', ' || IFNULL(c.NUMERO, '') || ' - ' || IFNULL(c.BAIRRO, '') || ' - ' || IFNULL(c.CIDADE, '') || ' - ' || IFNULL(c.UF, '') || ' - ' || IFNULL(c.PONTO_REFERENCIA, '')
       ELSE 'CEP: ' || IFNULL(le.CEP, '') || ' ' || IFNULL(le.ENDERECO, '') || ', ' || IFNULL(le.NUMERO, '') || ' - ' || IFNULL(le.BAIRRO, '') || ' - ' || IFNULL(le.CIDADE, '') || ' - ' || IFNULL(le.UF, '') || ' - ' || IFNULL(le.PONTO_REFERENCIA, '') END AS DESCRICAO_LOCAL_ENTREGA,
  p.OBSERVACAO,
  CASE ?1 WHEN 0 THEN '< Todas >' ELSE e.RAZAO_SOCIAL END AS P_EMPRESA,
  CASE ?2 WHEN 0 THEN '< Todos >' ELSE ?2 END AS P_ROMANEIO,
  strftime('%d/%m/%Y', ?5 + 2415018.5) || ' à ' || strftime('%d/%m/%Y', ?6 + 2415018.5) AS P_PERIODO,
  tc.DESCRICAO AS DESCRICAO_TIPO_COMISSAO, p.DATA_EMBARQUE,
  CASE ?1 WHEN 0 THEN '<Todas>' ELSE p.CODIGO_EMPRESA || ' - ' || IFNULL(e.RAZAO_SOCIAL, '') END AS P_EMPRESA_1,
  CASE ?2 WHEN 0 THEN '<Todos>' ELSE ?2 END AS P_ROMANEIO_1,
  CASE ?3 WHEN 0 THEN '<Todos>' ELSE IFNULL(ro.CODIGO_MOTORISTA, '') || ' - ' || IFNULL(mt.NOME, '') END AS P_MOTORISTA,
  CASE WHEN ?4 IS NULL THEN '<Todas>' ELSE ?4 END AS P_PLACA,
  p.NUMERO_PEDIDO, IFNULL(p.VALOR_FRETE, 0) AS VALOR_FRETE, IFNULL(se.DESCRICAO, 'NÃO DEFINDO') AS SETOR_ENTREGA,
  trim(?7) AS USUARIO
FROM "KORVA_FIN.CLIENTE" c, "KORVA_VEN.CATEGORIA_PEDIDO" ca, "KORVA_MAT.NOTA_SAIDA" n, "KORVA_VEN.PEDIDO" p,
     "KORVA_VEN.ROMANEIO" ro, "KORVA_FIN.REPRESENTANTE" r, "KORVA_FIS.EMPRESA" e, "KORVA_NFE.NOTA_FISCAL" nfe
  LEFT JOIN "KORVA_FIN.LOCAL_ENTREGA" le ON le.SEQUENCIAL_LOCAL_ENTREGA = p.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN "KORVA_FIN.ESPECIE_COBRANCA" ec ON ec.ID_ESPECIE_COBRANCA = p.ID_ESPECIE_COBRANCA
  LEFT JOIN "KORVA_RH.FUNCIONARIO" mt ON mt.CODIGO_FUNCIONARIO = ro.CODIGO_MOTORISTA
  LEFT JOIN "KORVA_FIN.TIPO_COMISSAO" tc ON tc.ID_TIPO_COMISSAO = r.ID_TIPO_COMISSAO
  LEFT JOIN "KORVA_VEN.SETOR_ENTREGA" se ON se.ID_SETOR_ENTREGA = c.ID_SETOR_ENTREGA
WHERE c.CODIGO_CLIENTE = n.CODIGO_CLIENTE
  AND ca.SEQUENCIAL_CATEGORIA_PEDIDO = p.SEQUENCIAL_CATEGORIA_PEDIDO
  AND p.CODIGO_REPRESENTANTE = r.CODIGO_REPRESENTANTE
  AND n.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO
  AND n.CODIGO_EMPRESA = e.CODIGO_EMPRESA
  AND p.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM "KORVA.EMPRESAS_PERMITIDAS")
  AND ro.SEQUENCIAL_ROMANEIO = p.SEQUENCIAL_ROMANEIO
  AND p.CODIGO_EMPRESA = CASE ?1 WHEN 0 THEN p.CODIGO_EMPRESA ELSE ?1 END
  AND ro.SEQUENCIAL_ROMANEIO = CASE ?2 WHEN 0 THEN ro.SEQUENCIAL_ROMANEIO ELSE ?2 END
  AND ro.CODIGO_MOTORISTA = CASE ?3 WHEN 0 THEN ro.CODIGO_MOTORISTA ELSE ?3 END
  AND n.DATA_EMISSAO BETWEEN ?5 AND ?6
  AND n.ID_NOTA_FISCAL = nfe.ID_NOTA_FISCAL
  AND IFNULL(ro.PLACA_VEICULO, 'X') = CASE WHEN ?4 IS NULL THEN IFNULL(ro.PLACA_VEICULO, 'X') ELSE ?4 END
  AND n.SITUACAO <> 'C'
ORDER BY ro.SEQUENCIAL_ROMANEIO, p.SEQUENCIAL_PEDIDO
)";

// A linear congruential generator with a fixed seed, so equal order counts give equal data from
// run to run. Each draw advances the one state: adding, removing or reordering a call changes the
// data drawn after it.
struct Lcg {
  unsigned long long s = 12345;
  // Gives 0 to n - 1; n must be above zero. The multiplication wraps modulo 2^64 by design, and
  // the shift drops the low bits, which repeat after short periods in such a generator.
  int Next(int n) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((s >> 33) % static_cast<unsigned long long>(n));
  }
};

// Creates the tables, loads rows whose numbers follow from the order count, then gathers
// statistics. The catalog is filled along the way, so this must come before the report is
// translated.
void Populate(sqlite3* db, BenchCatalog& catalog, int orders) {
  for (const char* sql : kSchema) {
    Translation t = Translate(sql, catalog);
    Exec(db, t.sqlite);
    // Only a statement that created a table carries this; storing it at once lets the next
    // statements be translated with the table known.
    if (t.created) catalog.tables[t.created->schema + "." + t.created->name] = *t.created;
  }
  // One transaction spans the whole load, so the inserts do not commit one by one.
  Exec(db, "BEGIN");
  Lcg rng;
  const double day0 = EncodeDate(2026, 1, 1);
  // For 100,000 orders this makes 2,000 clients, 1,000 manifests and 3,000 delivery places. The
  // minimums keep the ranges handed to Next above zero for tiny order counts: 100 orders still get
  // 10, 5 and 15.
  const int clients = std::max(10, orders / 50), manifests = std::max(5, orders / 100), places = clients * 3 / 2;
  auto run = [&](const std::string& sql) { Exec(db, sql); };
  for (int e = 1; e <= 3; ++e) {
    run("INSERT INTO \"KORVA_FIS.EMPRESA\" VALUES (" + std::to_string(e) + ", 'Empresa " + std::to_string(e) + "')");
    // Company 3 is left out of the permitted list, but orders only use companies 1 and 2, so the
    // permission filter is evaluated without dropping rows.
    if (e < 3) run("INSERT INTO \"KORVA.EMPRESAS_PERMITIDAS\" VALUES (" + std::to_string(e) + ")");
  }
  for (int f = 1; f <= 50; ++f)
    run("INSERT INTO \"KORVA_RH.FUNCIONARIO\" VALUES (" + std::to_string(f) + ", 'Motorista " + std::to_string(f) + "')");
  run("INSERT INTO \"KORVA_VEN.SETOR_ENTREGA\" VALUES (1, 'Centro'), (2, 'Norte')");
  run("INSERT INTO \"KORVA_VEN.CATEGORIA_PEDIDO\" VALUES (1), (2)");
  run("INSERT INTO \"KORVA_FIN.TIPO_COMISSAO\" VALUES (1, 'Normal'), (2, 'Especial')");
  run("INSERT INTO \"KORVA_FIN.ESPECIE_COBRANCA\" VALUES (1, 'Boleto'), (2, 'Cheque')");
  // Every fourth representative has no commission type, which gives the outer join to that table
  // rows without a match.
  for (int r = 1; r <= 20; ++r)
    run("INSERT INTO \"KORVA_FIN.REPRESENTANTE\" VALUES (" + std::to_string(r) + ", " + (r % 4 ? std::to_string(r % 2 + 1) : "NULL") + ")");
  // The NULLs steer the weight sums into their different branches. Product 9 has no weight unit,
  // falls back to 'UN' and so divides: 3.5 / 4 = 0.875 per unit. Product 10 has 'KG' and uses its
  // 4.5 directly, so its NULL package quantity is not consulted.
  for (int p = 1; p <= 100; ++p)
    run("INSERT INTO \"KORVA_VEN.PRODUTO\" VALUES (" + std::to_string(p) + ", " + (p % 3 ? "'KG'" : "NULL") + ", 'UN', " +
        std::to_string(1 + p % 7) + ".5, " + (p % 5 ? std::to_string(p % 5) : "NULL") + ", " + std::to_string(1 + p % 4) + ")");
  sqlite3_stmt* st = nullptr;
  // One bound number feeds the whole row. Every third client lacks a reference point and every
  // fourth a delivery sector, so client 12 lacks both.
  Check(db, sqlite3_prepare_v2(db, "INSERT INTO \"KORVA_FIN.CLIENTE\" VALUES (?1, 'Cliente ' || ?1, 'Fantasia', '11222333000144', '50000-000', 'Rua', ?1, 'Bairro', 'Recife', 'PE', CASE WHEN ?1 % 3 = 0 THEN NULL ELSE 'Ref' END, CASE WHEN ?1 % 4 = 0 THEN NULL ELSE 1 + ?1 % 2 END)", -1, &st, nullptr));
  for (int c = 1; c <= clients; ++c) {
    sqlite3_bind_int(st, 1, c);
    Check(db, sqlite3_step(st));
    // A statement must be reset after its step before SQLite accepts new bindings; the same holds
    // for each prepared insert below.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  Check(db, sqlite3_prepare_v2(db, "INSERT INTO \"KORVA_FIN.LOCAL_ENTREGA\" VALUES (?1, ?2, '50100-000', 'Rua Local', '10', 'Derby', 'Recife', 'PE', NULL)", -1, &st, nullptr));
  for (int l = 1; l <= places; ++l) {
    sqlite3_bind_int(st, 1, l);
    // Places fall on clients at random, one and a half on average, so the correlated sum over a
    // client's places meets none, one or several rows.
    sqlite3_bind_int(st, 2, 1 + rng.Next(clients));
    Check(db, sqlite3_step(st));
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  // Every tenth manifest has no plate, which is why the queries wrap the plate in IFNULL: NULL =
  // NULL would not be true and would lose those rows.
  Check(db, sqlite3_prepare_v2(db, "INSERT INTO \"KORVA_VEN.ROMANEIO\" VALUES (?1, ?2, ?3, CASE WHEN ?1 % 10 = 0 THEN NULL ELSE 'ABC' || ?1 END, ?4, 'C')", -1, &st, nullptr));
  for (int m = 1; m <= manifests; ++m) {
    sqlite3_bind_int(st, 1, m);
    // The same formula as for an order's company below, so a manifest and its orders agree on the
    // company.
    sqlite3_bind_int(st, 2, 1 + m % 2);
    sqlite3_bind_double(st, 3, day0 + rng.Next(60));
    sqlite3_bind_int(st, 4, 1 + rng.Next(50));
    Check(db, sqlite3_step(st));
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_stmt* ped = nullptr;
  sqlite3_stmt* nota = nullptr;
  sqlite3_stmt* nfe = nullptr;
  sqlite3_stmt* item = nullptr;
  Check(db, sqlite3_prepare_v2(db, "INSERT INTO \"KORVA_VEN.PEDIDO\" VALUES (?1, ?2, ?3, ?3 + 5, ?4, ?5, 1 + ?1 % 2, ?6, ?7, 'Obs', ?1 || '/1', ?8, ?3 + 1)", -1, &ped, nullptr));
  // Invoice number, order number and fiscal note id are all ?1, so each order has exactly one
  // invoice and one note and the joins do not multiply rows.
  Check(db, sqlite3_prepare_v2(db, "INSERT INTO \"KORVA_MAT.NOTA_SAIDA\" VALUES (?1, '1', ?2, ?1, ?3, ?4, ?1, ?5)", -1, &nota, nullptr));
  Check(db, sqlite3_prepare_v2(db, "INSERT INTO \"KORVA_NFE.NOTA_FISCAL\" VALUES (?1, 'CHAVE' || ?1)", -1, &nfe, nullptr));
  // ?4 appears twice: the quantity to invoice and the ordered quantity are equal in every item.
  Check(db, sqlite3_prepare_v2(db, "INSERT INTO \"KORVA_VEN.ITEM_PEDIDO\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?4, ?7, ?8)", -1, &item, nullptr));
  for (int o = 1; o <= orders; ++o) {
    const int manifest = 1 + rng.Next(manifests);
    const int company = 1 + manifest % 2;
    // A day within the first 60 of the year plus a whole hour as a fraction: day 10 at 18:00 is
    // day0 + 10.75.
    const double date = day0 + rng.Next(60) + rng.Next(24) / 24.0;
    sqlite3_bind_int(ped, 1, o);
    sqlite3_bind_int(ped, 2, company);
    sqlite3_bind_double(ped, 3, date);
    // Without a place no random number is drawn, so the sequence after this point depends on the
    // order number as well.
    if (o % 3) sqlite3_bind_int(ped, 4, 1 + rng.Next(places)); else sqlite3_bind_null(ped, 4);
    if (o % 5) sqlite3_bind_int(ped, 5, 1 + o % 2); else sqlite3_bind_null(ped, 5);
    sqlite3_bind_int(ped, 6, 1 + rng.Next(20));
    sqlite3_bind_int(ped, 7, manifest);
    if (o % 7) sqlite3_bind_double(ped, 8, rng.Next(1000) / 10.0); else sqlite3_bind_null(ped, 8);
    Check(db, sqlite3_step(ped));
    sqlite3_reset(ped);
    sqlite3_bind_int(nota, 1, o);
    sqlite3_bind_int(nota, 2, 1 + rng.Next(clients));
    sqlite3_bind_int(nota, 3, company);
    sqlite3_bind_double(nota, 4, date);
    // Every fiftieth invoice gets status C, which the hand-written query filters out; with 100,000
    // orders it returns 98,000 rows. SQLITE_STATIC fits because string literals outlive the
    // statement.
    sqlite3_bind_text(nota, 5, o % 50 ? "N" : "C", -1, SQLITE_STATIC);
    Check(db, sqlite3_step(nota));
    sqlite3_reset(nota);
    sqlite3_bind_int(nfe, 1, o);
    Check(db, sqlite3_step(nfe));
    sqlite3_reset(nfe);
    for (int k = 0; k < 2; ++k) {
      sqlite3_bind_int(item, 1, o);
      sqlite3_bind_int(item, 2, 1 + rng.Next(100));
      sqlite3_bind_text(item, 3, rng.Next(3) ? "U" : "P", -1, SQLITE_STATIC);
      sqlite3_bind_int(item, 4, 1 + rng.Next(10));
      sqlite3_bind_int(item, 5, rng.Next(2));
      // Yields NULL, 0 or 1 to 4, since the value sum treats NULL and 0 alike and falls back to
      // the plain quantity. The shipped quantity below is drawn the same way.
      if (rng.Next(2)) sqlite3_bind_int(item, 6, rng.Next(5)); else sqlite3_bind_null(item, 6);
      sqlite3_bind_double(item, 7, 1 + rng.Next(500) / 10.0);
      if (rng.Next(2)) sqlite3_bind_int(item, 8, rng.Next(5)); else sqlite3_bind_null(item, 8);
      Check(db, sqlite3_step(item));
      sqlite3_reset(item);
    }
  }
  for (sqlite3_stmt* s : {ped, nota, nfe, item}) sqlite3_finalize(s);
  Exec(db, "COMMIT");
  // Comes after the load so that the planner has statistics on the real rows when it plans either
  // query.
  Exec(db, "ANALYZE");
}

// What one run yields: its time, and a row count and checksum by which the two queries' results
// are compared.
struct Outcome {
  double seconds = 0;
  long rows = 0;
  double checksum = 0;
};

// Steps every row and reads every column, as a client would.
Outcome Drain(sqlite3* db, sqlite3_stmt* st, std::chrono::steady_clock::time_point start) {
  Outcome o;
  int rc;
  const int cols = sqlite3_column_count(st);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++o.rows;
    for (int c = 0; c < cols; ++c) {
      // Numbers add their value and texts their length in bytes; NULLs add nothing. A row of 7,
      // 2.5 and 'Norte' adds 14.5. Texts of equal length therefore count the same.
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: o.checksum += sqlite3_column_double(st, c); break;
        case SQLITE_TEXT: o.checksum += sqlite3_column_bytes(st, c); sqlite3_column_text(st, c); break;
        default: break;
      }
    }
  }
  // The loop also ends on an error, so a run cut short throws here and is not reported as a fast
  // one.
  Check(db, rc);
  // Drain finishes the statement its caller prepared, so callers must not use it afterwards; the
  // clock stops only after this.
  sqlite3_finalize(st);
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return o;
}

// The clock starts before translation, so the time covers translating, preparing, binding and
// reading all rows.
Outcome RunDialect(sqlite3* db, const Catalog& catalog, double from, double to) {
  const auto start = std::chrono::steady_clock::now();
  TranslateOptions options;
  // Names stand without the colon, as they come back in t.params.
  options.paramTypes = {{"PLACA", FieldType::Text}, {"SEQUENCIAL_ROMANEIO", FieldType::Float},
                        {"CODIGO_MOTORISTA", FieldType::Float}, {"EMPRESA", FieldType::Float},
                        {"DATA_INICIAL", FieldType::DateTime}, {"DATA_FINAL", FieldType::DateTime}};
  const Translation t = Translate(Report(), catalog, options);
  sqlite3_stmt* st = nullptr;
  Check(db, sqlite3_prepare_v2(db, t.sqlite.c_str(), -1, &st, nullptr));
  // Entry i of the list names SQLite parameter i + 1. Binding goes by name, so it does not rely on
  // the order in which the translator numbers them.
  for (std::size_t i = 0; i < t.params.size(); ++i) {
    const std::string& p = t.params[i];
    const int k = static_cast<int>(i) + 1;
    // The filter values must match those in RunHandWritten, or the two row counts and checksums
    // stop being comparable. A name not listed here is bound to 0.
    if (p == "PLACA") sqlite3_bind_null(st, k);
    else if (p == "DATA_INICIAL") sqlite3_bind_double(st, k, from);
    else if (p == "DATA_FINAL") sqlite3_bind_double(st, k, to);
    else sqlite3_bind_double(st, k, 0);
  }
  return Drain(db, st, start);
}

// The baseline: the same clock and the same Drain, with no translation step.
Outcome RunHandWritten(sqlite3* db, double from, double to) {
  const auto start = std::chrono::steady_clock::now();
  sqlite3_stmt* st = nullptr;
  Check(db, sqlite3_prepare_v2(db, kHandWritten, -1, &st, nullptr));
  // Zero for company, manifest and driver, and NULL for the plate, leave those filters open.
  sqlite3_bind_int(st, 1, 0);
  sqlite3_bind_int(st, 2, 0);
  sqlite3_bind_int(st, 3, 0);
  sqlite3_bind_null(st, 4);
  sqlite3_bind_double(st, 5, from);
  sqlite3_bind_double(st, 6, to);
  sqlite3_bind_text(st, 7, "KORVA", -1, SQLITE_STATIC);
  return Drain(db, st, start);
}

}  // namespace

int main(int argc, char** argv) {
  const int orders = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  // Declared outside the try block, so it is still alive when the connection closes, on the
  // failure path too.
  SessionState session;
  session.nlsDateFormat = "DD/MM/YYYY";
  // Done before Populate, so the functions are in place before any translated statement runs.
  RegisterOracleFunctions(db, &session);
  BenchCatalog catalog;
  try {
    Populate(db, catalog, orders);
    // The generated dates all lie in the first 60 days, so this range keeps every invoice while
    // the date condition is still evaluated.
    const double from = EncodeDate(2026, 1, 1), to = EncodeDate(2026, 12, 31);
    std::vector<double> dialect, hand;
    Outcome d, h;
    // Setting this variable, to whatever value, prints both query plans first; the benchmark then
    // runs as usual. EXPLAIN QUERY PLAN does not run the query, so its parameters stay unbound.
    if (std::getenv("KORVA_BENCH_PLAN")) {
      TranslateOptions options;
      options.paramTypes = {{"DATA_INICIAL", FieldType::DateTime}, {"DATA_FINAL", FieldType::DateTime}};
      const std::string sql = "EXPLAIN QUERY PLAN " + Translate(Report(), catalog, options).sqlite;
      for (const std::string& q : {sql, std::string("EXPLAIN QUERY PLAN ") + kHandWritten}) {
        sqlite3_stmt* st = nullptr;
        Check(db, sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr));
        while (sqlite3_step(st) == SQLITE_ROW) std::printf("  %s\n", sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
        std::printf("--\n");
      }
    }
    RunDialect(db, catalog, from, to);  // warm the page cache
    RunHandWritten(db, from, to);
    // The two queries take turns, so a slow spell of the machine tends to touch both. Only the
    // times of all runs are kept; d and h end up holding the last run's rows and checksum.
    for (int i = 0; i < runs; ++i) {
      d = RunDialect(db, catalog, from, to);
      h = RunHandWritten(db, from, to);
      dialect.push_back(d.seconds);
      hand.push_back(h.seconds);
    }
    // A ratio above 1 means the dialect layer costs time: 220 ms against 200 ms gives 1.100.
    const double md = Median(dialect), mh = Median(hand);
    std::printf("orders %d, rows %ld (dialect) / %ld (hand-written), runs %d\n", orders, d.rows, h.rows, runs);
    // The tolerance is relative, one millionth of the hand-written checksum, because
    // floating-point sums can differ slightly with the order of adding. A difference is only
    // printed; the exit status stays 0.
    std::printf("checksums %.6f / %.6f %s\n", d.checksum, h.checksum,
                std::fabs(d.checksum - h.checksum) <= 1e-6 * std::fabs(h.checksum) ? "(agree)" : "(DIFFER)");
    std::printf("median dialect %.1f ms, hand-written %.1f ms, ratio %.3f\n", md * 1000, mh * 1000, md / mh);
    // The translation alone (the engine translates when a statement is prepared).
    const auto t0 = std::chrono::steady_clock::now();
    const int translations = 200;
    for (int i = 0; i < translations; ++i) Translate(Report(), catalog);
    // Seconds per translation, printed as microseconds: 0.1 s for 200 translations is 0.0005 s, or
    // 500 us.
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / translations;
    std::printf("translating the report query: %.0f us\n", each * 1e6);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    sqlite3_close(db);
    return 1;
  }
  sqlite3_close(db);
  return 0;
}
