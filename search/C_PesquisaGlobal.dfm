object F_PesquisaGlobal: TF_PesquisaGlobal
  Left = 0
  Top = 0
  Caption = 'Pesquisa '
  ClientHeight = 336
  ClientWidth = 426
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  Scaled = False
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object Panel_ToolBar: TPanel
    Left = 0
    Top = 0
    Width = 426
    Height = 37
    Align = alTop
    BevelOuter = bvNone
    Color = clWhite
    ParentBackground = False
    TabOrder = 0
    object Bevel_Panel: TBevel
      Left = 0
      Top = 34
      Width = 426
      Height = 3
      Align = alBottom
      Shape = bsBottomLine
    end
    object Panel_TopToolBar: TPanel
      Left = 0
      Top = 0
      Width = 426
      Height = 5
      Align = alTop
      BevelOuter = bvNone
      Color = clWhite
      ParentBackground = False
      TabOrder = 0
    end
    object ToolBar1: TToolBar
      Left = 0
      Top = 5
      Width = 426
      Height = 30
      ButtonHeight = 26
      Color = clWhite
      EdgeBorders = []
      ParentColor = False
      TabOrder = 1
      object B_OK: TSpeedButton
        Left = 0
        Top = 0
        Width = 76
        Height = 26
        Caption = '&OK'
        Flat = True
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        OnClick = B_OKClick
      end
      object B_Cancela: TSpeedButton
        Left = 76
        Top = 0
        Width = 76
        Height = 26
        Caption = '&Cancela'
        Flat = True
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        OnClick = B_CancelaClick
      end
      object ToolButton1: TToolButton
        Left = 152
        Top = 0
        Width = 8
        Caption = 'ToolButton1'
        ImageIndex = 0
        Style = tbsSeparator
      end
      object B_Tabela: TSpeedButton
        Left = 160
        Top = 0
        Width = 76
        Height = 26
        Caption = '&Tabela'
        Flat = True
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clNavy
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        Visible = False
      end
    end
  end
  object Panel1: TPanel
    Left = 0
    Top = 37
    Width = 426
    Height = 62
    Align = alTop
    BevelOuter = bvNone
    PopupMenu = PopupMenu2
    TabOrder = 1
    object Label1: TLabel
      Left = 3
      Top = 8
      Width = 94
      Height = 13
      Caption = 'Modo de Pesquisa:'
    end
    object B_Pesquisa: TSpeedButton
      Left = 319
      Top = 39
      Width = 81
      Height = 21
      Caption = '&Pesquisar'
      Flat = True
      Glyph.Data = {
        89504E470D0A1A0A0000000D4948445200000010000000100802000000909168
        360000012B4944415428CF9592B14E02411086BFE550239E9D0934F65AD85050
        F006BC071D76241A0A12120A1213A9A020B1A0B0F205243E00010B2D28B4A1A2
        81C450209C1CE6188B492E77A7E1E264B299FD67BF99DDCC1A41F88F25FDE813
        F7CEBCDC24FA536F99B1ECAB6DBE28D9630E2280D10EEF7C9CD3FE5DEF8DD219
        27214990056BA841ADDA188C26EE782EA3895B6D0C545CB016C47704699ABE9E
        1ECF25E8CA344D3F08184132D6EDCC5B8E2695D4D17EB0B9B3DA5C9C36D2963D
        F5CABE980066DE12384CED451EA08A664340DAB2812FE73B02A8A2D91070BDCD
        030FF7AF114015CD8680A264817AA5D7ED0C9DD5466FDFED0CEB951E20E1C1C6
        CC41AD45A1442E04FC396911CA3C4518B3FB2FB579BEE431C824D9695A55195D
        13C459895C8B82BF4DC6027E1F0D7E00DC76A1CDE7BBD92B0000000049454E44
        AE426082}
      OnClick = B_PesquisaClick
    end
    object RadioButton1: TRadioButton
      Left = 101
      Top = 6
      Width = 64
      Height = 17
      Hint = 'Considera o conte'#250'do do campo para executar a pesquisa'
      Caption = 'Conte'#250'do'
      Checked = True
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Times New Roman'
      Font.Style = [fsItalic]
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      TabOrder = 0
      TabStop = True
    end
    object RadioButton2: TRadioButton
      Left = 167
      Top = 6
      Width = 77
      Height = 17
      Hint = 'Considera o in'#237'cio do campo para executar a pesquisa'
      Caption = 'Iniciado por'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Times New Roman'
      Font.Style = [fsItalic]
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      TabOrder = 1
    end
    object RadioButton3: TRadioButton
      Left = 246
      Top = 6
      Width = 90
      Height = 17
      Hint = 'Considera o final do campo para executar a pesquisa'
      Caption = 'Finalizado por'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Times New Roman'
      Font.Style = [fsItalic]
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      TabOrder = 2
    end
    object Word_Search: TEdit
      Left = 1
      Top = 39
      Width = 311
      Height = 21
      TabOrder = 3
      Text = '%'
    end
  end
  object DBGrid1: TDBGrid
    Left = 0
    Top = 99
    Width = 426
    Height = 237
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
      Caption = '&Pesquisar'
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
    object Pesquisar2: TMenuItem
      Caption = '&Localizar'
      ShortCut = 13
      OnClick = Pesquisar2Click
    end
  end
end
