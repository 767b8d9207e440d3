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
        out = os.path.join(tmp, "out")
        env = dict(os.environ, HOME=tmp)
        for fmt in ("xlsx", "xls", "ods"):
            subprocess.run(["soffice", "--headless", "--norestore", "--convert-to", fmt, "--outdir", out, source],
                           check=True, env=env, stdout=subprocess.DEVNULL)
            shutil.copy(os.path.join(out, "furnizor-libreoffice." + fmt), HERE)


main()
