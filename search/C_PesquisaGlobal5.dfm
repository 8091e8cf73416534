object F_PesquisaGlobal5: TF_PesquisaGlobal5
  Left = 209
  Top = 128
  ActiveControl = Word_Search
  Caption = 'Pesquisa '
  ClientHeight = 438
  ClientWidth = 540
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PopupMenu = PopupMenu1
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object Panel_ToolBar: TPanel
    Left = 0
    Top = 0
    Width = 540
    Height = 37
    Align = alTop
    BevelOuter = bvNone
    Color = clWhite
    ParentBackground = False
    TabOrder = 0
    object Bevel_Panel: TBevel
      Left = 0
      Top = 34
      Width = 540
      Height = 3
      Align = alBottom
      Shape = bsBottomLine
    end
    object Panel_TopToolBar: TPanel
      Left = 0
      Top = 0
      Width = 540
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
      Width = 540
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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          220000007C4944415428CFAD93510AC0300843A317ED8ED2A3D893BA8F8DE0C4
          39062DFED4926788541C8E1D47FB6799F28958B60048E388149FDE533A47BF28
          E318BA85723B4A419414CA4A0A00BD647DA8972CB1D2518E4DC468876313917D
          706BC951194D721429E0D6A2F22DE0A84C140070380BF3712DCBCCCABEECFA22
          27F7186FE9D37F00D60000000049454E44AE426082}
        NumGlyphs = 2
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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          220000008A4944415428CFAD53410E80200C2BFBD89E824FC39FE8CBE68150C9
          8A9E584C181D9DAC0D2510D811D6971B456B093CDBA967081A098996C04E48BD
          66D000F8988E34262CD5A3A62B30E9A512D285E1229F4EC71FD817CD572690A6
          5BC3A6781B2DC5FE1F6DDE66FB1DE11FAACDEAAAF6869547DA2B7904F5311081
          B846327F096CADE9198265D713790017936FFEB487A5F50000000049454E44AE
          426082}
        NumGlyphs = 2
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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          22000000A24944415428CFAD92510E03210844C1EC41BCD9F626E04DDC934E3F
          CA225863D364891F43024F076110E889385C3135D7205956371D35A2A9A6440A
          20804CD08922222232410DE4147BCE8AE5147BCE17ABC4E6610D0B6B4E59A6E5
          91498719713232A5E6AEB54D5AE8FE236F36A19A8CA8C4E68FA8B58EBB7D8FD2
          746F0A346D599CAE53CED7994053B0F29215E3EA97B378B3D97FB10884CD21FD
          510042EF1D8437764179830401E2910000000049454E44AE426082}
        NumGlyphs = 2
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
    Width = 540
    Height = 54
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 1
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
    object RadioMaiuscula: TRadioButton
      Left = 435
      Top = 4
      Width = 100
      Height = 17
      Caption = '&Mai'#250'sculas'
      Checked = True
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -9
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
      TabOrder = 3
      TabStop = True
    end
    object RadioMinuscula: TRadioButton
      Left = 435
      Top = 20
      Width = 100
      Height = 17
      Caption = 'Mi&n'#250'sculas'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -9
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
      TabOrder = 4
    end
    object RadioIdentico: TRadioButton
      Left = 435
      Top = 36
      Width = 100
      Height = 17
      Caption = '&Id'#234'ntico'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -9
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
      TabOrder = 5
    end
  end
  object DBGrid1: TDBGrid
    Left = 0
    Top = 91
    Width = 540
    Height = 347
    Align = alClient
    DataSource = DataSource1
    Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgTitleClick, dgTitleHotTrack]
    PopupMenu = PopupMenu1
    ReadOnly = True
    TabOrder = 2
    TitleFont.Charset = DEFAULT_CHARSET
    TitleFont.Color = clWindowText
    TitleFont.Height = -11
    TitleFont.Name = 'MS Sans Serif'
    TitleFont.Style = [fsBold]
    OnDblClick = DBGrid1DblClick
    OnTitleClick = DBGrid1TitleClick
  end
  object Query: TQuery
    AutoCalcFields = False
    AfterOpen = QueryAfterOpen
    DatabaseName = 'Data_Base'
    Left = 16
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
