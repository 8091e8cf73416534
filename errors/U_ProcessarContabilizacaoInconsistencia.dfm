inherited F_ProcessarContabilizacaoInconsistencia: TF_ProcessarContabilizacaoInconsistencia
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize, biMaximize]
  Caption = 'Inconsist'#234'ncias Cont'#225'beis'
  ClientHeight = 560
  ClientWidth = 885
  OnCreate = FormCreate
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  inherited Panel_ToolBar: TPanel
    Width = 885
    inherited Bevel_Panel: TBevel
      Width = 885
    end
    inherited Panel_TopToolBar: TPanel
      Width = 885
    end
    inherited ToolBar1: TToolBar
      Width = 885
      object ToolButton1: TToolButton
        Left = 66
        Top = 0
        Width = 8
        Caption = 'ToolButton1'
        ImageIndex = 0
        Style = tbsDivider
      end
      object B_Imprime: TSpeedButton
        Left = 74
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Imprimir o relat'#243'rio'
        Caption = '&Imprime'
        Flat = True
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        Layout = blGlyphTop
        NumGlyphs = 2
        ParentFont = False
        ParentShowHint = False
        ShowHint = True
        OnClick = B_ImprimeClick
      end
    end
  end
  object cxGrid1: TPanel
    Left = 0
    Top = 37
    Width = 885
    Height = 523
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 1
    object cxGrid1DBTableView1: TDBTableView
      Left = 0
      Top = 0
      Width = 885
      Height = 523
      Align = alClient
      DataSource = DS_Inconsistencia
      FooterVisible = True
      Indicator = False
      ReadOnly = True
      TabOrder = 0
      Columns = <
        item
          FieldName = 'CODIGO_EMPRESA'
          Caption = 'Empresa'
          HeaderAlignmentHorz = taCenter
          Width = 76
          FooterKind = fkCount
          FooterFormat = 'Total:,0'
        end
        item
          FieldName = 'DATA'
          Caption = 'Data'
          HeaderAlignmentHorz = taCenter
          Width = 74
        end
        item
          FieldName = 'CHAVE'
          Caption = 'Chave'
          HeaderAlignmentHorz = taCenter
          Width = 69
        end
        item
          FieldName = 'ESPECIE'
          Caption = 'Esp'#233'cie'
          HeaderAlignmentHorz = taCenter
          Width = 126
        end
        item
          FieldName = 'DOCUMENTO'
          Caption = 'Documento'
          HeaderAlignmentHorz = taCenter
          Width = 146
        end
        item
          FieldName = 'DESCRICAO'
          Caption = 'Descri'#231#227'o'
          HeaderAlignmentHorz = taCenter
        end>
    end
  end
  object DS_Inconsistencia: TDataSource
    DataSet = Q_Inconsistencia
    Left = 200
    Top = 176
  end
  object Q_Inconsistencia: TQuery
    DatabaseName = 'Data_Base'
    SQL.Strings = (
      'select i.*,'
      '       substr(i.descricao_erro, 1, 250) descricao'
      '  from korva_fis.inconsistencia_contabilizacao i'
      ' where i.usuario = user'
      'order by i.data,'
      '         i.especie'
      ' ')
    Active = True
    Left = 232
    Top = 176
  end
  object Q_Relatorio: TRpDBPipeline
    DataSource = DS_Inconsistencia
    UserName = 'Q_Relatorio'
    Left = 264
    Top = 176
  end
  object Relatorio: TRpReport
    DataPipeline = Q_Relatorio
    PrinterSetup.PaperName = 'A4'
    PrinterSetup.PaperHeight = 296.863
    PrinterSetup.PaperWidth = 210.079
    PrinterSetup.Orientation = poPortrait
    PrinterSetup.MarginTop = 6.35
    PrinterSetup.MarginBottom = 19.05
    PrinterSetup.MarginLeft = 6.35
    PrinterSetup.MarginRight = 6.35
    PrinterSetup.DocumentName = 'Report'
    DeviceType = 'Screen'
    AllowPrintToFile = True
    OutlineSettings.Enabled = False
    ThumbnailsEnabled = True
    BeforePrint = RelatorioBeforePrint
    object ppHeaderBand1: TRpHeaderBand
      Height = 38.1
        object ppLabel1: TRpLabel
          Caption = 'Rela'#231#227'o Inconsist'#234'ncias Contabiliza'#231#227'o'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 14
          Font.Style = [fsBold]
          Alignment = taRightJustify
          Transparent = True
          Left = 99.748
          Top = 11.377
          Width = 97.102
          Height = 5.821
        end
        object ppLine1: TRpLine
          Weight = 0.75
          Left = 0.265
          Top = 18.256
          Width = 202.142
          Height = 1.058
        end
        object ppLabel2: TRpLabel
          Caption = 'Empresa:'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 9
          Font.Style = [fsItalic]
          Alignment = taLeftJustify
          Transparent = True
          Left = 0.794
          Top = 20.638
          Width = 14.023
          Height = 3.969
        end
        object pplbEmpresa: TRpLabel
          Caption = '-'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 9
          Font.Style = [fsItalic]
          Alignment = taLeftJustify
          Transparent = True
          Left = 15.61
          Top = 20.638
          Width = 113.242
          Height = 3.969
        end
        object ppLabel3: TRpLabel
          Caption = 'Per'#237'odo:'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 9
          Font.Style = [fsItalic]
          Alignment = taLeftJustify
          Transparent = True
          Left = 2.117
          Top = 25.4
          Width = 12.7
          Height = 3.969
        end
        object pplbPeriodo: TRpLabel
          Caption = '-'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 9
          Font.Style = [fsItalic]
          Alignment = taLeftJustify
          Transparent = True
          Left = 15.61
          Top = 25.4
          Width = 67.733
          Height = 3.969
        end
        object ppLine2: TRpLine
          Weight = 0.75
          Left = 0
          Top = 32.808
          Width = 202.142
          Height = 0.265
        end
        object ppLabel5: TRpLabel
          Caption = 'Empresa'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 0.794
          Top = 33.338
          Width = 11.113
          Height = 3.704
        end
        object ppLabel4: TRpLabel
          Caption = 'Data'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 13.229
          Top = 33.338
          Width = 5.821
          Height = 3.704
        end
        object ppLabel8: TRpLabel
          Caption = 'Chave'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 40.217
          Top = 33.338
          Width = 8.202
          Height = 3.704
        end
        object ppLabel6: TRpLabel
          Caption = 'Esp'#233'cie'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 49.477
          Top = 33.338
          Width = 10.054
          Height = 3.704
        end
        object ppLabel7: TRpLabel
          Caption = 'Documento'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 86.519
          Top = 33.338
          Width = 14.288
          Height = 3.704
        end
        object ppLabel9: TRpLabel
          Caption = 'Descri'#231#227'o'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 107.95
          Top = 33.338
          Width = 12.965
          Height = 3.704
        end
        object ppLine3: TRpLine
          Weight = 0.75
          Left = 0
          Top = 37.306
          Width = 202.142
          Height = 0.265
        end
    end
    object ppDetailBand1: TRpDetailBand
      Height = 3.704
      PrintHeight = phDynamic
        object ppDBText5: TRpDBText
          DataField = 'CODIGO_EMPRESA'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taRightJustify
          Transparent = True
          Left = 0.529
          Top = 0
          Width = 11.113
          Height = 3.704
        end
        object ppDBText4: TRpDBText
          DataField = 'DATA'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 13.229
          Top = 0
          Width = 16.933
          Height = 3.704
        end
        object ppDBText8: TRpDBText
          DataField = 'CHAVE'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taRightJustify
          Transparent = True
          Left = 30.956
          Top = 0
          Width = 17.463
          Height = 3.704
        end
        object ppDBText6: TRpDBText
          DataField = 'ESPECIE'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 49.213
          Top = 0
          Width = 35.983
          Height = 3.704
        end
        object ppDBText12: TRpDBText
          DataField = 'DOCUMENTO'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 86.519
          Top = 0
          Width = 20.638
          Height = 3.704
        end
        object ppDBMemo1: TRpDBMemo
          DataField = 'DESCRICAO_ERRO'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 8
          Font.Style = []
          Stretch = True
          Transparent = True
          Left = 107.95
          Top = 0
          Width = 85.461
          Height = 3.704
        end
    end
    object ppFooterBand1: TRpFooterBand
      Height = 5.027
        object ppLine6: TRpLine
          Weight = 0.75
          Left = 0
          Top = 0
          Width = 202.142
          Height = 1.058
        end
        object ppLabel28: TRpLabel
          Caption = 'Korva - Sistemas Corporativos - RB'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 9
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 0
          Top = 0.529
          Width = 52.652
          Height = 3.969
        end
        object ppLabel29: TRpLabel
          Caption = 'Emiss'#227'o:'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 9
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 138.377
          Top = 0.529
          Width = 14.023
          Height = 3.969
        end
        object ppSystemVariable5: TRpSystemVariable
          VarType = vtDate
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 9
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 153.723
          Top = 0.529
          Width = 16.404
          Height = 3.969
        end
        object ppLabel30: TRpLabel
          Caption = 'Pag.:'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 9
          Font.Style = []
          Alignment = taLeftJustify
          Transparent = True
          Left = 178.859
          Top = 0.529
          Width = 7.408
          Height = 3.969
        end
        object ppSystemVariable6: TRpSystemVariable
          VarType = vtPageNo
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Name = 'Arial'
          Font.Size = 9
          Font.Style = []
          Alignment = taRightJustify
          Transparent = True
          Left = 194.998
          Top = 0.529
          Width = 1.852
          Height = 3.969
        end
    end
  end
end
