SELECT * FROM (
SELECT r.sequencial_romaneio "Código",        trunc(r.data) "Data",        r.placa_veiculo "Placa Veículo"   FROM korva_ven.romaneio r  ORDER BY r.data DESC
)
/* Clausula WHERE */
WHERE Lower("Placa Veículo") LIKE '%bc%' 
/* Clausula ORDER BY */
ORDER BY "Placa Veículo"