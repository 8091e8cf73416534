-- The statements the module sends, as it sends them (lines joined with CR LF).
-- "-- @@ name | NAME=type:value ..." starts a statement; types: num, text, date.
-- @@ session-handover-read
select * from korva.korva_session where name like '*BDE*%' order by n_value
-- @@ session-handover-delete
delete korva.korva_session where name like '*BDE*%'
-- @@ role
SET ROLE KORVA_USER IDENTIFIED BY senha_de_teste
-- @@ nls-parameters
BEGIN KORVA.SET_NLS_PARAMETERS; END;
-- @@ set-company | empresa=num:1
BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;
-- @@ company-name | empresa=num:2
select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
-- @@ company-logo
SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA
 WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA
-- @@ lookup-driver | 1=text:5
SELECT NOME FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :1
-- @@ lookup-manifest | 1=text:120
SELECT DATA || ' - ' || PLACA_VEICULO FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :1
AND ( CODIGO_EMPRESA = DECODE('1', 0, CODIGO_EMPRESA, '1'))
-- @@ lookup-manifest-other-company | 1=text:120
SELECT DATA || ' - ' || PLACA_VEICULO FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :1
AND ( CODIGO_EMPRESA = DECODE('3', 0, CODIGO_EMPRESA, '3'))
-- @@ lookup-manifest-any-company | 1=text:121
SELECT DATA || ' - ' || PLACA_VEICULO FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :1
AND ( CODIGO_EMPRESA = DECODE('0', 0, CODIGO_EMPRESA, '0'))
-- @@ current-company
select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual
-- @@ server-clock
SELECT SYSDATE "Data" FROM DUAL
-- @@ consultation-title-click
SELECT CODIGO_FUNCIONARIO, NOME FROM KORVA_RH.FUNCIONARIO
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY "NOME"
-- @@ companies
SELECT *
  FROM (SELECT CODIGO_EMPRESA,
               '(' || TO_CHAR(CODIGO_EMPRESA, 'fm09') || ') ' ||
               RAZAO_SOCIAL RAZAO_SOCIAL
          FROM KORVA_FIS.EMPRESA
         WHERE KORVA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1
        UNION ALL
        SELECT 0 CODIGO_EMPRESA,
               '(' || TO_CHAR(0, 'fm09') || ') ' || '< Todas >' RAZAO_SOCIAL
          FROM DUAL)
 ORDER BY CODIGO_EMPRESA
