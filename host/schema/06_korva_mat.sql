-- KORVA_MAT: outgoing invoices. SITUACAO: N normal, C cancelled.

CREATE TABLE korva_mat.nota_saida (
  id_nota_saida      NUMBER(12)    NOT NULL,
  codigo_empresa     NUMBER(4)     NOT NULL,
  nota_saida         NUMBER(9)     NOT NULL,
  serie              VARCHAR2(3)   NOT NULL,
  codigo_cliente     NUMBER(10)    NOT NULL,
  sequencial_pedido  NUMBER(10),
  data_emissao       DATE          NOT NULL,
  id_nota_fiscal     NUMBER(12),
  situacao           VARCHAR2(1)   NOT NULL,
  valor_total        NUMBER(15,2),
  CONSTRAINT pk_nota_saida PRIMARY KEY (id_nota_saida)
);
CREATE UNIQUE INDEX korva_mat.ux_nota_saida_numero ON korva_mat.nota_saida (codigo_empresa, serie, nota_saida);
CREATE INDEX korva_mat.ix_nota_saida_data ON korva_mat.nota_saida (data_emissao);
CREATE INDEX korva_mat.ix_nota_saida_pedido ON korva_mat.nota_saida (sequencial_pedido);
