object F_Global_Form5: TF_Global_Form5
  Left = 0
  Top = 0
  BorderStyle = bsSingle
  Caption = '<Inserir um T'#237'tulo>'
  ClientHeight = 210
  ClientWidth = 398
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWhite
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Panel_ToolBar: TPanel
    Left = 0
    Top = 0
    Width = 398
    Height = 37
    Align = alTop
    BevelOuter = bvNone
    Color = clWhite
    ParentBackground = False
    TabOrder = 0
    object Bevel_Panel: TBevel
      Left = 0
      Top = 34
      Width = 398
      Height = 3
      Align = alBottom
      Shape = bsBottomLine
    end
    object Panel_TopToolBar: TPanel
      Left = 0
      Top = 0
      Width = 398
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
      Width = 398
      Height = 30
      ButtonHeight = 26
      ButtonWidth = 70
      Color = clWhite
      EdgeBorders = []
      Flat = False
      ParentColor = False
      TabOrder = 1
      object Panel_Separator_1: TPanel
        Left = 0
        Top = 0
        Width = 1
        Height = 26
        Align = alBottom
        BevelOuter = bvNone
        Color = clWhite
        ParentBackground = False
        TabOrder = 0
      end
    end
  end
end
