#!/usr/bin/env python3
"""The day's results sheet as a teacher opens it: printed by Chromium, read in LibreOffice Calc.

    results_sheet_test.py FIXTURE ZANTO...

FIXTURE is the folder with zanto.dat, iscritti.csv and titolo.txt of a school's race day; ZANTO
is the program. `zanto --classifica` writes the sheet of that day; headless Chromium prints it to
PDF on A4 and `pdftotext` must find the rankings in order with the right names in order; the
rankings CSV and `zanto --esporta` are opened by LibreOffice Calc with Italian settings: times
are numbers and accented names come out right. With SCREENSHOTS=DIR the page is also shot, as a
wide window (DIR/classifica.png) and as a phone (DIR/classifica-telefono.png).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))
from browser import pdf_pages, print_to_pdf, run_chromium  # noqa: E402

DAY = "2026-05-14"
# Each ranking's title, then its runners in order.
RANKINGS = [
    ("Categoria CADETTE", ["Maria Rossi", "Aurora Marino", "Giulia Bianchi", "Chiara Esposito",
                           "Giorgia Bruno", "Sofia Colombo"]),
    ("Categoria CADETTI", ["Lorenzo Ricci", "Nicolò D'Amico", "Luca Verdi", "Leonardo Greco",
                           "Francesco Gallo", "Mattia Romano"]),
    ("Classe 2A", ["Nicolò D'Amico", "Maria Rossi", "Aurora Marino"]),
    ("Classe 2B", ["Luca Verdi", "Leonardo Greco", "Giulia Bianchi"]),
    ("Classe 3A", ["Mattia Romano", "Chiara Esposito", "Giorgia Bruno"]),
    ("Classe 3B", ["Lorenzo Ricci", "Francesco Gallo", "Sofia Colombo"]),
    ("Classifica generale", ["Lorenzo Ricci", "Nicolò D'Amico", "Luca Verdi", "Leonardo Greco",
                             "Maria Rossi", "Aurora Marino", "Francesco Gallo", "Mattia Romano",
                             "Giulia Bianchi", "Chiara Esposito", "Giorgia Bruno",
                             "Sofia Colombo"]),
]
LATER = ["Le gare", "Gara 1 · partenza 09:30:05 · 60 M CADETTE BATT. 1", "Maria Rossi",
         "Gara senza partenza", "RIPESCATA ANNA", "Gara 5 · partenza 11:20:00 · FINALE CADETTE",
         "Da sistemare", "Arrivi senza pettorale", "Pettorali non in elenco", "Nomi non in elenco",
         "RIPESCATA ANNA", "Pettorali ripetuti nella stessa gara", "Aurora Marino",
         "Corridori in una gara di un'altra categoria",
         "pettorale 105 (Chiara Esposito), categoria CADETTE in una gara di"]




def check_pdf(pdf):
    printed = pdf_pages(pdf)
    text = "\f".join(printed)
    assert "<SCRIPT>" in text and "Scuola secondaria «Giovanni Pascoli»" in text, text[:400]
    # (page, line) for every line of text, in reading order.
    lines = []
    for page, page_text in enumerate(printed):
        lines += [(page, line.strip()) for line in page_text.split("\n") if line.strip()]
    at = 0

    def find(wanted, whole):
        nonlocal at
        for i in range(at, len(lines)):
            if (lines[i][1] == wanted) if whole else (wanted in lines[i][1]):
                at = i + 1
                return lines[i][0]
        raise AssertionError("%r missing or out of order" % wanted)

    starts = []
    for title, names in RANKINGS:
        starts.append(find(title, True))
        for name in names:
            # Short rankings are never split over two pages.
            assert find(name, False) == starts[-1], (title, name)
    for later in LATER:
        find(later, False)
    # The rankings flow: a short one starts a page only when it does not fit on the last.
    assert len(set(starts)) < len(starts), starts
    return len(printed)


def calc_rows(csv, folder):
    """The cells of the first sheet as Calc reads the CSV: (type, value, text) each."""
    out = os.path.join(folder, "calc")
    done = subprocess.run(
        ["soffice", "--headless", "-env:UserInstallation=file://" + os.path.join(folder, "lo"),
         "--convert-to", "fods", "--infilter=CSV:59,34,76,1,,1040", "--outdir", out, csv],
        capture_output=True, timeout=180, check=False)
    assert done.returncode == 0, done.stderr
    ns = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
          "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
          "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
    name = os.path.splitext(os.path.basename(csv))[0] + ".fods"
    tree = ET.parse(os.path.join(out, name))
    rows = []
    for row in tree.findall(".//table:table-row", ns):
        cells = []
        for cell in row.findall("table:table-cell", ns):
            repeated = int(cell.get("{%s}number-columns-repeated" % ns["table"], "1"))
            text = "".join(p.text or "" for p in cell.findall("text:p", ns))
            # Equal neighbours are stored once with their count.
            cells += [(cell.get("{%s}value-type" % ns["office"]),
                       cell.get("{%s}value" % ns["office"]), text)] * min(repeated, 32)
        if any(text for _, _, text in cells):
            rows.append(cells)
    return rows


def check_calc(csv, folder, time_column, name_column, expected):
    rows = calc_rows(csv, folder)
    header = [text for _, _, text in rows[0]]
    assert header[time_column] == "Tempo (s)", header
    for cells in rows[1:]:
        kind, value, text = cells[time_column]
        assert kind == "float", (text, cells)
        assert float(value) == float(text.replace(",", ".")), (value, text)
    names = {cells[name_column][2] for cells in rows[1:]}
    for name in expected:
        assert name in names, (name, sorted(names))
    return len(rows) - 1


def main():
    fixture, zanto = sys.argv[1], sys.argv[2:]
    environment = {**os.environ, "DISPLAY": "", "WAYLAND_DISPLAY": ""}
    with tempfile.TemporaryDirectory() as folder:
        for name in ("zanto.dat", "iscritti.csv", "titolo.txt"):
            shutil.copy(os.path.join(fixture, name), folder)
        archive = os.path.join(folder, "zanto.dat")
        done = subprocess.run([*zanto, "--classifica", archive], capture_output=True, text=True,
                              env=environment, check=False)
        assert done.returncode == 0, done.stderr
        html = os.path.join(folder, "classifica-%s.html" % DAY)
        csv = os.path.join(folder, "classifica-%s.csv" % DAY)
        printed = done.stdout.split("\n")
        assert printed.index(html) + 1 == printed.index(csv), done.stdout
        assert printed[0] == os.path.join(folder, "risultati.csv"), done.stdout

        pdf = os.path.join(folder, "classifica.pdf")
        print_to_pdf(html, pdf, os.path.join(folder, "profile-pdf"))
        pages = check_pdf(pdf)

        ranked = check_calc(csv, folder, 9, 4, ["D'Amico", "Rossi"])
        with open(os.path.join(folder, "tutte.csv"), "wb") as out:
            subprocess.run([*zanto, "--esporta", archive], stdout=out, env=environment,
                           check=True, stderr=subprocess.DEVNULL)
        exported = check_calc(os.path.join(folder, "tutte.csv"), folder, 4, 8,
                              ["D'Amico", "Rossi", ""])
        rows = calc_rows(os.path.join(folder, "tutte.csv"), folder)
        assert any(cells[9][2] == "Nicolò" for cells in rows[1:]), "accents in risultati"

        shots = os.environ.get("SCREENSHOTS")
        if shots:
            for name, size in (("classifica.png", "1000,1400"),
                               ("classifica-telefono.png", "390,844")):
                run_chromium(os.path.join(folder, "profile-" + name), "--hide-scrollbars",
                             "--window-size=" + size,
                             "--screenshot=" + os.path.join(shots, name), "file://" + html)
    print("results_sheet: %d pages on A4 with %d rankings in order; Calc read %d ranking rows "
          "and %d exported rows with times as numbers" % (pages, len(RANKINGS), ranked, exported))


if __name__ == "__main__":
    main()
