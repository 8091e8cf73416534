// The report statement as the module sends it (Oracle SQL through the
// dialect and the engine) against the same statement written by hand for
// PostgreSQL and run through libpq, on the same server data, rows read the
// same way (single-row mode, every value read). The target: the dialect at
// most 1.10 times the hand-written statement's time.
//
//   KORVA_PG_URL=... bench_server_dialect [--days N] [--runs N]
//   KORVA_BENCH_SCALE sets the invoices of the database (default 100000).
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ServerBenchData.h"
#include "dbe/Engine.h"
#include "rtl/Exceptions.h"

namespace {

using korva::Variant;
using korva::bench::Clock;
using korva::bench::Median;

// Item quantities as the report's two correlated subqueries sum them.
const char* kNative = R"sql(
SELECT ro."SEQUENCIAL_ROMANEIO", mt."NOME" AS nome_motorista, mt."CODIGO_FUNCIONARIO" AS codigo_motorista,
       p."DATA_EMISSAO", p."DATA_ENTREGA", c."CODIGO_CLIENTE", c."RAZAO_SOCIAL" AS razao_social_cliente,
       c."NOME_FANTAZIA", ro."FRETE", c."CGC" AS cnpj_cliente, n."NOTA_SAIDA", n."SERIE", ro."PLACA_VEICULO",
       (SELECT sum(CASE WHEN i."TIPO_UNIDADE_MEDIDA" = 'P' THEN coalesce(i."QUANTIDADE_FATURAR", 0)
                        WHEN coalesce(pr."CODIGO_UNIDADE_PESO", pr."CODIGO_UNIDADE_MEDIDA") = 'KG'
                          THEN coalesce(pr."PESO_BRUTO", 0) * coalesce(i."QUANTIDADE_FATURAR", 0)
                        ELSE coalesce(pr."PESO_BRUTO", 0) / coalesce(pr."QUANTIDADE_EMBALAGEM", 1)
                             * coalesce(i."QUANTIDADE_FATURAR", 0) END)
          FROM "KORVA_VEN"."ITEM_PEDIDO" i JOIN "KORVA_VEN"."PRODUTO" pr ON pr."SEQUENCIAL_PRODUTO" = i."SEQUENCIAL_PRODUTO"
         WHERE i."SEQUENCIAL_PEDIDO" = p."SEQUENCIAL_PEDIDO") AS peso_bruto,
       (SELECT sum(coalesce(
                 CASE WHEN i."EXPEDIDO" = 1 THEN
                   CASE WHEN i."TIPO_UNIDADE_MEDIDA" = 'U' THEN
                     CASE WHEN coalesce(pr."CODIGO_UNIDADE_PESO", pr."CODIGO_UNIDADE_MEDIDA") = 'KG'
                          THEN CASE WHEN coalesce(i."QUANTIDADE_PESO", 0) = 0 THEN i."QUANTIDADE" * pr."PESO_LIQUIDO"
                                    ELSE i."QUANTIDADE_PESO" END * i."VALOR_UNITARIO"
                          ELSE CASE WHEN coalesce(i."QUANTIDADE_EXPEDIDO", 0) = 0 THEN i."QUANTIDADE"
                                    ELSE i."QUANTIDADE_EXPEDIDO" END * i."VALOR_UNITARIO" END
                   ELSE CASE WHEN coalesce(i."QUANTIDADE_PESO", 0) = 0 THEN i."QUANTIDADE"
                             ELSE i."QUANTIDADE_PESO" END * i."VALOR_UNITARIO" END
                 ELSE
                   CASE WHEN i."TIPO_UNIDADE_MEDIDA" = 'U' THEN
                     CASE WHEN coalesce(pr."CODIGO_UNIDADE_PESO", pr."CODIGO_UNIDADE_MEDIDA") = 'KG'
                          THEN i."QUANTIDADE" * pr."PESO_LIQUIDO" * i."VALOR_UNITARIO"
                          ELSE i."QUANTIDADE" * i."VALOR_UNITARIO" END
                   ELSE coalesce(i."QUANTIDADE", 0) * i."VALOR_UNITARIO" END
                 END, 0))
          FROM "KORVA_VEN"."ITEM_PEDIDO" i JOIN "KORVA_VEN"."PRODUTO" pr ON pr."SEQUENCIAL_PRODUTO" = i."SEQUENCIAL_PRODUTO"
         WHERE i."SEQUENCIAL_PEDIDO" = p."SEQUENCIAL_PEDIDO") AS valor_total,
       CASE WHEN p."SEQUENCIAL_LOCAL_ENTREGA" IS NULL THEN 0
            ELSE (SELECT sum(l."SEQUENCIAL_LOCAL_ENTREGA") FROM "KORVA_FIN"."LOCAL_ENTREGA" l
                   WHERE l."CODIGO_CLIENTE" = c."CODIGO_CLIENTE") END AS local_entrega,
       n."SITUACAO", nfe."CHAVE_ACESSO" AS codbarra, e."RAZAO_SOCIAL" AS razao_social_empresa, p."CODIGO_REPRESENTANTE",
       ec."DESCRICAO" AS descricao_especie_cobranca,
       CASE WHEN le."SEQUENCIAL_LOCAL_ENTREGA" IS NULL
            THEN concat('CEP: ', c."CEP", ' ', c."ENDERECO", ', ', c."NUMERO", ' - ', c."BAIRRO", ' - ', c."CIDADE", ' - ',
                        c."UF", ' - ', c."PONTO_REFERENCIA")
            ELSE concat('CEP: ', le."CEP", ' ', le."ENDERECO", ', ', le."NUMERO", ' - ', le."BAIRRO", ' - ', le."CIDADE",
                        ' - ', le."UF", ' - ', le."PONTO_REFERENCIA") END AS descricao_local_entrega,
       p."OBSERVACAO",
       CASE WHEN $1 = 0 THEN '< Todas >' ELSE e."RAZAO_SOCIAL" END AS p_empresa,
       CASE WHEN $2 = 0 THEN '< Todos >' ELSE $2::text END AS p_romaneio,
       to_char(timestamp '1899-12-30' + $4 * interval '1 day', 'DD/MM/YY') || ' à ' ||
         to_char(timestamp '1899-12-30' + $5 * interval '1 day', 'DD/MM/YY') AS p_periodo,
       tc."DESCRICAO" AS descricao_tipo_comissao, p."DATA_EMBARQUE",
       CASE WHEN $1 = 0 THEN '<Todas>' ELSE p."CODIGO_EMPRESA" || ' - ' || e."RAZAO_SOCIAL" END AS p_empresa_1,
       CASE WHEN $2 = 0 THEN '<Todos>' ELSE $2::text END AS p_romaneio_1,
       CASE WHEN $3 = 0 THEN '<Todos>' ELSE ro."CODIGO_MOTORISTA" || ' - ' || mt."NOME" END AS p_motorista,
       coalesce($6, '<Todas>') AS p_placa,
       p."NUMERO_PEDIDO", coalesce(p."VALOR_FRETE", 0) AS valor_frete,
       coalesce(se."DESCRICAO", 'NÃO DEFINDO') AS setor_entrega, upper(session_user) AS usuario
  FROM "KORVA_MAT"."NOTA_SAIDA" n
  JOIN "KORVA_VEN"."PEDIDO" p ON p."SEQUENCIAL_PEDIDO" = n."SEQUENCIAL_PEDIDO"
  JOIN "KORVA_FIN"."CLIENTE" c ON c."CODIGO_CLIENTE" = n."CODIGO_CLIENTE"
  JOIN "KORVA_VEN"."CATEGORIA_PEDIDO" ca ON ca."SEQUENCIAL_CATEGORIA_PEDIDO" = p."SEQUENCIAL_CATEGORIA_PEDIDO"
  JOIN "KORVA_FIN"."REPRESENTANTE" r ON r."CODIGO_REPRESENTANTE" = p."CODIGO_REPRESENTANTE"
  JOIN "KORVA_FIS"."EMPRESA" e ON e."CODIGO_EMPRESA" = n."CODIGO_EMPRESA"
  JOIN "KORVA_NFE"."NOTA_FISCAL" nfe ON nfe."ID_NOTA_FISCAL" = n."ID_NOTA_FISCAL"
  JOIN "KORVA_VEN"."ROMANEIO" ro ON ro."SEQUENCIAL_ROMANEIO" = p."SEQUENCIAL_ROMANEIO"
  LEFT JOIN "KORVA_RH"."FUNCIONARIO" mt ON mt."CODIGO_FUNCIONARIO" = ro."CODIGO_MOTORISTA"
  LEFT JOIN "KORVA_FIN"."ESPECIE_COBRANCA" ec ON ec."ID_ESPECIE_COBRANCA" = p."ID_ESPECIE_COBRANCA"
  LEFT JOIN "KORVA_FIN"."LOCAL_ENTREGA" le ON le."SEQUENCIAL_LOCAL_ENTREGA" = p."SEQUENCIAL_LOCAL_ENTREGA"
  LEFT JOIN "KORVA_FIN"."TIPO_COMISSAO" tc ON tc."ID_TIPO_COMISSAO" = r."ID_TIPO_COMISSAO"
  LEFT JOIN "KORVA_VEN"."SETOR_ENTREGA" se ON se."ID_SETOR_ENTREGA" = c."ID_SETOR_ENTREGA"
 WHERE p."CODIGO_EMPRESA" IN (SELECT "CODIGO_EMPRESA" FROM "KORVA"."EMPRESAS_PERMITIDAS")
   AND ($1 = 0 OR p."CODIGO_EMPRESA" = $1)
   AND ($2 = 0 OR ro."SEQUENCIAL_ROMANEIO" = $2)
   AND ro."CODIGO_MOTORISTA" = CASE WHEN $3 = 0 THEN ro."CODIGO_MOTORISTA" ELSE $3 END
   AND n."DATA_EMISSAO" BETWEEN $4 AND $5
   AND ($6 IS NULL OR coalesce(ro."PLACA_VEICULO", 'X') = $6)
   AND n."SITUACAO" <> 'C'
 ORDER BY ro."SEQUENCIAL_ROMANEIO", p."SEQUENCIAL_PEDIDO"
)sql";

