-- KORVA: session hand-over, users' company permissions, the registry of
-- entities and the messages the error function words errors with.

CREATE TABLE korva.korva_session (
  name     VARCHAR2(100) NOT NULL,
  c_value  VARCHAR2(4000),
  n_value  NUMBER
);
CREATE INDEX korva.ix_korva_session_name ON korva.korva_session (name);

-- Which companies each database user may work with.
CREATE TABLE korva.usuario_empresa (
  usuario         VARCHAR2(30) NOT NULL,
  codigo_empresa  NUMBER(4)    NOT NULL,
  CONSTRAINT pk_usuario_empresa PRIMARY KEY (usuario, codigo_empresa)
);

-- People and companies registered once and referred to by employees,
-- customers and suppliers; inactive ones stay for history.
CREATE TABLE korva.entidade (
  id_entidade  NUMBER(10)   NOT NULL,
  nome         VARCHAR2(60) NOT NULL,
  tipo_pessoa  VARCHAR2(1)  NOT NULL,
  cpf_cnpj     VARCHAR2(20),
  ativo        NUMBER(1)    NOT NULL,
  CONSTRAINT pk_entidade PRIMARY KEY (id_entidade)
);

-- Texts for the error codes users meet; the code is the number after "ORA-".
CREATE TABLE korva.mensagem_erro (
  codigo_erro  NUMBER(5)      NOT NULL,
  mensagem     VARCHAR2(4000) NOT NULL,
  CONSTRAINT pk_mensagem_erro PRIMARY KEY (codigo_erro)
);
