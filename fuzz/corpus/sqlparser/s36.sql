          select ro.sequencial_romaneio,
                 mt.nome nome_motorista,
                 mt.codigo_funcionario codigo_motorista , 
                 p.data_emissao , 
                 p.data_entrega ,
                 c.codigo_cliente        ,
                 c.razao_social razao_social_cliente,
                 c.nome_fantazia , 
                 ro.frete , 
                 c.cgc cnpj_cliente    ,
                 n.nota_saida          ,
                 n.serie,
                 ro.placa_veiculo,
                 (SELECT SUM( CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN
                             NVL(I.QUANTIDADE_FATURAR, 0)
                   ELSE CASE WHEN NVL(PR.CODIGO_UNIDADE_PESO ,PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN
                             NVL(PR.PESO_BRUTO, 0) * NVL(I.QUANTIDADE_FATURAR, 0)
                        ELSE (NVL(PR.PESO_BRUTO, 0) / NVL(PR.QUANTIDADE_EMBALAGEM, 1)) * NVL(I.QUANTIDADE_FATURAR, 0) END
                   END) PESO_BRUTO
                   FROM KORVA_VEN.ITEM_PEDIDO I , 
                        KORVA_VEN.PRODUTO PR 
                   WHERE PR.SEQUENCIAL_PRODUTO =  I.SEQUENCIAL_PRODUTO
                     AND I.SEQUENCIAL_PEDIDO   = P.SEQUENCIAL_PEDIDO ) PESO_BRUTO ,  
                 
                   (SELECT SUM(   NVL((NVL(DECODE(I.EXPEDIDO,1,DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', DECODE(NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA),'KG',(DECODE(NVL(I.QUANTIDADE_PESO,0),0,(I.QUANTIDADE * PR.PESO_LIQUIDO), I.QUANTIDADE_PESO) * I.VALOR_UNITARIO)
                                                                                                                                             ,(DECODE(NVL(I.QUANTIDADE_EXPEDIDO,0),0,I.QUANTIDADE, NVL(I.QUANTIDADE_EXPEDIDO,0)) * I.VALOR_UNITARIO))
                                                                                                       , (DECODE(NVL(I.QUANTIDADE_PESO,0),0,I.QUANTIDADE, NVL(I.QUANTIDADE_PESO,0)) * I.VALOR_UNITARIO))
                                                                    ,DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', DECODE(NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA),'KG',(I.QUANTIDADE * PR.PESO_LIQUIDO * I.VALOR_UNITARIO)
                                                                                                                                             ,(I.QUANTIDADE * I.VALOR_UNITARIO))
                                                                                                       , (NVL(I.QUANTIDADE,0) * I.VALOR_UNITARIO)) ),0))
                                   ,0 )) VALOR_TOTAL
                      FROM KORVA_VEN.ITEM_PEDIDO I , 
                           KORVA_VEN.PRODUTO PR 
                     WHERE PR.SEQUENCIAL_PRODUTO =  I.SEQUENCIAL_PRODUTO
                       AND I.SEQUENCIAL_PEDIDO   = P.SEQUENCIAL_PEDIDO ) VALOR_TOTAL ,                                       
                         
                  CASE
                   WHEN p.sequencial_local_entrega IS NULL THEN
                        0
                   ELSE
                        ( SELECT sum(sequencial_local_entrega)
                            FROM korva_fin.local_entrega le
                            WHERE le.codigo_cliente           = c.codigo_cliente )
                 END local_entrega  ,
                 n.situacao,
                 nfe.chave_acesso codBarra,
                 e.razao_social razao_social_empresa,
                 p.codigo_representante,
                 
                 
                 ec.descricao descricao_especie_cobranca,
                 decode(le.sequencial_local_entrega,null,
                                'CEP: ' || c.cep || ' ' ||  c.endereco||', '||c.numero||' - '||c.bairro||' - '||c.cidade||' - '||c.uf || ' - ' || c.ponto_referencia,
                               'CEP: ' || le.cep || ' ' || le.endereco     ||', '||le.numero||' - '||le.bairro||' - '||le.cidade||' - '||le.uf || ' - ' || le.ponto_referencia
                               ) descricao_local_entrega,
                 p.observacao observacao,
                 decode(:empresa, 0, '< Todas >',e.razao_social) p_empresa,
                 decode(:sequencial_romaneio, 0, '< Todos >', :sequencial_romaneio) p_romaneio,
                 (:data_inicial || ' à ' || :data_final) p_periodo , 
                 tc.descricao descricao_tipo_comissao , 
                 p.data_embarque , 
                 decode(:empresa, 0, '<Todas>' ,  p.codigo_empresa || ' - ' ||  e.razao_social ) p_empresa , 
                 decode(:sequencial_romaneio , 0 , '<Todos>', :sequencial_romaneio ) p_romaneio , 
                 decode( :codigo_motorista ,0 , '<Todos>' , ro.codigo_motorista || ' - ' || mt.nome ) p_motorista , 
                 decode(:placa , '' , '<Todas>' ,:placa  )  p_placa  ,
                 p.numero_pedido ,
                 nvl(p.valor_frete , 0 ) valor_frete ,
                 NVL(se.descricao, 'NÃO DEFINDO') setor_entrega  ,
                 TRIM(user) usuario
            from korva_fin.cliente c,
                 korva_ven.categoria_pedido ca,
                 korva_mat.nota_saida n,
                 korva_ven.pedido p ,
                 korva_ven.romaneio ro  ,
                 korva_fin.representante r,
                 korva_fis.empresa e,
                 korva_nfe.nota_fiscal nfe ,
                 korva_rh.funcionario mt ,
                 korva_fin.especie_cobranca ec ,
                 korva_fin.local_entrega le , 
                 korva_fin.tipo_comissao tc ,
                 korva_ven.setor_entrega se
           where le.sequencial_local_entrega (+) = p.sequencial_local_entrega
             and ec.id_especie_cobranca (+)     = p.id_especie_cobranca
             and mt.codigo_funcionario(+)       = ro.codigo_motorista
             and c.codigo_cliente               = n.codigo_cliente
             and ca.sequencial_categoria_pedido = p.sequencial_categoria_pedido
             and p.codigo_representante         = r.codigo_representante
             and n.sequencial_pedido            = p.sequencial_pedido
             and n.codigo_empresa               = e.codigo_empresa
             and tc.id_tipo_comissao(+)         = r.id_tipo_comissao
             AND c.id_setor_entrega             = se.id_setor_entrega(+)
             and p.codigo_empresa               IN (select codigo_empresa from korva.empresas_permitidas)
             and ro.sequencial_romaneio         = p.sequencial_romaneio
             and p.codigo_empresa               = decode(:empresa, 0, p.codigo_empresa, :empresa)
             and ro.sequencial_romaneio         = decode(:sequencial_romaneio, 0, ro.sequencial_romaneio, :sequencial_romaneio)
             and ro.codigo_motorista            = decode( :codigo_motorista ,0 , ro.codigo_motorista , :codigo_motorista ) 
             and n.data_emissao                 between :data_inicial and :data_final
             and n.id_nota_fiscal               = nfe.id_nota_fiscal
             and nvl(ro.placa_veiculo, 'X' )              = decode(:placa , '' , nvl(ro.placa_veiculo, 'X' ) ,:placa  )
             and n.situacao <> 'C'
       order by ro.sequencial_romaneio , p.sequencial_pedido
