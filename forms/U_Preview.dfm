object F_Preview: TF_Preview
  Left = 0
  Top = 0
  Caption = 'Visualiza'#231#227'o'
  ClientHeight = 700
  ClientWidth = 1000
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PopupMenu = PopupMenu1
  Position = poScreenCenter
  WindowState = wsMaximized
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object ppViewer1: TRpViewer
    Left = 0
    Top = 55
    Width = 1000
    Height = 630
    Align = alClient
    BevelOuter = bvNone
    Color = clBtnShadow
    DeadSpace = 30
    PageColor = clWindow
    ZoomSetting = zsPageWidth
    ZoomPercentage = 100
    OnPageChange = ppViewer1PageChange
    OnStatusChange = ppViewer1StatusChange
  end
  object Panel1: TPanel
    Left = 0
    Top = 685
    Width = 1000
    Height = 15
    Align = alBottom
    TabOrder = 2
    object L_Status: TLabel
      Left = 11
      Top = 1
      Width = 12
      Height = 13
      Caption = '...'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
  end
  object ToolBar1: TToolBar
    Left = 0
    Top = 0
    Width = 1000
    Height = 55
    ButtonHeight = 50
    ButtonWidth = 87
    EdgeBorders = [ebBottom]
    TabOrder = 0
    object B_Sair: TSpeedButton
      Left = 0
      Top = 0
      Width = 65
      Height = 50
      Hint = 'Fechar a janela'
      Caption = '&Sair'
      Flat = True
      Glyph.Data = {
        89504E470D0A1A0A0000000D4948445200000030000000180802000000339FE9
        8B0000015B4944415448C763FCCFF09F613001A68176003A6041E630323412D4
        F09FA19EA09AC606C2E6D437603767708710047447ADB6BD50A0FEC89DFF8B0C
        2303235C9C98F043060A0A0A46AB8C144E2BF0BCE64136077FF8B160153D6C30
        E1B0C104060606AC2E231E9C0B3B772EEC1C030303569791E0204C97952CBB42
        8683305D169F108F5FE5A04B43643A8891A1F115C357CAAD6F6C68FCCA85620E
        F92124CED0431537F594F520BB89A228A3859B5848D58C96F9C5197A5E329488
        3170936A0E5AE6EF29EB29E92AE1FEC64D85442DCED043B921103731502597BD
        6428A18A834ABA4AC871D07F867AE4EA8CBCF8626060A86FA847AECE20F14569
        0891ED1ACCB081B8862207D1C2350C64E4320820A611420CC06C840C97AA63D4
        41030718317B1DFF19FEFF65FAF58DE3DD07DE472F05AF3F113B7D57E62019ED
        A1FF0CFFFFB2FEFDC1FBE3B3F8E777F2EF5EA8BF7862F884607B8871B0758300
        AE8780186F6543A20000000049454E44AE426082}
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
    object B_Imprime: TSpeedButton
      Left = 65
      Top = 0
      Width = 65
      Height = 50
      Hint = 'Imprimir o relat'#243'rio'
      Caption = '&Imprime'
      Flat = True
      Glyph.Data = {
        89504E470D0A1A0A0000000D4948445200000030000000180802000000339FE9
        8B0000012E4944415448C7ED973F6EC32014C61FB5A5B2D5B945169FC55CA353
        9D898E64B3A7D029D7706E62C94B6F019D60234324CBC51890932844CA270684
        1E3F3E3FFE1A19309092DE1E6DC0563E6F42B00F7613400BC0FE983D0B736843
        B1FEC7C99D7142500F65B369233F97521FA76D1D9C7C29BA28DC09905247BAB9
        086337476B3727B935F432F47486D0E560DC7DFFAC461C9AAFB17EEA4EAB3915
        A920C10CAD31C4B735DFD6D78F4D242192DCC0D05D95AFE853FFF29B8CDD155D
        9421DEC820EBB3FE78C7C81FD3F77D905396659665E10CBDEEB299A198699AEA
        C8FFC6FA61D21E334D530DC330D62B48F21C0203C62A004C0865162484026002
        D4BCA35518634A2D7294528C31856D4E7219722FEAF87DE497731FF985E67F1D
        12C2FB28F8A006008DC31CEB41ED36F4589D0154C6BB5D17CD3C060000000049
        454E44AE426082}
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
    object ToolButton7: TToolButton
      Left = 130
      Top = 0
      Width = 8
      Style = tbsDivider
    end
    object Panel4: TPanel
      Left = 138
      Top = 0
      Width = 543
      Height = 50
      BevelOuter = bvNone
      TabOrder = 0
      object Panel2: TPanel
        Left = 0
        Top = 0
        Width = 155
        Height = 49
        BevelOuter = bvLowered
        TabOrder = 0
        object Label2: TLabel
          Left = 53
          Top = 2
          Width = 51
          Height = 13
          Caption = 'Pagina'#231#227'o'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clNavy
          Font.Height = -11
          Font.Name = 'MS Sans Serif'
          Font.Style = []
          ParentFont = False
        end
        object SpeedButton3: TSpeedButton
          Left = 7
          Top = 20
          Width = 25
          Height = 25
          Hint = 'Primeira p'#225'gina'
          Flat = True
          Glyph.Data = {
            89504E470D0A1A0A0000000D4948445200000010000000100802000000909168
            36000000734944415428CF63FCCFF09F8114C044926ACA3430323432323462AA
            B8CEF01A599C800D4B182E69314C431661C1A5F42BC3AF74862D4B192EA38963
            D7709DE1359AC1F89C84E90C2A85121CC430E85D63C822CD064D06D12F0C95D1
            0CBA2438899B816D0943D0628640D2FC80E93CC6C197F8008E9B1A99FCAE697D
            0000000049454E44AE426082}
          ParentShowHint = False
          ShowHint = True
          OnClick = SpeedButton3Click
        end
        object SpeedButton4: TSpeedButton
          Left = 34
          Top = 20
          Width = 25
          Height = 25
          Hint = 'P'#225'gina anterior'
          Flat = True
          Glyph.Data = {
            89504E470D0A1A0A0000000D4948445200000010000000100802000000909168
            360000006D4944415428CF63FCCFF09F8114C044926A6A6B78C2F08991A19158
            0DD7185ECB32F4136BC3518647DA0CD38875D246869B360CF389F5C36C86B301
            0C2B68194AA90CC61B182248B3C19F41FD084322694EB26690BBCA90855DC77F
            86FFB8D063868F0C0C0D68828C832FF10100DD123316AFBC0E1B000000004945
            4E44AE426082}
          ParentShowHint = False
          ShowHint = True
          OnClick = SpeedButton4Click
        end
        object SpeedButton5: TSpeedButton
          Left = 98
          Top = 20
          Width = 25
          Height = 25
          Hint = 'Pr'#243'xima p'#225'gina'
          Flat = True
          Glyph.Data = {
            89504E470D0A1A0A0000000D4948445200000010000000100802000000909168
            360000006B4944415428CF63FCCFF09F8114C044926A2A696064687CC2F08934
            1B6419FAAF31BC26CD49DA0CD38E323C22CD0F360CF33732DC24CDD3010C2B66
            339CA5289458F04B6F6088F067502756C31186446B0639626DB8CA90A5C5204A
            AC931E3314CA30F06195621C7C890F00EA9F160D31C213F40000000049454E44
            AE426082}
          ParentShowHint = False
          ShowHint = True
          OnClick = SpeedButton5Click
        end
        object SpeedButton6: TSpeedButton
          Left = 125
          Top = 20
          Width = 25
          Height = 25
          Hint = #218'ltima p'#225'gina'
          Flat = True
          Glyph.Data = {
            89504E470D0A1A0A0000000D4948445200000010000000100802000000909168
            36000000744944415428CF63FCCFF09F8114C044926A8A353032345E67788DA6
            8291A19191A111A70D5A0CD396305C22CD49B10CEB6318D67D65F845821F9632
            5CE66168C7741E014F63751E5583F51A43560C831E511AA21974BF30546A3288
            624AB1600A2D6608C43418A7866B0C59580D8603C6C197F80094301A9E09F600
            F40000000049454E44AE426082}
          ParentShowHint = False
          ShowHint = True
          OnClick = SpeedButton6Click
        end
        object NumEdit1: TNumEdit
          Left = 61
          Top = 19
          Width = 34
          Height = 24
          Hint = 'Ir para a p'#225'gina ...'
          Alignment = taCenter
          Decimals = 0
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -13
          Font.Name = 'MS Sans Serif'
          Font.Style = [fsBold]
          ParentFont = False
          ParentShowHint = False
          ShowHint = True
          ShowSeparator = True
          TabOrder = 0
          Value = 1
          OnEnter = NumEdit1Enter
          OnExit = NumEdit1Exit
          OnKeyDown = NumEdit1KeyDown
        end
      end
      object Panel3: TPanel
        Left = 155
        Top = 0
        Width = 138
        Height = 49
        BevelOuter = bvLowered
        TabOrder = 1
        object Label3: TLabel
          Left = 55
          Top = 2
          Width = 27
          Height = 13
          Caption = 'Zoom'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clNavy
          Font.Height = -11
          Font.Name = 'MS Sans Serif'
          Font.Style = []
          ParentFont = False
        end
        object AdrockComboBox1: TComboBox
          Left = 7
          Top = 21
          Width = 124
          Height = 22
          Hint = 'Zoom'
          Style = csOwnerDrawFixed
          ItemHeight = 16
          ParentShowHint = False
          ShowHint = True
          TabOrder = 0
          OnChange = AdrockComboBox1Change
          Items.Strings = (
            'Largura da P'#225'gina'
            'P'#225'gina Inteira'
            'Tamanho Normal'
            '10%'
            '25%'
            '50%'
            '75%'
            '100%'
            '150%')
        end
      end
    end
  end
  object PopupMenu1: TPopupMenu
    Left = 440
    Top = 200
    object Imprime1: TMenuItem
      Caption = 'Imprime'
      ShortCut = 16464
      OnClick = Imprime1Click
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object Irparapgina1: TMenuItem
      Caption = 'Ir para p'#225'gina ...'
      ShortCut = 16455
      OnClick = Irparapgina1Click
    end
    object Zoom1: TMenuItem
      Caption = 'Zoom'
      ShortCut = 16474
      OnClick = Zoom1Click
    end
    object Localizar1: TMenuItem
      Caption = 'Localizar texto ...'
      ShortCut = 16454
      OnClick = Localizar1Click
    end
    object LocalizarProxima1: TMenuItem
      Caption = 'Localizar pr'#243'xima'
      ShortCut = 114
      OnClick = LocalizarProxima1Click
    end
    object N3: TMenuItem
      Caption = '-'
    end
    object Sair1: TMenuItem
      Caption = 'Sair'
      ShortCut = 27
      OnClick = Sair1Click
    end
  end
end
