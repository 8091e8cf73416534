-- KORVA_NFE: electronic invoices. STATUS: A authorised, C cancelled.

CREATE TABLE korva_nfe.nota_fiscal (
  id_nota_fiscal  NUMBER(12)    NOT NULL,
  codigo_empresa  NUMBER(4)     NOT NULL,
  numero          NUMBER(9)     NOT NULL,
  serie           VARCHAR2(3)   NOT NULL,
  chave_acesso    VARCHAR2(44)  NOT NULL,
  data_emissao    DATE          NOT NULL,
  protocolo       VARCHAR2(15),
  status          VARCHAR2(1)   NOT NULL,
  CONSTRAINT pk_nota_fiscal PRIMARY KEY (id_nota_fiscal)
);
CREATE UNIQUE INDEX korva_nfe.ux_nota_fiscal_chave ON korva_nfe.nota_fiscal (chave_acesso);
