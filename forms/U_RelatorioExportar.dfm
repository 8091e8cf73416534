inherited F_RelatorioExportar: TF_RelatorioExportar
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'Exportar'
  ClientHeight = 168
  ClientWidth = 489
  Position = poScreenCenter
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  inherited Panel_ToolBar: TPanel
    Width = 489
    inherited Bevel_Panel: TBevel
      Width = 489
    end
    inherited Panel_TopToolBar: TPanel
      Width = 489
    end
    inherited ToolBar1: TToolBar
      Width = 489
      inherited B_Localiza: TSpeedButton
        Hint = 'Salvar'
        Caption = '&Salvar'
        Glyph.Data = {
          89504E470D0A1A0A0000000D49484452000000180000000C0802000000F752EA
          220000007A4944415428CF636460686020041A082B6160616060E85EE2C1C0C0
          50126D8E26D7B3F42403034369CC0E0606060707070606067B7B7B3435070F1E
          6460603870E0001361BB8803C3D82016380B12B4F8012468E9E5224834230348
          B24006070E1C401381240BEC2EEA5EE2816904A67EB81154F61A23B5B2080022
          C71DC8FB7509ED0000000049454E44AE426082}
        OnClick = B_LocalizaClick
      end
      inherited b_detalhe: TSpeedButton
        Visible = False
      end
      inherited b_imprime: TSpeedButton
        Visible = False
      end
    end
  end
  object Label1: TLabel
    Left = 24
    Top = 78
    Width = 38
    Height = 13
    Alignment = taRightJustify
    Caption = 'Formato'
  end
  object Label11: TLabel
    Left = 23
    Top = 108
    Width = 42
    Height = 13
    Alignment = taRightJustify
    Caption = 'Caminho'
  end
  object b_arquivo: TSpeedButton
    Left = 412
    Top = 103
    Width = 20
    Height = 22
    Flat = True
    Glyph.Data = {
      89504E470D0A1A0A0000000D4948445200000010000000100802000000909168
      36000000F64944415428CF63FCCFF09F8114C044926A7234B0303030342630A2
      89E6ADBB2BF84909A706060686C4286FB8D0E11317F7B86485AEDB814F030303
      033B1B2B846166A8B9ECDE4E4C6BCB97BDE7F825C08269061F2F37B28510307F
      D956741B9001DC3608F8F9EB37BA93BE7DFB01370317E88C124468B8FBE895B4
      AC7C6874021E0DE74E1DBFB7E72554C399739723E35339383871A9FEFBF7EFA1
      7DBB628F6E67626060606563636060909153C063FC93470F181818E4EF39B330
      3030B0B2B259DA38303333E3D17068DF2EDBE785CCFF5919FF33FCC70C72AC20
      6BC355D10F5A8CFF19FE7FE07E488C0681AFF20C0C0C8CA4266F00BF444A1921
      454A140000000049454E44AE426082}
    OnClick = b_arquivoClick
  end
  object cxComboFormaExportar: TComboBox
    Left = 75
    Top = 74
    Width = 219
    Height = 21
    Style = csDropDownList
    TabOrder = 1
    Items.Strings = (
      'Excel'
      'PDF')
  end
  object caminho: TEdit
    Left = 75
    Top = 104
    Width = 331
    Height = 21
    TabOrder = 2
  end
  object SaveDialog1: TSaveDialog
    DefaultExt = 'xlsx'
    Left = 448
    Top = 56
  end
end
