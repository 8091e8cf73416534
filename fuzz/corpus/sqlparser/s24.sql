SELECT * FROM (
 SELECT F.Nome "Nome", F.codigo_funcionario "Código"    FROM KORVA_RH.funcionario F, korva_ven.v_entidade e    WHERE f.id_entidade = e.id_entidade       
)
/* Clausula WHERE */
WHERE "Código" <> '5' 
/* Clausula ORDER BY */