// One timed pass over the statement. Both Dialect and Native return it, so main can take medians
// of the seconds and hold the two row counts against each other.
struct Timing {
  double seconds;
  long long rows;
};

// Runs the Oracle statement through the engine. The clock starts only after Prepare and Bind, so
// the figure covers Open and the reading of the rows. The connection is borrowed and stays open,
// ready for the next pass.
Timing Dialect(korva::dbe::Connection& c, const std::string& sql, double from, double to) {
  auto st = c.Prepare(sql);
  // Values are bound by name here and by position in Native. The two sets must select the same
  // rows, so a change to one needs the matching change in the other.
  st->Bind({{"placa", Variant("")},
            {"sequencial_romaneio", Variant(0.0)},
            {"codigo_motorista", Variant(0.0)},
            {"empresa", Variant(0.0)},
            {"data_inicial", Variant::FromDateTime(from)},
            {"data_final", Variant::FromDateTime(to)}});
  const auto t0 = Clock::now();
  long long rows = 0;
  auto cur = st->Open();
  // The column count is taken once, from the open cursor, and holds for every row.
  const int columns = static_cast<int>(cur->Fields().size());
  while (cur->Next()) {
    ++rows;
    // The values are thrown away on purpose. Reading them puts the cost of fetching each column
    // into the time, as PQgetvalue does in Native.
    for (int i = 0; i < columns; ++i) (void)cur->Value(i);
  }
  // The time is taken while the cursor and statement still exist; they are destroyed after the
  // return value is built, so closing them is not counted.
  return {std::chrono::duration<double>(Clock::now() - t0).count(), rows};
}

