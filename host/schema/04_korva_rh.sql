-- KORVA_RH: employees (the drivers among them).

CREATE TABLE korva_rh.funcionario (
  codigo_funcionario  NUMBER(10)   NOT NULL,
  nome                VARCHAR2(60) NOT NULL,
  cpf                 VARCHAR2(14),
  id_entidade         NUMBER(10),
  codigo_empresa      NUMBER(4),
  cargo               VARCHAR2(40),
  data_admissao       DATE,
  CONSTRAINT pk_funcionario PRIMARY KEY (codigo_funcionario)
);
CREATE INDEX korva_rh.ix_funcionario_entidade ON korva_rh.funcionario (id_entidade);
