inherited F_Single_Form5: TF_Single_Form5
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSizeable
  Font.Color = clBlack
  KeyPreview = True
  PopupMenu = PopupMenu3
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyPress = FormKeyPress
  OnShow = FormShow
  inherited Panel_ToolBar: TPanel
    inherited ToolBar1: TToolBar
      object B_Sair: TSpeedButton
        Left = 1
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Fechar a tela'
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
    end
  end
  object PopupMenu3: TPopupMenu
    Left = 184
    Top = 96
    object Sair1: TMenuItem
      Caption = '&Sair'
      ShortCut = 27
      OnClick = Sair1Click
    end
  end
end