// Runs kNative once through libpq and reads it to the end. Unlike Dialect, which throws, it ends
// the process when the query fails.
Timing Native(PGconn* c, double from, double to) {
  // The dates travel as text with six decimals, so 45000.5 goes out as "45000.500000". The strings
  // are named variables because the values array keeps only pointers into them, which must stay
  // valid until the query is sent.
  const std::string f = std::to_string(from), t = std::to_string(to);
  // In the order $1 to $6: company, romaneio and driver at 0, which switches those filters off in
  // kNative, then the two ends of the period. The null pointer is SQL NULL, so "$6 IS NULL" holds
  // and no plate is filtered out.
  const char* values[] = {"0", "0", "0", f.c_str(), t.c_str(), nullptr};
  // PostgreSQL type OIDs, one per parameter in the same order. Stating them fixes the types
  // instead of leaving the server to infer them from uses such as "$1 = 0".
  const Oid types[] = {1700, 1700, 1700, 701, 701, 25};
  const auto t0 = Clock::now();
  // The null lengths and formats mean that all parameters are text, and the final 0 asks for text
  // results. A zero return means that the query was not sent.
  if (!PQsendQueryParams(c, kNative, 6, types, values, nullptr, nullptr, 0)) {
    std::fprintf(stderr, "%s", PQerrorMessage(c));
    std::exit(1);
  }
  // This has to come after the send and before the first PQgetResult. Without it libpq would
  // gather the whole result in memory first, and no row would arrive as PGRES_SINGLE_TUPLE.
  PQsetSingleRowMode(c);
  long long rows = 0;
  // PQgetResult must be called until it returns null, or the connection would refuse the next
  // pass's query.
  while (PGresult* r = PQgetResult(c)) {
    // Each row is a result of its own, followed by an empty PGRES_TUPLES_OK that marks the end.
    // Three rows thus give four results and a count of 3.
    if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
      ++rows;
      for (int i = 0; i < PQnfields(r); ++i) (void)PQgetvalue(r, 0, i);
    } else if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      std::fprintf(stderr, "%s", PQresultErrorMessage(r));
      std::exit(1);
    }
    // Every result belongs to the caller, so with one result per row a missed clear would leak
    // once per row.
    PQclear(r);
  }
  return {std::chrono::duration<double>(Clock::now() - t0).count(), rows};
}

}  // namespace

