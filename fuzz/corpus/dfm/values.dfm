object A: TPanel
  Caption = 'x'#13#10'y'
  Items.Strings = ('a' 'b')
  Columns = <item FieldName = 'F' end>
  Picture.Data = {0A0B}
  Font.Style = [fsBold]
  Width = 1.5E3
end
