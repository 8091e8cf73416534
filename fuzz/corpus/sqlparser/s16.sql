SELECT * FROM (
SELECT r.sequencial_romaneio "Código",        trunc(r.data) "Data",        r.placa_veiculo "Placa Veículo"   FROM korva_ven.romaneio r  ORDER BY r.data DESC
)
/* Clausula WHERE */
/* Clausula ORDER BY */