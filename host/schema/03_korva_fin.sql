-- KORVA_FIN: customers and their delivery places, sales representatives,
-- commission types and payment kinds.

CREATE TABLE korva_fin.tipo_comissao (
  id_tipo_comissao  NUMBER(4)    NOT NULL,
  descricao         VARCHAR2(30) NOT NULL,
  percentual        NUMBER(5,2),
  CONSTRAINT pk_tipo_comissao PRIMARY KEY (id_tipo_comissao)
);

CREATE TABLE korva_fin.representante (
  codigo_representante  NUMBER(6)    NOT NULL,
  nome                  VARCHAR2(60) NOT NULL,
  id_tipo_comissao      NUMBER(4),
  CONSTRAINT pk_representante PRIMARY KEY (codigo_representante)
);

CREATE TABLE korva_fin.especie_cobranca (
  id_especie_cobranca  NUMBER(4)    NOT NULL,
  descricao            VARCHAR2(30) NOT NULL,
  CONSTRAINT pk_especie_cobranca PRIMARY KEY (id_especie_cobranca)
);

CREATE TABLE korva_fin.cliente (
  codigo_cliente      NUMBER(10)   NOT NULL,
  razao_social        VARCHAR2(60) NOT NULL,
  nome_fantazia       VARCHAR2(50),
  cgc                 VARCHAR2(20),
  inscricao_estadual  VARCHAR2(20),
  cep                 VARCHAR2(9),
  endereco            VARCHAR2(50),
  numero              VARCHAR2(10),
  bairro              VARCHAR2(30),
  cidade              VARCHAR2(40),
  uf                  VARCHAR2(2),
  ponto_referencia    VARCHAR2(50),
  telefone            VARCHAR2(20),
  id_setor_entrega    NUMBER(6),
  CONSTRAINT pk_cliente PRIMARY KEY (codigo_cliente)
);

CREATE TABLE korva_fin.local_entrega (
  sequencial_local_entrega  NUMBER(10)   NOT NULL,
  codigo_cliente            NUMBER(10)   NOT NULL,
  cep                       VARCHAR2(9),
  endereco                  VARCHAR2(50),
  numero                    VARCHAR2(10),
  bairro                    VARCHAR2(30),
  cidade                    VARCHAR2(40),
  uf                        VARCHAR2(2),
  ponto_referencia          VARCHAR2(50),
  CONSTRAINT pk_local_entrega PRIMARY KEY (sequencial_local_entrega)
);
CREATE INDEX korva_fin.ix_local_entrega_cliente ON korva_fin.local_entrega (codigo_cliente);
