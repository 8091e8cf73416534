-- The load assembly report's value and gross weight per manifest, written
-- apart from the report's statement: plain joins and sums, one row per
-- invoice and item, the filters as simple conditions on the report's parameters.
SELECT p.sequencial_romaneio romaneio,
       SUM(NVL(CASE
                 WHEN i.expedido = 1 AND i.tipo_unidade_medida = 'U' AND
                      (pr.codigo_unidade_peso = 'KG' OR (pr.codigo_unidade_peso IS NULL AND pr.codigo_unidade_medida = 'KG')) THEN
                   CASE WHEN NVL(i.quantidade_peso, 0) <> 0 THEN i.quantidade_peso ELSE i.quantidade * pr.peso_liquido END
                 WHEN i.expedido = 1 AND i.tipo_unidade_medida = 'U' THEN
                   CASE WHEN NVL(i.quantidade_expedido, 0) <> 0 THEN i.quantidade_expedido ELSE i.quantidade END
                 WHEN i.expedido = 1 THEN
                   CASE WHEN NVL(i.quantidade_peso, 0) <> 0 THEN i.quantidade_peso ELSE i.quantidade END
                 WHEN i.tipo_unidade_medida = 'U' AND
                      (pr.codigo_unidade_peso = 'KG' OR (pr.codigo_unidade_peso IS NULL AND pr.codigo_unidade_medida = 'KG')) THEN
                   i.quantidade * pr.peso_liquido
                 WHEN i.tipo_unidade_medida = 'U' THEN i.quantidade
                 ELSE NVL(i.quantidade, 0)
               END * i.valor_unitario, 0)) valor,
       SUM(CASE
             WHEN i.tipo_unidade_medida = 'P' THEN NVL(i.quantidade_faturar, 0)
             WHEN pr.codigo_unidade_peso = 'KG' OR (pr.codigo_unidade_peso IS NULL AND pr.codigo_unidade_medida = 'KG') THEN
               NVL(pr.peso_bruto, 0) * NVL(i.quantidade_faturar, 0)
             ELSE NVL(pr.peso_bruto, 0) / NVL(pr.quantidade_embalagem, 1) * NVL(i.quantidade_faturar, 0)
           END) peso
  FROM korva_ven.item_pedido i, korva_ven.produto pr, korva_mat.nota_saida n, korva_ven.pedido p, korva_ven.romaneio ro, korva_fin.cliente c, korva_ven.categoria_pedido ca, korva_fin.representante r, korva_fis.empresa e, korva_nfe.nota_fiscal nfe
 WHERE i.sequencial_pedido = p.sequencial_pedido AND pr.sequencial_produto = i.sequencial_produto AND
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
