"""Prints what a workbook holds, as openpyxl reads it: one line per sheet,
per sized column and per cell, fields separated by tabs, with backslash,
tab and newline escaped. Used by the tests as a reader independent of the
writer.

  sheet  NAME
  width  COLUMN(1-based)  WIDTH
  cell   ROW  COLUMN  KIND(number|date|text|bool|other)  VALUE  NUMBER_FORMAT
"""
import sys

import openpyxl
from openpyxl.utils import column_index_from_string


def esc(value):
    return str(value).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def kind(cell):
    if cell.is_date:
        return "date"
    if cell.data_type == "n":
        return "number"
    if cell.data_type in ("s", "inlineStr", "str"):
        return "text"
    if cell.data_type == "b":
        return "bool"
    return "other"


def show(value, k):
    if k == "date":
        return value.isoformat()
    if k == "number":
        return repr(float(value))
    return value


def main(path):
    book = openpyxl.load_workbook(path)
    out = []
    for sheet in book.worksheets:
        out.append("sheet\t" + esc(sheet.title))
        for letter, dim in sorted(sheet.column_dimensions.items()):
            if dim.customWidth or dim.width:
                for col in range(dim.min or column_index_from_string(letter), (dim.max or column_index_from_string(letter)) + 1):
                    out.append("width\t%d\t%r" % (col, float(dim.width)))
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                k = kind(cell)
                out.append("cell\t%d\t%d\t%s\t%s\t%s" % (cell.row, cell.column, k, esc(show(cell.value, k)),
                                                         esc(cell.number_format)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
