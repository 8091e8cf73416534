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