int main(int argc, char** argv) {
  int days = 31, runs = 5;
  // Options are read in name and value pairs. An unknown name is skipped with its value, and a
  // last name without a value is ignored: "--days 7 --runs" sets 7 days and keeps 5 runs.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--days") days = std::atoi(argv[i + 1]);
    else if (a == "--runs") runs = std::atoi(argv[i + 1]);
  }
  // Status 2 tells a run without a server from a failed one, which gives 1.
  if (korva::host::testing::AdminUrl().empty()) {
    std::fprintf(stderr, "%s\n", korva::host::testing::kNoServer);
    return 2;
  }
  try {
    // Declared before the engine connection, so it is destroyed after it when the block is left.
    korva::bench::ServerDemo demo("korva_dialect_bench", korva::bench::ScaleFromEnvironment(100000));
    // Both sides connect with this same URL, hence as the same user to the same database.
    const std::string url = demo.db.UrlAs("KORVA");
    auto engine = korva::dbe::Connection::Open(url);
    engine->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    PGconn* native = PQconnectdb(url.c_str());
    // PQconnectdb reports a failed connection through its status, so that is checked before the
    // first query.
    if (PQstatus(native) != CONNECTION_OK) {
      std::fprintf(stderr, "%s", PQerrorMessage(native));
      return 1;
    }
    // The engine's sessions run without the server's JIT; so does this one.
    PQclear(PQexec(native, "SET jit = off"));
    const std::string sql = korva::bench::ReportStatement();
    // Day numbers, with both ends included by BETWEEN in kNative. With a period end of 45000 and
    // 31 days, the range runs from 44969 to 45001.
    const double from = demo.facts.periodEnd - days, to = demo.facts.periodEnd + 1;
    Dialect(*engine, sql, from, to);   // warm the caches and plans
    Native(native, from, to);
    std::vector<double> d, n;
    long long dialectRows = 0, nativeRows = 0;
    for (int i = 0; i < runs; ++i) {
      // The two sides take turns within each round, so a slow spell on the server tends to touch
      // both. The first declarator is complete before the second starts, so they never overlap.
      const Timing a = Dialect(*engine, sql, from, to), b = Native(native, from, to);
      d.push_back(a.seconds);
      n.push_back(b.seconds);
      dialectRows = a.rows;
      nativeRows = b.rows;
    }
    PQfinish(native);
    std::printf("report statement, last %d days of %lld invoices: dialect %lld rows in %.3f s, hand-written %lld rows in"
                " %.3f s (medians of %d runs): %.2fx\n",
                days, korva::bench::ScaleFromEnvironment(100000), dialectRows, Median(d), nativeRows, Median(n), runs,
                Median(d) / Median(n));
    // The exit status depends on the row counts of the last round, not on the ratio: a slow
    // dialect still gives 0, while differing counts mean that the two statements are not
    // comparable.
    return dialectRows == nativeRows ? 0 : 1;
  } catch (const korva::Exception& e) {
    // Engine errors and failures while building the database arrive here, after the demo object
    // has been unwound.
    std::fprintf(stderr, "bench_server_dialect: %s\n", e.Message.c_str());
    return 1;
  }
}
