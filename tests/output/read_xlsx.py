"""Reads a workbook with openpyxl and prints what the tests look at as one JSON object.

A real spreadsheet reader, not the writer's own library, so that the tests see the file the way
a spreadsheet program does. Usage: read_xlsx.py <file.xlsx>
"""

import json
import sys

import openpyxl


def color(c):
    return c.rgb if c is not None and c.type == "rgb" else None


def cell_info(cell):
    fill = cell.fill
    info = {
        "value": cell.value,
        "type": type(cell.value).__name__,
        "bold": bool(cell.font.b),
        "size": cell.font.sz,
        "font": cell.font.name,
        "fill": color(fill.fgColor) if fill.fill_type == "solid" else None,
        "border": [
            side.style if side is not None else None
            for side in (cell.border.left, cell.border.right, cell.border.top, cell.border.bottom)
        ],
        "border_color": color(cell.border.left.color) if cell.border.left is not None else None,
        "horizontal": cell.alignment.horizontal,
        "vertical": cell.alignment.vertical,
        "wrap": bool(cell.alignment.wrap_text),
    }
    return info


def sheet_info(ws):
    setup = ws.page_setup
    return {
        "name": ws.title,
        "merged": sorted(str(r) for r in ws.merged_cells.ranges),
        "freeze": ws.freeze_panes,
        "orientation": setup.orientation,
        "paper": setup.paperSize,
        # An attribute left out of the file takes the standard's default, 1 for both.
        "fit_width": 1 if setup.fitToWidth is None else setup.fitToWidth,
        "fit_height": 1 if setup.fitToHeight is None else setup.fitToHeight,
        "fit_to_page": bool(ws.sheet_properties.pageSetUpPr is not None
                            and ws.sheet_properties.pageSetUpPr.fitToPage),
        "widths": {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
        "heights": {str(k): d.ht for k, d in ws.row_dimensions.items() if d.ht is not None},
        "cells": {
            c.coordinate: cell_info(c)
            for row in ws.iter_rows()
            for c in row
            if c.has_style or c.value is not None
        },
    }


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    json.dump({"sheets": [sheet_info(ws) for ws in wb.worksheets]}, sys.stdout,
              ensure_ascii=False)


if __name__ == "__main__":
    main()
