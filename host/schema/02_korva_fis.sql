-- KORVA_FIS: companies and the accounting inconsistencies.

CREATE TABLE korva_fis.empresa (
  codigo_empresa      NUMBER(4)    NOT NULL,
  razao_social        VARCHAR2(60) NOT NULL,
  nome_fantasia       VARCHAR2(50),
  cnpj                VARCHAR2(20),
  inscricao_estadual  VARCHAR2(20),
  cep                 VARCHAR2(9),
  endereco            VARCHAR2(50),
  numero              VARCHAR2(10),
  bairro              VARCHAR2(30),
  cidade              VARCHAR2(40),
  uf                  VARCHAR2(2),
  telefone            VARCHAR2(20),
  logotipo            BLOB,
  CONSTRAINT pk_empresa PRIMARY KEY (codigo_empresa)
);

-- Inconsistencies found while posting, waiting for the user who caused
-- them until the error window records them (grava_inconsistencia) or they
-- are cleared (zera_inconsistencia).
CREATE TABLE korva_fis.inconsistencia_pendente (
  id_inconsistencia  NUMBER(10)     NOT NULL,
  usuario            VARCHAR2(30)   NOT NULL,
  codigo_empresa     NUMBER(4),
  data               DATE,
  chave              NUMBER(12),
  especie            VARCHAR2(30),
  documento          VARCHAR2(30),
  descricao_erro     VARCHAR2(4000),
  CONSTRAINT pk_inconsistencia_pendente PRIMARY KEY (id_inconsistencia)
);
CREATE INDEX korva_fis.ix_inconsist_pend_usuario ON korva_fis.inconsistencia_pendente (usuario);

-- Work table the inconsistency listing reads: for each user, the
-- inconsistencies pending at the user's last refusal (grava_inconsistencia),
-- until the listing is closed. Rows belong to the user, like the pending
-- ones, so users sharing the database never see or clear each other's.
CREATE TABLE korva_fis.inconsistencia_contabilizacao (
  codigo_empresa     NUMBER(4),
  data               DATE,
  chave              NUMBER(12),
  especie            VARCHAR2(30),
  documento          VARCHAR2(30),
  descricao_erro     VARCHAR2(4000),
  usuario            VARCHAR2(30)   NOT NULL,
  id_inconsistencia  NUMBER(10)
);
CREATE INDEX korva_fis.ix_inconsist_contab_data ON korva_fis.inconsistencia_contabilizacao (usuario, data, especie);

-- The companies the session's user may see.
CREATE VIEW korva.empresas_permitidas AS
  SELECT e.codigo_empresa codigo_empresa, e.razao_social razao_social
    FROM korva_fis.empresa e, korva.usuario_empresa ue
   WHERE ue.codigo_empresa = e.codigo_empresa
     AND ue.usuario = USER;
