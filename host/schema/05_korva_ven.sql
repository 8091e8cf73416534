-- KORVA_VEN: products, orders and their items, shipping manifests,
-- delivery sectors and order categories.

CREATE TABLE korva_ven.setor_entrega (
  id_setor_entrega  NUMBER(6)    NOT NULL,
  descricao         VARCHAR2(30) NOT NULL,
  CONSTRAINT pk_setor_entrega PRIMARY KEY (id_setor_entrega)
);

CREATE TABLE korva_ven.categoria_pedido (
  sequencial_categoria_pedido  NUMBER(6)    NOT NULL,
  descricao                    VARCHAR2(40) NOT NULL,
  CONSTRAINT pk_categoria_pedido PRIMARY KEY (sequencial_categoria_pedido)
);

-- Weights are per unit of sale; a product sold by the kilo has KG as its
-- unit or as its weight unit.
CREATE TABLE korva_ven.produto (
  sequencial_produto     NUMBER(10)   NOT NULL,
  codigo_produto         VARCHAR2(20) NOT NULL,
  descricao              VARCHAR2(80) NOT NULL,
  codigo_unidade_medida  VARCHAR2(3)  NOT NULL,
  codigo_unidade_peso    VARCHAR2(3),
  peso_bruto             NUMBER(15,4),
  peso_liquido           NUMBER(15,4),
  quantidade_embalagem   NUMBER(10,3),
  preco_venda            NUMBER(15,4),
  CONSTRAINT pk_produto PRIMARY KEY (sequencial_produto)
);

CREATE TABLE korva_ven.romaneio (
  sequencial_romaneio  NUMBER(10)  NOT NULL,
  codigo_empresa       NUMBER(4)   NOT NULL,
  data                 DATE        NOT NULL,
  placa_veiculo        VARCHAR2(20),
  codigo_motorista     NUMBER(10),
  frete                VARCHAR2(1),
  observacao           VARCHAR2(200),
  CONSTRAINT pk_romaneio PRIMARY KEY (sequencial_romaneio)
);
CREATE INDEX korva_ven.ix_romaneio_empresa_data ON korva_ven.romaneio (codigo_empresa, data);
CREATE INDEX korva_ven.ix_romaneio_data ON korva_ven.romaneio (data);
CREATE INDEX korva_ven.ix_romaneio_motorista ON korva_ven.romaneio (codigo_motorista);

CREATE TABLE korva_ven.pedido (
  sequencial_pedido            NUMBER(10)     NOT NULL,
  codigo_empresa               NUMBER(4)      NOT NULL,
  numero_pedido                VARCHAR2(15)   NOT NULL,
  codigo_cliente               NUMBER(10)     NOT NULL,
  codigo_representante         NUMBER(6)      NOT NULL,
  sequencial_categoria_pedido  NUMBER(6)      NOT NULL,
  id_especie_cobranca          NUMBER(4),
  sequencial_local_entrega     NUMBER(10),
  sequencial_romaneio          NUMBER(10),
  data_emissao                 DATE           NOT NULL,
  data_entrega                 DATE,
  data_embarque                DATE,
  valor_frete                  NUMBER(15,2),
  observacao                   VARCHAR2(1024),
  CONSTRAINT pk_pedido PRIMARY KEY (sequencial_pedido)
);
-- A manifest's orders in order: the load assembly report walks them so,
-- giving its first rows without sorting the whole period.
CREATE INDEX korva_ven.ix_pedido_romaneio ON korva_ven.pedido (sequencial_romaneio, sequencial_pedido);
CREATE INDEX korva_ven.ix_pedido_cliente ON korva_ven.pedido (codigo_cliente);

-- TIPO_UNIDADE_MEDIDA: U sold by the unit, P by weight (the quantity to
-- invoice is the weight), E by the package.
CREATE TABLE korva_ven.item_pedido (
  sequencial_item_pedido  NUMBER(12)   NOT NULL,
  sequencial_pedido       NUMBER(10)   NOT NULL,
  sequencial_produto      NUMBER(10)   NOT NULL,
  tipo_unidade_medida     VARCHAR2(1)  NOT NULL,
  quantidade              NUMBER(15,4),
  quantidade_faturar      NUMBER(15,4),
  quantidade_peso         NUMBER(15,4),
  quantidade_expedido     NUMBER(15,4),
  expedido                NUMBER(1)    NOT NULL,
  valor_unitario          NUMBER(15,4),
  CONSTRAINT pk_item_pedido PRIMARY KEY (sequencial_item_pedido)
);
CREATE INDEX korva_ven.ix_item_pedido_pedido ON korva_ven.item_pedido (sequencial_pedido);

-- The active entities.
CREATE VIEW korva_ven.v_entidade AS
  SELECT id_entidade, nome, tipo_pessoa, cpf_cnpj
    FROM korva.entidade
   WHERE ativo = 1;
