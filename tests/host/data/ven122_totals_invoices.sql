-- The load assembly report's invoices and freight per manifest, written
-- apart from the report's statement: plain joins, one row per invoice;
-- a manifest has one plate.
SELECT p.sequencial_romaneio romaneio, COUNT(*) notas, SUM(NVL(p.valor_frete, 0)) frete,
       MIN(ro.placa_veiculo) placa
  FROM korva_mat.nota_saida n, korva_ven.pedido p, korva_ven.romaneio ro, korva_fin.cliente c, korva_ven.categoria_pedido ca, korva_fin.representante r, korva_fis.empresa e, korva_nfe.nota_fiscal nfe
 WHERE
       p.sequencial_pedido = n.sequencial_pedido
   AND ro.sequencial_romaneio = p.sequencial_romaneio
   AND c.codigo_cliente = n.codigo_cliente
   AND ca.sequencial_categoria_pedido = p.sequencial_categoria_pedido
   AND r.codigo_representante = p.codigo_representante
   AND e.codigo_empresa = n.codigo_empresa
   AND nfe.id_nota_fiscal = n.id_nota_fiscal
   AND n.situacao <> 'C'
   AND n.data_emissao >= :data_inicial AND n.data_emissao <= :data_final
   AND p.codigo_empresa IN (SELECT ue.codigo_empresa FROM korva.usuario_empresa ue WHERE ue.usuario = 'KORVA')
   AND (:empresa = 0 OR p.codigo_empresa = :empresa)
   AND (:sequencial_romaneio = 0 OR ro.sequencial_romaneio = :sequencial_romaneio)
   AND (:codigo_motorista = 0 OR ro.codigo_motorista = :codigo_motorista)
   AND (:placa IS NULL OR NVL(ro.placa_veiculo, 'X') = :placa)
GROUP BY p.sequencial_romaneio ORDER BY 1