-- @@ manifest-search
SELECT * FROM (
SELECT r.sequencial_romaneio "Código",        trunc(r.data) "Data",        r.placa_veiculo "Placa Veículo"   FROM korva_ven.romaneio r  WHERE r.codigo_empresa = '1' ORDER BY r.data DESC
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @@ manifest-search-all-companies
SELECT * FROM (
SELECT r.sequencial_romaneio "Código",        trunc(r.data) "Data",        r.placa_veiculo "Placa Veículo"   FROM korva_ven.romaneio r  ORDER BY r.data DESC
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @@ manifest-search-date-starts
SELECT * FROM (
SELECT r.sequencial_romaneio "Código",        trunc(r.data) "Data",        r.placa_veiculo "Placa Veículo"   FROM korva_ven.romaneio r  ORDER BY r.data DESC
)
/* Clausula WHERE */
WHERE Upper("Data") LIKE '05/03%' 
/* Clausula ORDER BY */
-- @@ manifest-search-number-equal
SELECT * FROM (
SELECT r.sequencial_romaneio "Código",        trunc(r.data) "Data",        r.placa_veiculo "Placa Veículo"   FROM korva_ven.romaneio r  ORDER BY r.data DESC
)
/* Clausula WHERE */
WHERE "Código" = '121' 
/* Clausula ORDER BY */
-- @@ manifest-search-date-from
SELECT * FROM (
SELECT r.sequencial_romaneio "Código",        trunc(r.data) "Data",        r.placa_veiculo "Placa Veículo"   FROM korva_ven.romaneio r  ORDER BY r.data DESC
)
/* Clausula WHERE */
WHERE "Data" >= '06/03/2026' 
/* Clausula ORDER BY */
-- @@ manifest-search-plate-contains
SELECT * FROM (
SELECT r.sequencial_romaneio "Código",        trunc(r.data) "Data",        r.placa_veiculo "Placa Veículo"   FROM korva_ven.romaneio r  ORDER BY r.data DESC
)
/* Clausula WHERE */
WHERE Lower("Placa Veículo") LIKE '%bc%' 
/* Clausula ORDER BY */
ORDER BY "Placa Veículo"
-- @@ driver-search
SELECT * FROM (
 SELECT F.Nome "Nome", F.codigo_funcionario "Código"    FROM KORVA_RH.funcionario F, korva_ven.v_entidade e    WHERE f.id_entidade = e.id_entidade       
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @@ driver-search-code-starts
SELECT * FROM (
 SELECT F.Nome "Nome", F.codigo_funcionario "Código"    FROM KORVA_RH.funcionario F, korva_ven.v_entidade e    WHERE f.id_entidade = e.id_entidade       
)
/* Clausula WHERE */
WHERE Upper("Código") LIKE '6%' 
/* Clausula ORDER BY */
-- @@ driver-search-name-ends
SELECT * FROM (
 SELECT F.Nome "Nome", F.codigo_funcionario "Código"    FROM KORVA_RH.funcionario F, korva_ven.v_entidade e    WHERE f.id_entidade = e.id_entidade       
)
/* Clausula WHERE */
WHERE "Nome" LIKE '%Motorista' 
/* Clausula ORDER BY */
ORDER BY "Código"
-- @@ driver-search-code-differs
SELECT * FROM (
 SELECT F.Nome "Nome", F.codigo_funcionario "Código"    FROM KORVA_RH.funcionario F, korva_ven.v_entidade e    WHERE f.id_entidade = e.id_entidade       
)
/* Clausula WHERE */
WHERE "Código" <> '5' 
/* Clausula ORDER BY */
-- @@ multi-selection
SELECT T.*  FROM (
SELECT 0 SEL, CODIGO_FUNCIONARIO, NOME, ATIVO FROM KORVA_RH.FUNCIONARIO
) T 
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @@ multi-selection-active
SELECT T.*  FROM (
SELECT 0 SEL, CODIGO_FUNCIONARIO, NOME, ATIVO FROM KORVA_RH.FUNCIONARIO
) T 
/* Clausula WHERE */
WHERE Upper("NOME") LIKE '%A%' 
/* Clausula ORDER BY */
 AND ATIVO = 1 
-- @@ multi-selection-both
SELECT T.*  FROM (
SELECT 0 SEL, CODIGO_FUNCIONARIO, NOME, ATIVO FROM KORVA_RH.FUNCIONARIO
) T 
/* Clausula WHERE */
WHERE Upper("NOME") LIKE '%A%' 
/* Clausula ORDER BY */

-- @@ word-search | WordSearch=text:%MARIA%
select codigo_funcionario, nome from korva_rh.funcionario where upper(nome) like :WordSearch
-- @@ word-search-ordered | WordSearch=text:%
select codigo_funcionario, nome from korva_rh.funcionario  where upper(nome) like :WordSearch order by "NOME" DESC /* ORDER DESC */
-- @@ error-wording | 1=text:ORA-00001: unique constraint violated
select korva.pkg_erro.mensagem_erro(:1) mensagem from dual
-- @@ accounting-record
BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;
-- @@ accounting-listing
select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from korva_fis.inconsistencia_contabilizacao i
order by i.data,
         i.especie
 
-- @@ accounting-clear
BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;
-- @@ accounting-listing-after-clear
select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from korva_fis.inconsistencia_contabilizacao i
order by i.data,
         i.especie
 
-- @@ load-report | placa=text: | sequencial_romaneio=num:0 | codigo_motorista=num:0 | empresa=num:0 | data_inicial=date:2026-03-01 | data_final=date:2026-03-31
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
-- @@ load-report-filtered | placa=text:ABC1234 | sequencial_romaneio=num:120 | codigo_motorista=num:5 | empresa=num:1 | data_inicial=date:2026-03-01 | data_final=date:2026-04-01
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
