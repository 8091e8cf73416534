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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          22000000844944415428CF636460686020041A082B6160616060E85EE2814745
          69CC0E0606060707073C6A0E1C38C0026195449BC3457B969EC4AADADEDE1ECE
          3E78F0209A2C136147130758F0BB021960BA82262E1A7C0631522B1D31FE67F8
          8F6A70230303C37F867A3C7A1A1B1A191818EA1B50D450CF6B701741DC820C30
          DD05710B3280BB0B0069532154D113FD570000000049454E44AE426082}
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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          22000000B44944415428CFAD52B911C320105C3C2E84C03D5899085D84CAB062
          8ED82E4345384499DD83033A3907D2F0DCC890B0730173ECDE1CEC2A060300A0
          E050826145C791E458DA39E742C949A994D4EC4A9B38CE25CE099DD06D9062F0
          73F95418F7E90A60F56B85339AB1B6D1FC1D9A8B8410DA4F7B5CDECD415AEBED
          905C9BA7971CB4DC44C77B2F3AC698F447314187F66F698A093AB4DF920583B7
          0288330014AF6211151CA2C4E9667F91EC7F69CE91A739C70FEEF563EAD2B7D2
          C30000000049454E44AE426082}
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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          22000000914944415428CFAD91CB0DC3300C43A9227BA69B84DA449E943DB880
          7F4ADA837913400A4F940932381609573F3A13CFC5E639BE310D31B32C768DAB
          7DF0BCB049C78A30D1A50813DDED69A9D6F0BF444613F54C54A29CEFF33751BF
          EB8EA8EEB2FAFE46E1B65A4539BD5194B27AB67D0D82006A1440412040081244
          CE1E92822222220425654F47A565F7AA659B20ECD0073B707428033050820000
          000049454E44AE426082}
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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          220000006F4944415428CFCDD34B0EC0200804D0C1786FE4E4744142E984E8C6
          455DF981A7622B0EC78D36AE28000458C7A0750EC1CC9EBBF2266234A3CA3166
          F65E2D084A8B61EA41645A556269D4E3A4454A6B55E553ECB45A852C5240AF96
          C9AD4265A27A4D8ADB109B92E38FDF91DCFA451E1CCB3D031460823C00000000
          49454E44AE426082}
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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          22000000A34944415428CFB590B10DC2301045BFA3EC045D5C3204923304D439
          D7648844F22071991D286E93A3388944D88A3112AFB1BE757EF27D2310038F04
          C1B08F9E3233036D33AD1E8F700170BB9E3466D5D65A009DEDB2EA661FC6B08E
          61C52171897189E97D73F0C6904189799ACBA22A97D1B2B523E5FE3C7F8C0A89
          27AF1D29CC5CB15A15199190804848B698E07AC7CCAE77EF58F851D6924A0BAB
          7D6FF97347BFF10267BB3CE1FA78B4C20000000049454E44AE426082}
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
