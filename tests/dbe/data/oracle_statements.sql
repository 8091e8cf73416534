-- The statements the module sends, as it sends them (lines joined with CR LF).
-- "-- @@ name | NAME=type:value ..." starts a statement; types: num, text, date.
-- "-- @@< path" stands for the lines of that file (the one copy of a statement
-- that other tests also run), path from the source tree's root.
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
-- @@< tests/host/data/ven122_relatorio.sql
-- @@ load-report-filtered | placa=text:ABC1234 | sequencial_romaneio=num:120 | codigo_motorista=num:5 | empresa=num:1 | data_inicial=date:2026-03-01 | data_final=date:2026-04-01
-- @@< tests/host/data/ven122_relatorio.sql
