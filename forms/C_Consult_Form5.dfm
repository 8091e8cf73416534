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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          22000000A24944415428CFAD92510E03210844C1EC41BCD9F626E04DDC934E3F
          CA225863D364891F43024F076110E889385C3135D7205956371D35A2A9A6440A
          20804CD08922222232410DE4147BCE8AE5147BCE17ABC4E6610D0B6B4E59A6E5
          91498719713232A5E6AEB54D5AE8FE236F36A19A8CA8C4E68FA8B58EBB7D8FD2
          746F0A346D599CAE53CED7994053B0F29215E3EA97B378B3D97FB10884CD21FD
          510042EF1D8437764179830401E2910000000049454E44AE426082}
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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          22000000794944415428CFD590411280200C0353A7FFE429A54FE1A5F5800AB6
          801EBCB82786493A49C86004C51C8300D0BCD248163ED426430551F38B8C35AA
          0A809B47C96711733FA514F79352AA0F5ED822972DD22522BF42EC5B5BDCD639
          FBF2C2361855A69ABF249A1DED13B9A39F25DA1ECD2FE1D86B465CBA6707B2D0
          36B8F80386780000000049454E44AE426082}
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
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          220000005D4944415428CFD590310EC03008034D3F5EB2E71141CA43C29857B9
          5BA68A28121D6A31DA8701040125188FEAC67321492FA0DA67ED338EF9701FBE
          01A5355A12155189F3D6CC9A7DD3E868FFD969693FFA3948080A4A6C22EEA21B
          CF0365194570E5EC5D7C0000000049454E44AE426082}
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
