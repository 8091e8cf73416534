object F_PesquisaGlobal5Report: TF_PesquisaGlobal5Report
  Left = 209
  Top = 128
  Caption = 'Pesquisa '
  ClientHeight = 380
  ClientWidth = 526
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PopupMenu = PopupMenu1
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object Panel_ToolBar: TPanel
    Left = 0
    Top = 0
    Width = 526
    Height = 37
    Align = alTop
    BevelOuter = bvNone
    Color = clWhite
    ParentBackground = False
    TabOrder = 0
    object Bevel_Panel: TBevel
      Left = 0
      Top = 34
      Width = 526
      Height = 3
      Align = alBottom
      Shape = bsBottomLine
    end
    object Panel_TopToolBar: TPanel
      Left = 0
      Top = 0
      Width = 526
      Height = 5
      Align = alTop
      BevelOuter = bvNone
      Color = clWhite
      ParentBackground = False
      TabOrder = 0
    end
    object ToolBar2: TToolBar
      Left = 0
      Top = 5
      Width = 526
      Height = 30
      ButtonHeight = 26
      ButtonWidth = 70
      Color = clWhite
      EdgeBorders = []
      ParentColor = False
      TabOrder = 1
      object B_OK: TSpeedButton
        Left = 0
        Top = 0
        Width = 65
        Height = 26
        Caption = '&OK'
        Flat = True
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        Layout = blGlyphTop
        ParentFont = False
        OnClick = B_OKClick
      end
      object B_Cancela: TSpeedButton
        Left = 65
        Top = 0
        Width = 65
        Height = 26
        Caption = '&Cancela'
        Flat = True
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        Layout = blGlyphTop
        ParentFont = False
        OnClick = B_CancelaClick
      end
      object ToolButton2: TToolButton
        Left = 130
        Top = 0
        Width = 8
        Caption = 'ToolButton2'
        ImageIndex = 0
        Style = tbsDivider
      end
      object Panel2: TPanel
        Left = 138
        Top = 0
        Width = 1
        Height = 26
        BevelOuter = bvNone
        TabOrder = 0
      end
      object B_Localiza: TSpeedButton
        Left = 139
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Localiza um registro'
        Caption = '&Localizar'
        Enabled = False
        Flat = True
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        Layout = blGlyphTop
        ParentFont = False
        ParentShowHint = False
        ShowHint = True
        OnClick = B_LocalizaClick
      end
      object B_Tabela: TSpeedButton
        Left = 204
        Top = 0
        Width = 65
        Height = 26
        Caption = '&Tabela'
        Flat = True
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        Layout = blGlyphTop
        ParentFont = False
        Visible = False
      end
    end
  end
  object Panel1: TPanel
    Left = 0
    Top = 37
    Width = 526
    Height = 57
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 1
    object Panel3: TPanel
      Left = 439
      Top = 0
      Width = 87
      Height = 57
      Align = alRight
      BevelOuter = bvNone
      TabOrder = 1
      object RadioMaiuscula: TRadioButton
        Left = 8
        Top = 4
        Width = 78
        Height = 17
        Caption = '&Mai'#250'sculas'
        Checked = True
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Height = -9
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
        TabOrder = 0
      end
      object RadioMinuscula: TRadioButton
        Left = 8
        Top = 20
        Width = 78
        Height = 17
        Caption = 'Mi&n'#250'sculas'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Height = -9
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
        TabOrder = 1
      end
      object RadioIdentico: TRadioButton
        Left = 8
        Top = 36
        Width = 78
        Height = 17
        Caption = '&Id'#234'ntico'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Height = -9
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
        TabOrder = 2
      end
    end
    object Panel4: TPanel
      Left = 0
      Top = 0
      Width = 439
      Height = 57
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 0
      object Panel5: TPanel
        Left = 0
        Top = 0
        Width = 439
        Height = 35
        Align = alTop
        BevelOuter = bvNone
        TabOrder = 0
        object ComboBox1: TComboBox
          Left = 2
          Top = 8
          Width = 145
          Height = 21
          Style = csDropDownList
          ItemHeight = 13
          TabOrder = 0
        end
        object ComboBox2: TComboBox
          Left = 152
          Top = 8
          Width = 81
          Height = 21
          Style = csDropDownList
          ItemHeight = 13
          TabOrder = 1
          Items.Strings = (
            'Iniciado'
            'Finalizado'
            'Contendo'
            '='
            '<'
            '<='
            '>'
            '>='
            '<>')
        end
        object Word_Search: TEdit
          Left = 237
          Top = 7
          Width = 196
          Height = 21
          PopupMenu = PopupMenu2
          TabOrder = 2
          OnChange = Word_SearchChange
          OnKeyDown = Word_SearchKeyDown
        end
      end
      object pnlAtivo: TPanel
        Left = 0
        Top = 35
        Width = 439
        Height = 22
        Align = alClient
        BevelOuter = bvNone
        TabOrder = 1
        object chkAtivos: TCheckBox
          Left = 15
          Top = 2
          Width = 97
          Height = 17
          Caption = 'Ativos'
          Checked = True
          State = cbChecked
          TabOrder = 0
          OnClick = chkAtivosClick
        end
        object chkInativos: TCheckBox
          Left = 152
          Top = 2
          Width = 97
          Height = 17
          Caption = 'Inativos'
          TabOrder = 1
          OnClick = chkInativosClick
        end
      end
    end
  end
  object pnlMultiplasSelecao: TPanel
    Left = 0
    Top = 355
    Width = 526
    Height = 25
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 3
    object b_SelecionarTodos: TSpeedButton
      Left = 3
      Top = -1
      Width = 28
      Height = 27
      Hint = 'Selecionar Todos'
      Flat = True
      Glyph.Data = {
        89504E470D0A1A0A0000000D494844520000001400000014080200000002EB8A
        5A0000008C4944415438CBA594510E802008401FAE83E9C95A27D39BD187AB35
        4B60E697539E3078531465756D40C965765D5B7560A0D63148E4C8B9D999D3E7
        A9C801B496A370079E9B68E60EDC18A0BABB0D4B43E8938FC243AA48DAB1619D
        09928028BA3C67B10DB3DFDDDCDA0C7F920BBF492E7F42F0CC1F1F36FCF161C3
        9F50D9337FA20DFBF4E7D79CE5CF37740212A648200C66AB440000000049454E
        44AE426082}
      ParentShowHint = False
      ShowHint = True
      OnClick = b_SelecionarTodosClick
    end
    object b_DesmarcarTodos: TSpeedButton
      Left = 31
      Top = -1
      Width = 28
      Height = 27
      Hint = 'Desmarcar Todos'
      Flat = True
      Glyph.Data = {
        89504E470D0A1A0A0000000D494844520000001400000014080200000002EB8A
        5A000000554944415438CB63FCCFF09F815CC0C2C0C0E0E8E0884B7AFF81FD04
        34333030ECDF8F4591A3A323035EC044B69B4735930EA051453056B00246FC29
        0C7FFA6121683C9EF43344437B886A261C5578D20F2325C51000E64A13B0AE04
        7B1E0000000049454E44AE426082}
      ParentShowHint = False
      ShowHint = True
      OnClick = b_DesmarcarTodosClick
    end
    object b_InverterSelecao: TSpeedButton
      Left = 59
      Top = -1
      Width = 28
      Height = 27
      Hint = 'Inverter Sele'#231#227'o'
      Flat = True
      Glyph.Data = {
        89504E470D0A1A0A0000000D494844520000001400000014080200000002EB8A
        5A000000A74944415438CBA5945112C320084417C783E9C96A4E8637A31F7452
        346869B25F447DE00A131208EE2A03A8A5AEB6B9F319532300D264800130F384
        111DA5F47DE5E4AE121D007A2F5158011B442B2B706200445ED6AD1A9EE2341D
        B5FC375113F733B9A56C3C0136D1F060CA5CC9954820C13EFBF0667B9F370F99
        2E33046F7E00D45AB11A92A0CC90984EFE074F4090FF78569FAEE7D0B51F79BE
        A1FCF38476C5153DF90DBD0116CC47703C7793530000000049454E44AE426082}
      ParentShowHint = False
      ShowHint = True
      OnClick = b_InverterSelecaoClick
    end
  end
  object cxGrid1: TPanel
    Left = 0
    Top = 94
    Width = 526
    Height = 261
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 2
    object cxGrid1DBTableView1: TDBTableView
      Left = 0
      Top = 0
      Width = 526
      Height = 261
      Align = alClient
      DataSource = DataSource1
      PopupMenu = PopupMenu1
      TabOrder = 0
      OnDblClick = cxGrid1DBTableView1DblClick
      OnDrawCell = cxGrid1DBTableView1CustomDrawCell
      Columns = <
        item
          HeaderAlignmentHorz = taCenter
          CheckBox = True
          ValueChecked = '1'
          ValueUnchecked = '0'
          Width = 41
        end
        item
          HeaderAlignmentHorz = taCenter
          ReadOnly = True
          MinWidth = 50
        end
        item
          HeaderAlignmentHorz = taCenter
          ReadOnly = True
        end
        item
          HeaderAlignmentHorz = taCenter
          ReadOnly = True
        end
        item
          HeaderAlignmentHorz = taCenter
          ReadOnly = True
        end
        item
          HeaderAlignmentHorz = taCenter
          ReadOnly = True
        end
        item
          HeaderAlignmentHorz = taCenter
          ReadOnly = True
        end
        item
          HeaderAlignmentHorz = taCenter
          ReadOnly = True
        end
        item
          HeaderAlignmentHorz = taCenter
          ReadOnly = True
        end
        item
          HeaderAlignmentHorz = taCenter
          ReadOnly = True
        end
        item
          HeaderAlignmentHorz = taCenter
          ReadOnly = True
          Visible = False
        end>
    end
  end
  object Query: TQuery
    CachedUpdates = True
    DatabaseName = 'Data_Base'
    UpdateObject = UPD_Query
    Left = 16
    Top = 152
  end
  object UPD_Query: TUpdateSQL
    Left = 144
    Top = 152
  end
  object DataSource1: TDataSource
    DataSet = Query
    Left = 48
    Top = 152
  end
  object PopupMenu1: TPopupMenu
    Left = 80
    Top = 152
    object Pesquisar1: TMenuItem
      Caption = '&Localizar'
      ShortCut = 114
      OnClick = Pesquisar1Click
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object OK1: TMenuItem
      Caption = 'OK'
      ShortCut = 13
      OnClick = OK1Click
    end
    object Cancela1: TMenuItem
      Caption = 'Cancela'
      ShortCut = 27
      OnClick = Cancela1Click
    end
  end
  object PopupMenu2: TPopupMenu
    Left = 112
    Top = 152
    object Localizar1: TMenuItem
      Caption = 'Localizar'
      ShortCut = 13
      OnClick = Localizar1Click
    end
  end
end
