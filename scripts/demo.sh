#!/usr/bin/env bash
# The main job: installs what is needed, builds, makes a demo database and
# runs the load assembly report's statement on it (all companies, manifests
# and drivers, the last six months), writing the rows to demo-out/ven122.csv
# and printing the totals per manifest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "${BUILD_DIR:-$root/build}"
out=${DEMO_OUT:-$root/demo-out}
mkdir -p "$out"
host="${BUILD_DIR:-$root/build}/host/korva-host/korva-host"
sql="${BUILD_DIR:-$root/build}/host/korva-sql/korva-sql"
db="$out/demo.db"

"$host" demo-db --force --seed 1 --scale "${DEMO_SCALE:-2000}" "$db"

"$sql" --db "$db" -c "BEGIN KORVA.SET_NLS_PARAMETERS; END;" \
  --num empresa=0 --num sequencial_romaneio=0 --num codigo_motorista=0 --param placa= \
  --date data_inicial=2026-06-16 --date data_final=2026-12-15 \
  -c "$(cat "$root/tests/host/data/ven122_relatorio.sql")" > "$out/ven122.csv"
echo "report rows: $(($(wc -l < "$out/ven122.csv") - 1)) in $out/ven122.csv"

echo "orders and freight per manifest (first 15):"
"$sql" --db "$db" --date data_inicial=2026-06-16 --date data_final=2026-12-15 -c "
  select p.sequencial_romaneio romaneio, count(*) pedidos, sum(nvl(p.valor_frete, 0)) frete
    from korva_ven.pedido p, korva_mat.nota_saida n
   where n.sequencial_pedido = p.sequencial_pedido
     and n.situacao <> 'C'
     and n.data_emissao between :data_inicial and :data_final
   group by p.sequencial_romaneio
   order by p.sequencial_romaneio" | head -16
