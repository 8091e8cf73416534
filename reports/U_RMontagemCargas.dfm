inherited F_RMontagemCargas: TF_RMontagemCargas
  Caption = 'VEN122 - Relat'#243'rio de Montagem de Cargas'
  ClientHeight = 287
  ClientWidth = 587
  PixelsPerInch = 96
  TextHeight = 13
  inherited Panel_ToolBar: TPanel
    Width = 587
    TabOrder = 5
    inherited Bevel_Panel: TBevel
      Width = 587
    end
    inherited Panel_TopToolBar: TPanel
      Width = 587
    end
    inherited ToolBar1: TToolBar
      Width = 587
      inherited B_Visualiza: TSpeedButton
        OnClick = B_VisualizaClick
      end
      inherited B_Imprime: TSpeedButton
        OnClick = B_VisualizaClick
      end
      inherited B_Exportar: TSpeedButton
        OnClick = B_VisualizaClick
      end
    end
  end
  object Label2: TLabel
    Left = 75
    Top = 85
    Width = 41
    Height = 13
    Alignment = taRightJustify
    Caption = 'Empresa'
  end
  object cmbEmpresa: TDBLookupComboBox
    Left = 120
    Top = 82
    Width = 333
    Height = 21
    KeyField = 'CODIGO_EMPRESA'
    ListField = 'RAZAO_SOCIAL'
    ListSource = DS_Empresa
    TabOrder = 0
  end
  object Label5: TLabel
    Left = 93
    Top = 111
    Width = 23
    Height = 13
    Alignment = taRightJustify
    Caption = 'Data'
  end
  object edtDataInicial: TDateEdit
    Left = 120
    Top = 107
    Width = 128
    Height = 21
    Properties.InputKind = ikMask
    Style.LookAndFeel.Kind = lfStandard
    TabOrder = 1
  end
  object edtDataFinal: TDateEdit
    Left = 253
    Top = 107
    Width = 128
    Height = 21
    Properties.InputKind = ikMask
    Style.LookAndFeel.Kind = lfStandard
    TabOrder = 2
  end
  object Label1: TLabel
    Left = 68
    Top = 136
    Width = 48
    Height = 13
    Alignment = taRightJustify
    Caption = 'Romaneio'
  end
  object edtRomaneio: TNumEdit
    Left = 120
    Top = 132
    Width = 58
    Height = 21
    Alignment = taRightJustify
    Decimals = 0
    ShowSeparator = False
    TabOrder = 3
    OnExit = edtRomaneioExit
    OnKeyDown = edtRomaneioKeyDown
  end
  object btnRomaneio: TSpeedButton
    Left = 180
    Top = 131
    Width = 23
    Height = 22
    Flat = True
    Glyph.Data = {
      89504E470D0A1A0A0000000D4948445200000010000000100802000000909168
      36000001074944415428CF9592316EC2500C86BF977281827281403A90037000
      448776E7144854A207C8053A20F504DDE00008C109D8812181EC089A2E5D5B77
      70F5F492B4A96A79F1FFFBB72DDB4610FE630D37C8785B901EC8DB34EF0903AE
      AB02A31D3EF89CB09AB271B931BD276EAFF05CF03BB0D95DFC31BD2E3E306533
      61556E21C8911C6288676C05519FB155F0486E41413C6041AAB58744B6D09048
      FB285B18E9400E0C084ACD1551B620E8D004D664258122CA16047784C09EF39C
      9D25E6ECF69C75D41FD6FAC0D26E6940B026D36CB5845148EBEF3BB86635C67D
      0DF7D2117E9F97AAC6D4FC52CAEB0DCF258DA97FBEAAC6A3D6425A09231B9E78
      C43DFB6F9E7081F8C4BB205FAAC489BA34D12D3E0000000049454E44AE426082}
    OnClick = btnRomaneioClick
  end
  object txtRomaneio: TLabel
    Left = 208
    Top = 136
    Width = 300
    Height = 13
    AutoSize = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    Caption = '<Todos>'
  end
  object Label3: TLabel
    Left = 73
    Top = 159
    Width = 43
    Height = 13
    Alignment = taRightJustify
    Caption = 'Motorista'
  end
  object edtMotorista: TNumEdit
    Left = 120
    Top = 157
    Width = 58
    Height = 21
    Alignment = taRightJustify
    Decimals = 0
    ShowSeparator = False
    TabOrder = 4
    OnExit = edtMotoristaExit
    OnKeyDown = edtMotoristaKeyDown
  end
  object btnMotorista: TSpeedButton
    Left = 180
    Top = 156
    Width = 23
    Height = 22
    Flat = True
    Glyph.Data = {
      89504E470D0A1A0A0000000D4948445200000010000000100802000000909168
      36000001074944415428CF9592316EC2500C86BF977281827281403A90037000
      448776E7144854A207C8053A20F504DDE00008C109D8812181EC089A2E5D5B77
      70F5F492B4A96A79F1FFFBB72DDB4610FE630D37C8785B901EC8DB34EF0903AE
      AB02A31D3EF89CB09AB271B931BD276EAFF05CF03BB0D95DFC31BD2E3E306533
      61556E21C8911C6288676C05519FB155F0486E41413C6041AAB58744B6D09048
      FB285B18E9400E0C084ACD1551B620E8D004D664258122CA16047784C09EF39C
      9D25E6ECF69C75D41FD6FAC0D26E6940B026D36CB5845148EBEF3BB86635C67D
      0DF7D2117E9F97AAC6D4FC52CAEB0DCF258DA97FBEAAC6A3D6425A09231B9E78
      C43DFB6F9E7081F8C4BB205FAAC489BA34D12D3E0000000049454E44AE426082}
    OnClick = btnMotoristaClick
  end
  object txtMotorista: TLabel
    Left = 208
    Top = 160
    Width = 300
    Height = 13
    AutoSize = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    Caption = '<Todos>'
  end
  object Label4: TLabel
    Left = 89
    Top = 186
    Width = 27
    Height = 13
    Alignment = taRightJustify
    Caption = 'Placa'
  end
  object edtPlaca: TMaskEdit
    Left = 120
    Top = 182
    Width = 58
    Height = 21
    CharCase = ecUpperCase
    TabOrder = 8
  end
  object chkExibirRomaneio: TCheckBox
    Left = 120
    Top = 206
    Width = 389
    Height = 17
    Caption = 'Exibir um Romaneio por P'#225'gina'
    Checked = True
    State = cbChecked
    TabOrder = 6
  end
  object chkEnderecoEntrega: TCheckBox
    Left = 120
    Top = 224
    Width = 389
    Height = 17
    Caption = 'Exibir Endere'#231'o de Entrega'
    Checked = True
    State = cbChecked
    TabOrder = 7
  end
  object Q_Empresa: TQuery
    DatabaseName = 'Data_Base'
    SQL.Strings = (
      'SELECT *'
      '  FROM (SELECT CODIGO_EMPRESA,'
      '               ''('' || TO_CHAR(CODIGO_EMPRESA, ''fm09'') || '') '' ||'
      '               RAZAO_SOCIAL RAZAO_SOCIAL'
      '          FROM KORVA_FIS.EMPRESA'
      '         WHERE KORVA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1'
      '        UNION ALL'
      '        SELECT 0 CODIGO_EMPRESA,'
      '               ''('' || TO_CHAR(0, ''fm09'') || '') '' || ''< Todas >'' RAZAO_SOCIAL'
      '          FROM DUAL)'
      ' ORDER BY CODIGO_EMPRESA')
    Left = 16
    Top = 56
  end
  object DS_Empresa: TDataSource
    DataSet = Q_Empresa
    Left = 16
    Top = 88
  end
  object Q_Relatorio: TQuery
    DatabaseName = 'Data_Base'
    SQL.Strings = (
      '          select ro.sequencial_romaneio,'
      '                 mt.nome nome_motorista,'
      '                 mt.codigo_funcionario codigo_motorista , '
      '                 p.data_emissao , '
      '                 p.data_entrega ,'
      '                 c.codigo_cliente        ,'
      '                 c.razao_social razao_social_cliente,'
      '                 c.nome_fantazia , '
      '                 ro.frete , '
      '                 c.cgc cnpj_cliente    ,'
      '                 n.nota_saida          ,'
      '                 n.serie,'
      '                 ro.placa_veiculo,'
      '                 (SELECT SUM( CASE WHEN I.TIPO_UNIDADE_MEDIDA = ''P'' THEN'
      '                             NVL(I.QUANTIDADE_FATURAR, 0)'
      '                   ELSE CASE WHEN NVL(PR.CODIGO_UNIDADE_PESO ,PR.CODIGO_UNIDADE_MEDIDA) = ''KG'' THEN'
      '                             NVL(PR.PESO_BRUTO, 0) * NVL(I.QUANTIDADE_FATURAR, 0)'
      '                        ELSE (NVL(PR.PESO_BRUTO, 0) / NVL(PR.QUANTIDADE_EMBALAGEM, 1)) * NVL(I.QUANTIDADE_FATURAR, 0) END'
      '                   END) PESO_BRUTO'
      '                   FROM KORVA_VEN.ITEM_PEDIDO I , '
      '                        KORVA_VEN.PRODUTO PR '
      '                   WHERE PR.SEQUENCIAL_PRODUTO =  I.SEQUENCIAL_PRODUTO'
      '                     AND I.SEQUENCIAL_PEDIDO   = P.SEQUENCIAL_PEDIDO ) PESO_BRUTO ,  '
      '                 '
      '                   (SELECT SUM(   NVL((NVL(DECODE(I.EXPEDIDO,1,DECODE(I.TIPO_UNIDADE_MEDIDA, ''U'', DECODE(NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA),''KG'',(DECODE(NVL(I.QUANTIDADE_PESO,0),0,(I.QUANTIDADE * PR.PESO_LIQUIDO), I.QUANTIDADE_PESO) * I.VALOR_UNITARIO)'
      '                                                                                                                                             ,(DECODE(NVL(I.QUANTIDADE_EXPEDIDO,0),0,I.QUANTIDADE, NVL(I.QUANTIDADE_EXPEDIDO,0)) * I.VALOR_UNITARIO))'
      '                                                                                                       , (DECODE(NVL(I.QUANTIDADE_PESO,0),0,I.QUANTIDADE, NVL(I.QUANTIDADE_PESO,0)) * I.VALOR_UNITARIO))'
      '                                                                    ,DECODE(I.TIPO_UNIDADE_MEDIDA, ''U'', DECODE(NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA),''KG'',(I.QUANTIDADE * PR.PESO_LIQUIDO * I.VALOR_UNITARIO)'
      '                                                                                                                                             ,(I.QUANTIDADE * I.VALOR_UNITARIO))'
      '                                                                                                       , (NVL(I.QUANTIDADE,0) * I.VALOR_UNITARIO)) ),0))'
      '                                   ,0 )) VALOR_TOTAL'
      '                      FROM KORVA_VEN.ITEM_PEDIDO I , '
      '                           KORVA_VEN.PRODUTO PR '
      '                     WHERE PR.SEQUENCIAL_PRODUTO =  I.SEQUENCIAL_PRODUTO'
      '                       AND I.SEQUENCIAL_PEDIDO   = P.SEQUENCIAL_PEDIDO ) VALOR_TOTAL ,                                       '
      '                         '
      '                  CASE'
      '                   WHEN p.sequencial_local_entrega IS NULL THEN'
      '                        0'
      '                   ELSE'
      '                        ( SELECT sum(sequencial_local_entrega)'
      '                            FROM korva_fin.local_entrega le'
      '                            WHERE le.codigo_cliente           = c.codigo_cliente )'
      '                 END local_entrega  ,'
      '                 n.situacao,'
      '                 nfe.chave_acesso codBarra,'
      '                 e.razao_social razao_social_empresa,'
      '                 p.codigo_representante,'
      '                 '
      '                 '
      '                 ec.descricao descricao_especie_cobranca,'
      '                 decode(le.sequencial_local_entrega,null,'
      '                                ''CEP: '' || c.cep || '' '' ||  c.endereco||'', ''||c.numero||'' - ''||c.bairro||'' - ''||c.cidade||'' - ''||c.uf || '' - '' || c.ponto_referencia,'
      '                               ''CEP: '' || le.cep || '' '' || le.endereco     ||'', ''||le.numero||'' - ''||le.bairro||'' - ''||le.cidade||'' - ''||le.uf || '' - '' || le.ponto_referencia'
      '                               ) descricao_local_entrega,'
      '                 p.observacao observacao,'
      '                 decode(:empresa, 0, ''< Todas >'',e.razao_social) p_empresa,'
      '                 decode(:sequencial_romaneio, 0, ''< Todos >'', :sequencial_romaneio) p_romaneio,'
      '                 (:data_inicial || '' '#224' '' || :data_final) p_periodo , '
      '                 tc.descricao descricao_tipo_comissao , '
      '                 p.data_embarque , '
      '                 decode(:empresa, 0, ''<Todas>'' ,  p.codigo_empresa || '' - '' ||  e.razao_social ) p_empresa , '
      '                 decode(:sequencial_romaneio , 0 , ''<Todos>'', :sequencial_romaneio ) p_romaneio , '
      '                 decode( :codigo_motorista ,0 , ''<Todos>'' , ro.codigo_motorista || '' - '' || mt.nome ) p_motorista , '
      '                 decode(:placa , '''' , ''<Todas>'' ,:placa  )  p_placa  ,'
      '                 p.numero_pedido ,'
      '                 nvl(p.valor_frete , 0 ) valor_frete ,'
      '                 NVL(se.descricao, ''N'#195'O DEFINDO'') setor_entrega  ,'
      '                 TRIM(user) usuario'
      '            from korva_fin.cliente c,'
      '                 korva_ven.categoria_pedido ca,'
      '                 korva_mat.nota_saida n,'
      '                 korva_ven.pedido p ,'
      '                 korva_ven.romaneio ro  ,'
      '                 korva_fin.representante r,'
      '                 korva_fis.empresa e,'
      '                 korva_nfe.nota_fiscal nfe ,'
      '                 korva_rh.funcionario mt ,'
      '                 korva_fin.especie_cobranca ec ,'
      '                 korva_fin.local_entrega le , '
      '                 korva_fin.tipo_comissao tc ,'
      '                 korva_ven.setor_entrega se'
      '           where le.sequencial_local_entrega (+) = p.sequencial_local_entrega'
      '             and ec.id_especie_cobranca (+)     = p.id_especie_cobranca'
      '             and mt.codigo_funcionario(+)       = ro.codigo_motorista'
      '             and c.codigo_cliente               = n.codigo_cliente'
      '             and ca.sequencial_categoria_pedido = p.sequencial_categoria_pedido'
      '             and p.codigo_representante         = r.codigo_representante'
      '             and n.sequencial_pedido            = p.sequencial_pedido'
      '             and n.codigo_empresa               = e.codigo_empresa'
      '             and tc.id_tipo_comissao(+)         = r.id_tipo_comissao'
      '             AND c.id_setor_entrega             = se.id_setor_entrega(+)'
      '             and p.codigo_empresa               IN (select codigo_empresa from korva.empresas_permitidas)'
      '             and ro.sequencial_romaneio         = p.sequencial_romaneio'
      '             and p.codigo_empresa               = decode(:empresa, 0, p.codigo_empresa, :empresa)'
      '             and ro.sequencial_romaneio         = decode(:sequencial_romaneio, 0, ro.sequencial_romaneio, :sequencial_romaneio)'
      '             and nvl(ro.codigo_motorista, 0 )   = decode( :codigo_motorista ,0 , nvl(ro.codigo_motorista, 0 ) , :codigo_motorista ) '
      '             and n.data_emissao                 between :data_inicial and :data_final'
      '             and n.id_nota_fiscal               = nfe.id_nota_fiscal'
      '             and nvl(ro.placa_veiculo, ''X'' )              = decode(:placa , '''' , nvl(ro.placa_veiculo, ''X'' ) ,:placa  )'
      '             and n.situacao <> ''C'''
      '       order by ro.sequencial_romaneio , p.sequencial_pedido')
    Left = 48
    Top = 56
  end
  object DS_Relatorio: TDataSource
    DataSet = Q_Relatorio
    Left = 48
    Top = 88
  end
  object ppBDERelatorio: TRpDBPipeline
    DataSource = DS_Relatorio
    UserName = 'BDERelatorio'
    Left = 80
    Top = 56
  end
  object ppRelatorio: TRpReport
    DataPipeline = ppBDERelatorio
    PrinterSetup.BinName = 'Default'
    PrinterSetup.DocumentName = 'Report'
    PrinterSetup.Duplex = dpNone
    PrinterSetup.PaperName = 'A4'
    PrinterSetup.PrinterName = 'Default'
    PrinterSetup.PaperHeight = 297
    PrinterSetup.PaperWidth = 210
    PrinterSetup.Orientation = poLandscape
    PrinterSetup.MarginTop = 6.35
    PrinterSetup.MarginBottom = 6.35
    PrinterSetup.MarginLeft = 6.35
    PrinterSetup.MarginRight = 6.35
    SavePrinterSetup = False
    DeviceType = 'Screen'
    AllowPrintToArchive = True
    AllowPrintToFile = True
    ArchiveFileName = '($MyDocuments)\ReportArchive.raf'
    DefaultFileDeviceType = 'PDF'
    EmailSettings.ReportFormat = 'PDF'
    PDFSettings.Creator = 'Korva ERP VEN122'
    TextFileName = '($MyDocuments)\Report.pdf'
    OutlineSettings.Enabled = True
    OutlineSettings.CreatePageNodes = True
    OutlineSettings.CreateGroupNodes = True
    ThumbnailsEnabled = True
    TextSearchEnabled = True
    object ppHeaderBand1: TRpHeaderBand
      Height = 37.306
      BeforePrint = ppHeaderBand1BeforePrint
      object ppImage1: TRpImage
        Stretch = True
        MaintainAspectRatio = False
        Center = True
        Left = 1.588
        Top = 0.529
        Width = 35.454
        Height = 14.817
      end
      object ppLabel5: TRpLabel
        Caption = 'Relat'#243'rio de Montagem de Cargas'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 14
        Font.Style = [fsBold]
        Alignment = taRightJustify
        Transparent = True
        Left = 197.38
        Top = 9.525
        Width = 83.079
        Height = 5.821
      end
      object ppLine2: TRpLine
        Weight = 0.75
        Left = 0
        Top = 15.875
        Width = 284.3
        Height = 0.265
      end
      object ppLabel12: TRpLabel
        Caption = 'Empresa:'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsItalic]
        Alignment = taRightJustify
        Transparent = True
        Left = 15.35
        Top = 16.669
        Width = 12.171
        Height = 3.175
      end
      object ppDBText5: TRpDBText
        DataField = 'P_EMPRESA'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsItalic]
        Alignment = taLeftJustify
        Transparent = True
        Left = 29.118
        Top = 16.669
        Width = 81.756
        Height = 3.175
      end
      object ppLabel13: TRpLabel
        Caption = 'Romaneio:'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsItalic]
        Alignment = taRightJustify
        Transparent = True
        Left = 13.89
        Top = 20.638
        Width = 13.631
        Height = 3.302
      end
      object ppDBText8: TRpDBText
        DataField = 'P_ROMANEIO'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsItalic]
        Alignment = taLeftJustify
        Transparent = True
        Left = 29.118
        Top = 20.638
        Width = 81.756
        Height = 3.175
      end
      object ppLabel7: TRpLabel
        Caption = 'Motorista:'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsItalic]
        Alignment = taRightJustify
        Transparent = True
        Left = 14.556
        Top = 24.342
        Width = 12.965
        Height = 3.704
      end
      object ppDBText23: TRpDBText
        DataField = 'P_MOTORISTA'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsItalic]
        Alignment = taLeftJustify
        Transparent = True
        Left = 29.118
        Top = 24.606
        Width = 81.756
        Height = 3.175
      end
      object ppLabel9: TRpLabel
        Caption = 'Placa:'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsItalic]
        Alignment = taRightJustify
        Transparent = True
        Left = 19.319
        Top = 28.045
        Width = 8.202
        Height = 3.705
      end
      object ppDBText24: TRpDBText
        DataField = 'P_PLACA'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsItalic]
        Alignment = taLeftJustify
        Transparent = True
        Left = 29.118
        Top = 28.313
        Width = 81.756
        Height = 3.175
      end
      object ppLabel14: TRpLabel
        Caption = 'Per'#237'odo:'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsItalic]
        Alignment = taRightJustify
        Transparent = True
        Left = 16.938
        Top = 32.026
        Width = 10.583
        Height = 3.175
      end
      object ppDBText9: TRpDBText
        DataField = 'P_PERIODO'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsItalic]
        Alignment = taLeftJustify
        Transparent = True
        Left = 29.118
        Top = 32.026
        Width = 81.756
        Height = 3.175
      end
      object ppShape1: TRpShape
        Brush.Color = 14671839
        Pen.Style = psClear
        Left = 269.877
        Top = 31.486
        Width = 14.817
        Height = 5.556
      end
      object ppLabel4: TRpLabel
        Caption = 'VEN122'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = [fsBold]
        Alignment = taRightJustify
        Transparent = True
        Left = 272.787
        Top = 32.545
        Width = 10.319
        Height = 3.704
      end
      object ppLine1: TRpLine
        Weight = 0.75
        Left = 0
        Top = 37.041
        Width = 284.3
        Height = 0.265
      end
    end
    object ppDetailBand1: TRpDetailBand
      Height = 11.377
      object ppDBText4: TRpDBText
        DataField = 'NUMERO_PEDIDO'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taRightJustify
        Transparent = True
        Left = 2.91
        Top = 0.263
        Width = 14.023
        Height = 4.498
      end
      object ppDBText6: TRpDBText
        DataField = 'DATA_EMISSAO'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taLeftJustify
        Transparent = True
        Left = 18.783
        Top = 0.265
        Width = 14.023
        Height = 4.498
      end
      object ppDBText7: TRpDBText
        DataField = 'DATA_ENTREGA'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taLeftJustify
        Transparent = True
        Left = 34.924
        Top = 0.265
        Width = 14.818
        Height = 4.498
      end
      object ppDBText10: TRpDBText
        DataField = 'VALOR_TOTAL'
        DataPipeline = ppBDERelatorio
        DisplayFormat = '#,0.00;-#,0.00'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taRightJustify
        Transparent = True
        Left = 52.121
        Top = 0.265
        Width = 14.023
        Height = 4.498
      end
      object ppDBText12: TRpDBText
        DataField = 'CODIGO_CLIENTE'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taRightJustify
        Transparent = True
        Left = 68.527
        Top = 0.265
        Width = 14.023
        Height = 4.498
      end
      object ppDBText13: TRpDBText
        DataField = 'NOME_FANTAZIA'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taLeftJustify
        Transparent = True
        Left = 84.667
        Top = 0.265
        Width = 38.629
        Height = 4.498
      end
      object ppDBText14: TRpDBText
        DataField = 'RAZAO_SOCIAL_CLIENTE'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taLeftJustify
        Transparent = True
        Left = 124.351
        Top = 0.265
        Width = 38.629
        Height = 4.498
      end
      object ppDBText15: TRpDBText
        DataField = 'VALOR_FRETE'
        DataPipeline = ppBDERelatorio
        DisplayFormat = '#,0.00;-#,0.00'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taRightJustify
        Transparent = True
        Left = 162.984
        Top = 0.265
        Width = 14.023
        Height = 4.498
      end
      object ppDBText16: TRpDBText
        DataField = 'DESCRICAO_TIPO_COMISSAO'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taLeftJustify
        Transparent = True
        Left = 179.388
        Top = 0.265
        Width = 31.221
        Height = 4.498
      end
      object ppDBText17: TRpDBText
        DataField = 'PESO_BRUTO'
        DataPipeline = ppBDERelatorio
        DisplayFormat = '#,0.000;-#,0.000'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taRightJustify
        Transparent = True
        Left = 211.666
        Top = 0.265
        Width = 17.198
        Height = 4.498
      end
      object ppDBText18: TRpDBText
        DataField = 'DATA_EMBARQUE'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taLeftJustify
        Transparent = True
        Left = 230.451
        Top = 0.265
        Width = 24.342
        Height = 4.498
      end
      object ppDBText19: TRpDBText
        DataField = 'SETOR_ENTREGA'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taLeftJustify
        Transparent = True
        Left = 255.319
        Top = 0.265
        Width = 29.109
        Height = 4.498
      end
      object ppRegionEndereco: TRpRegion
        Transparent = True
        Pen.Style = psClear
        Left = 16.933
        Top = 4.759
        Width = 159.015
        Height = 6.61
        object ppDBText20: TRpDBText
          DataField = 'DESCRICAO_LOCAL_ENTREGA'
          DataPipeline = ppBDERelatorio
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 22.225
          Top = 5.815
          Width = 149.225
          Height = 4.498
        end
      end
    end
    object ppFooterBand1: TRpFooterBand
      Height = 4.233
      object ppLine6: TRpLine
        Weight = 0.75
        Left = 0
        Top = 0
        Width = 284.3
        Height = 0.529
      end
      object ppLabel8: TRpLabel
        Caption = 'ZENTROVA Software'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taLeftJustify
        Transparent = True
        Left = 1.588
        Top = 0.529
        Width = 27.516
        Height = 3.704
      end
      object ppDBText11: TRpDBText
        DataField = 'usuario'
        DataPipeline = ppBDERelatorio
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taCenter
        Transparent = True
        Left = 80.963
        Top = 1.058
        Width = 44.715
        Height = 3.175
      end
      object ppSystemVariable1: TRpSystemVariable
        VarType = vtPrintDateTime
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taLeftJustify
        Transparent = True
        Left = 226.484
        Top = 0
        Width = 26.194
        Height = 3.704
      end
      object ppSystemVariable2: TRpSystemVariable
        VarType = vtPageNoDesc
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Name = 'Arial'
        Font.Size = 8
        Font.Style = []
        Alignment = taLeftJustify
        Transparent = True
        Left = 270.934
        Top = 0
        Width = 10.848
        Height = 3.704
      end
    end
    object ppSummaryBand1: TRpSummaryBand
      Height = 0
      PrintHeight = phDynamic
    end
    object ppGroup1: TRpGroup
      BreakComponent = ppDBText1
      NewPage = True
      OutlineSettings.CreateNode = True
      object ppGroupHeaderBand1: TRpGroupHeaderBand
        Height = 25.929
        object ppLabel1: TRpLabel
          Caption = 'Romaneio:'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 12.175
          Top = 2.117
          Width = 15.346
          Height = 3.704
        end
        object ppDBText1: TRpDBText
          DataField = 'SEQUENCIAL_ROMANEIO'
          DataPipeline = ppBDERelatorio
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 29.104
          Top = 1.853
          Width = 58.473
          Height = 3.968
        end
        object ppLabel2: TRpLabel
          Caption = 'Motorista:'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 12.7
          Top = 6.615
          Width = 14.817
          Height = 3.704
        end
        object ppDBText2: TRpDBText
          DataField = 'NOME_MOTORISTA'
          DataPipeline = ppBDERelatorio
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 29.104
          Top = 6.615
          Width = 58.473
          Height = 3.969
        end
        object ppLabel3: TRpLabel
          Caption = 'Placa:'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 19.319
          Top = 11.113
          Width = 8.202
          Height = 3.704
        end
        object ppDBText3: TRpDBText
          DataField = 'PLACA_VEICULO'
          DataPipeline = ppBDERelatorio
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 29.104
          Top = 11.113
          Width = 58.473
          Height = 3.969
        end
        object ppLine3: TRpLine
          Weight = 0.75
          Left = 0
          Top = 15.88
          Width = 284.3
          Height = 0.524
        end
        object ppLabel6: TRpLabel
          Caption = 'Pedido'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 6.879
          Top = 16.933
          Width = 10.054
          Height = 3.705
        end
        object ppLabel10: TRpLabel
          Caption = 'Emiss'#227'o'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taLeftJustify
          Transparent = True
          Left = 18.786
          Top = 16.933
          Width = 12.435
          Height = 3.705
        end
        object ppLabel11: TRpLabel
          Caption = 'Entrega'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taLeftJustify
          Transparent = True
          Left = 34.924
          Top = 16.933
          Width = 11.907
          Height = 3.705
        end
        object ppLabel15: TRpLabel
          Caption = 'Valor'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 58.471
          Top = 16.933
          Width = 7.673
          Height = 3.705
        end
        object ppLabel16: TRpLabel
          Caption = 'Cliente'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 72.231
          Top = 16.933
          Width = 10.319
          Height = 3.705
        end
        object ppLabel17: TRpLabel
          Caption = 'Nome Fantasia'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taLeftJustify
          Transparent = True
          Left = 84.667
          Top = 16.933
          Width = 21.167
          Height = 3.705
        end
        object ppLabel18: TRpLabel
          Caption = 'Raz'#227'o Social'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taLeftJustify
          Transparent = True
          Left = 124.351
          Top = 16.933
          Width = 17.727
          Height = 3.705
        end
        object ppLabel19: TRpLabel
          Caption = 'Frete'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 169.334
          Top = 16.933
          Width = 7.673
          Height = 3.705
        end
        object ppLabel20: TRpLabel
          Caption = 'Tipo de Comiss'#227'o'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taLeftJustify
          Transparent = True
          Left = 179.387
          Top = 16.933
          Width = 26.458
          Height = 3.705
        end
        object ppLabel21: TRpLabel
          Caption = 'Peso Bruto'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 212.71
          Top = 16.934
          Width = 16.14
          Height = 3.704
        end
        object ppLabel22: TRpLabel
          Caption = 'Prev.Embarque'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taLeftJustify
          Transparent = True
          Left = 230.451
          Top = 16.933
          Width = 22.225
          Height = 3.705
        end
        object ppLabel23: TRpLabel
          Caption = 'Setor de Entrega'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taLeftJustify
          Transparent = True
          Left = 255.319
          Top = 16.933
          Width = 27.522
          Height = 3.705
        end
        object ppRegionLblEndereco: TRpRegion
          Transparent = True
          Pen.Style = psClear
          Left = 10.054
          Top = 20.638
          Width = 69.321
          Height = 5.025
          object ppLabel24: TRpLabel
            Caption = 'Endere'#231'o de Entrega'
            Font.Charset = DEFAULT_CHARSET
            Font.Color = clBlack
            Font.Name = 'Arial'
            Font.Size = 8
            Font.Style = [fsBold]
            Alignment = taLeftJustify
            Transparent = True
            Left = 22.225
            Top = 21.165
            Width = 30.163
            Height = 3.704
          end
        end
        object ppLine5: TRpLine
          Weight = 0.75
          Left = 0
          Top = 25.394
          Width = 284.3
          Height = 0.528
        end
      end
      object ppGroupFooterBand1: TRpGroupFooterBand
        Height = 11.113
        object ppLine4: TRpLine
          Weight = 0.75
          Left = 0
          Top = 1.058
          Width = 284.3
          Height = 2.117
        end
        object ppLabel25: TRpLabel
          Caption = 'TOTAL'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taLeftJustify
          Transparent = True
          Left = 6.879
          Top = 2.646
          Width = 9.79
          Height = 3.704
        end
        object ppDBCalc1: TRpDBCalc
          DataField = 'VALOR_TOTAL'
          DataPipeline = ppBDERelatorio
          DisplayFormat = '#,0.00;-#,0.00'
          DBCalcType = dcSum
          ResetGroup = ppGroup1
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 33.338
          Top = 2.38
          Width = 32.808
          Height = 4.498
        end
        object ppDBCalc2: TRpDBCalc
          DataField = 'VALOR_FRETE'
          DataPipeline = ppBDERelatorio
          DisplayFormat = '#,0.00;-#,0.00'
          DBCalcType = dcSum
          ResetGroup = ppGroup1
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 151.342
          Top = 2.38
          Width = 25.665
          Height = 4.498
        end
        object ppDBCalc3: TRpDBCalc
          DataField = 'PESO_BRUTO'
          DataPipeline = ppBDERelatorio
          DisplayFormat = '#,0.000;-#,0.000'
          DBCalcType = dcSum
          ResetGroup = ppGroup1
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 203.185
          Top = 2.38
          Width = 25.665
          Height = 4.498
        end
        object ppLine7: TRpLine
          Weight = 0.75
          Left = 0
          Top = 7.415
          Width = 284.3
          Height = 1.057
        end
      end
    end
  end
end
