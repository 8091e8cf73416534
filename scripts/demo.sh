#!/usr/bin/env bash
# The main job: installs what is needed, builds, makes a demo database and
# runs a query on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
out=${DEMO_OUT:-$root/demo-out}
mkdir -p "$out"
if [ -x "$root/build/host/korva-sql" ]; then
  db="$out/demo.db"
  rm -f "$db"
  "$root/build/host/korva-sql" --db "$db" \
    -c "CREATE TABLE korva_ven.romaneio (codigo_romaneio NUMBER(10) PRIMARY KEY, placa_veiculo VARCHAR2(20), data_saida DATE)" \
    -c "INSERT INTO korva_ven.romaneio VALUES (1, 'ABC1D23', TO_DATE('15/12/2026','DD/MM/YYYY'))" \
    -c "INSERT INTO korva_ven.romaneio VALUES (2, '', SYSDATE)" \
    -c "SELECT codigo_romaneio, NVL(placa_veiculo, 'sem placa') placa, TO_CHAR(data_saida, 'DD/MM/YYYY') saida FROM korva_ven.romaneio ORDER BY placa_veiculo"
else
  echo "korva-sql is not built yet" >&2
  exit 1
fi
