inherited F_Consult_Form5: TF_Consult_Form5
  BorderIcons = [biSystemMenu, biMinimize, biMaximize]
  Caption = 'F_Consult_Form5'
  inherited Panel_ToolBar: TPanel
    inherited ToolBar1: TToolBar
      inherited B_Sair: TSpeedButton
        Hint = 'Fechar a janela'
      end
      object ToolButton1: TToolButton
        Left = 66
        Top = 0
        Width = 8
        Caption = 'ToolButton1'
        ImageIndex = 0
        Style = tbsDivider
      end
      object B_Localiza: TSpeedButton
        Left = 74
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Localiza um registro'
        Caption = '&Localizar'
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
        OnClick = B_LocalizaClick
      end
      object b_detalhe: TSpeedButton
        Left = 139
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Exibir detalhes do item selecionado'
        Caption = '&Detalhes'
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
      end
      object b_imprime: TSpeedButton
        Left = 204
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Imprimir os dados da consulta'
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
      end
      object b_grafico: TSpeedButton
        Left = 269
        Top = 0
        Width = 65
        Height = 26
        Hint = 'Exibir o gr'#225'fico da consulta'
        Caption = '&Gr'#225'fico'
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
    end
  end
  object PrintDialog1: TPrintDialog
    Left = 216
    Top = 96
  end
end
