object F_Print_Form5: TF_Print_Form5
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'Relatorio'
  ClientHeight = 199
  ClientWidth = 481
  Color = clBtnFace
  Font.Charset = ANSI_CHARSET
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  KeyPreview = True
  OldCreateOrder = False
  Position = poScreenCenter
  OnCreate = FormCreate
  OnKeyPress = FormKeyPress
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object Panel_ToolBar: TPanel
    Left = 0
    Top = 0
    Width = 481
    Height = 37
    Align = alTop
    BevelOuter = bvNone
    Color = clWhite
    ParentBackground = False
    TabOrder = 0
    object Bevel_Panel: TBevel
      Left = 0
      Top = 34
      Width = 481
      Height = 3
      Align = alBottom
      Shape = bsBottomLine
    end
    object Panel_TopToolBar: TPanel
      Left = 0
      Top = 0
      Width = 481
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
      Width = 481
      Height = 30
      ButtonHeight = 26
      ButtonWidth = 70
      Color = clWhite
      EdgeBorders = []
      Flat = False
      ParentColor = False
      TabOrder = 1
      Transparent = True
      Wrapable = False
      object B_Visualiza: TSpeedButton
        Left = 0
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Exibir o relat'#243'rio em v'#237'deo'
        Caption = '&Visualiza'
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
        OnClick = B_VisualizaClick
      end
      object B_Imprime: TSpeedButton
        Left = 65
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
      object B_Exportar: TSpeedButton
        Left = 130
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Exportar'
        Caption = 'E&xportar'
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
        Visible = False
      end
      object B_Envia: TSpeedButton
        Left = 195
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Enviar E-mail'
        Caption = '&Envia'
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
        Visible = False
      end
      object B_Sair: TSpeedButton
        Left = 260
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Fechar a janela'
        Caption = '&Sair'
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
        OnClick = B_SairClick
      end
      object ToolButton1: TToolButton
        Left = 325
        Top = 0
        Width = 8
        Caption = 'ToolButton7'
        Style = tbsDivider
      end
    end
  end
  object PrintDialog1: TPrintDialog
    Options = [poPageNums]
    Left = 16
    Top = 48
  end
end
