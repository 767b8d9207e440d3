#!/usr/bin/python3
# Writes the supplier workbooks of the reading tests with other programs: python3-openpyxl
# writes the .xlsx files itself (inline strings, parts named by absolute paths); LibreOffice
# (libreoffice-calc-nogui) opens an openpyxl workbook that holds formulas, computes them and
# saves it as .xlsx, .xls and .ods. Run once by hand; the files are kept beside this script:
#   /usr/bin/python3 tests/platform/workbooks/make.py
import datetime
import os
import shutil
import subprocess
import tempfile

import openpyxl
from openpyxl.workbook.defined_name import DefinedName

HERE = os.path.dirname(os.path.abspath(__file__))
OIL = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)"
PADS = "Plăcuțe frână față Bosch BSH-0051 (Dacia Logan/Sandero)"
DISC = "Filtru ulei Bosch BSH-0012 (Renault Clio/Megane)"
DAY = datetime.date(2026, 3, 2)


# The supplier's list; `formulas` builds two codes and a price by formula.
def rows(formulas):
    return [
        ["Articol", "Cod-Art", "Detaliu text", "Pret (%)", "Data lista", "Pret lei", "Adaos"],
        ["Filtru F026", "F026407011", OIL, 38.5, DAY, 142.5, 0.25],
        ["-", "0986494051", PADS, 142, DAY, 99.9, 0.1],
        ["Filtru F012", '="F012"&"-X"' if formulas else "F012-X", DISC, "=D2*2" if formulas else 77, None, None, None],
        ["Disc", "=986479000+123" if formulas else 986479123, "Disc frana (nu e in catalog)", 99, None, None, None],
        ["x", "C1", "Articol furnizor 1", 1, None, None, None],
        ["x", "C1", "Articol furnizor 1", 1, None, None, None],
        ["y", "C2", "Doua  spatii", 2.5, None, None, None],
    ]


def workbook(formulas):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Lista furnizor"
    for r in rows(formulas):
        ws.append(r)
    for r in range(2, 4):
        ws.cell(r, 5).number_format = "dd.mm.yyyy"
        ws.cell(r, 6).number_format = '#,##0.00 [$lei-418]'
        ws.cell(r, 7).number_format = "0%"
    ws.print_area = "A1:G8"
    ws.print_title_rows = "1:1"
    wb.defined_names.append(DefinedName("Coduri", attr_text="'Lista furnizor'!$B$2:$B$8"))
    wb.create_sheet("Nota").append(["Lista de preturi a furnizorului"])
    return wb


MOMENTS = ["2026-01-15T09:05:00", "2026-07-15T23:59:59", "2026-03-29T02:59:59", "2026-03-29T03:30:00",
           "2026-03-29T04:00:00", "2026-10-25T03:30:00", "2026-10-25T04:15:00", "1999-12-31T23:00:00"]


# Appointments at wall-clock moments, among them the hour a Bucharest clock skips in spring and
# the one it repeats in autumn, as a flat ODS document LibreOffice converts.
def moments_fods():
    cell = '<table:table-cell office:value-type="{0}" {1}><text:p>{2}</text:p></table:table-cell>'
    rows = ['<table:table-row>' + "".join(cell.format("string", "", t) for t in
                                          ("Nr", "Programat la", "Ziua")) + "</table:table-row>"]
    for n, m in enumerate(MOMENTS, 1):
        rows.append("<table:table-row>" + cell.format("float", f'office:value="{n}"', n) +
                    cell.format("date", f'table:style-name="ce1" office:date-value="{m}"', m.replace("T", " ")) +
                    cell.format("date", f'table:style-name="ce2" office:date-value="{m[:10]}"', m[:10]) +
                    "</table:table-row>")
    part = lambda name, style: (f'<number:{name} number:style="long"/>' +
                                (f"<number:text>{style}</number:text>" if style else ""))
    stamp = "".join(part(n, s) for n, s in (("year", "-"), ("month", "-"), ("day", " "), ("hours", ":"),
                                               ("minutes", ":"), ("seconds", "")))
    day = "".join(part(n, s) for n, s in (("day", "."), ("month", "."), ("year", "")))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="N1">{stamp}</number:date-style><number:date-style style:name="N2">{day}</number:date-style>
<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N2"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Programari">{"".join(rows)}</table:table></office:spreadsheet></office:body>
</office:document>
"""


def convert(source, tmp, formats=("xlsx", "xls", "ods")):
    out = os.path.join(tmp, "out")
    env = dict(os.environ, HOME=tmp)
    name = os.path.splitext(os.path.basename(source))[0]
    for fmt in formats:
        subprocess.run(["soffice", "--headless", "--norestore", "--convert-to", fmt, "--outdir", out, source],
                       check=True, env=env, stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(out, name + "." + fmt), HERE)


def main():
    workbook(False).save(os.path.join(HERE, "furnizor-openpyxl.xlsx"))
    bare = openpyxl.Workbook()
    bare.active.title = "Lista"
    bare.active.append(["Articol", "Cod-Art", "Detaliu text"])
    bare.active.append(["Filtru F012", '="F012"&"-X"', DISC])
    bare.save(os.path.join(HERE, "formula-fara-rezultat-openpyxl.xlsx"))
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "furnizor-libreoffice.xlsx")
        workbook(True).save(source)
        convert(source, tmp)
        moments = os.path.join(tmp, "momente-libreoffice.fods")
        with open(moments, "w", encoding="utf-8") as f:
            f.write(moments_fods())
        convert(moments, tmp)


main()
