#!/usr/bin/env python3
"""How the day's results sheet falls on A4 pages, printed by headless Chromium.

    sheet_pages_test.py ZANTO [PNG_FOLDER]

A school's day is made up here: 42 pupils in six classes and two categories, run in heats of
six, and a big day of 150 pupils whose general ranking is longer than a page. `zanto
--classifica` writes each day's sheet; Chromium prints it to PDF and `pdftotext` reads it back
page by page. The rankings flow: a page holds as many as fit, a ranking that fits on a page is
never split over two, and one longer than a page repeats its header on every page it covers.
With PNG_FOLDER the pages are also drawn there by pdftoppm, to be looked at.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))
from browser import pdf_pages, print_to_pdf  # noqa: E402

DAY = "2026-05-14"
SURNAMES = ["Rossi", "Bianchi", "Verdi", "Esposito", "Romano", "Colombo", "Ricci", "Marino",
            "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Costa", "Giordano", "Mancini",
            "Rizzo", "Lombardi", "Moretti", "Barbieri", "Fontana"]
NAMES = {"F": ["Maria", "Giulia", "Sofia", "Aurora", "Chiara", "Giorgia", "Alice"],
         "M": ["Luca", "Marco", "Mattia", "Lorenzo", "Leonardo", "Andrea", "Tommaso"]}


def make_day(folder, pupils, classes):
    """The start list and the archive of one day: heats of six by category, times that grow."""
    runners = []
    for i in range(pupils):
        sex = "F" if i % 2 == 0 else "M"
        runners.append((300 + i, SURNAMES[i % len(SURNAMES)],
                        NAMES[sex][i % 7], classes[i % len(classes)], sex,
                        "CADETTE" if sex == "F" else "CADETTI"))
    with open(os.path.join(folder, "iscritti.csv"), "w", encoding="utf-8", newline="") as f:
        f.write("Pettorale;Cognome;Nome;Classe;Sesso;Anno;Categoria\r\n")
        for bib, surname, name, klass, sex, category in runners:
            f.write(f"{bib};{surname};{name};{klass};{sex};2011;{category}\r\n")
    lines = []
    minute = 0
    for category in ("CADETTE", "CADETTI"):
        field = [r for r in runners if r[5] == category]
        for heat, first in enumerate(range(0, len(field), 6)):
            minute += 5
            lines += [f"START>14-05-2026 {9 + minute // 60:02d}:{minute % 60:02d}:00",
                      f"60 M {category} BATT. {heat + 1}"]
            previous = None
            heat_runners = sorted(field[first:first + 6], key=lambda r: r[0] % 37)
            for n, runner in enumerate(heat_runners):
                time = 8.5 + (runner[0] % 37) * 0.07 + n * 0.01
                gap = "" if previous is None else f"{'+%.2f' % (time - previous):>9}"
                lines.append(f"STOP{n + 1:3d}] {time:8.2f}{gap} {runner[0]}")
                previous = time
    with open(os.path.join(folder, "zanto.dat"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
    with open(os.path.join(folder, "titolo.txt"), "wb") as f:
        f.write("Scuola secondaria «Giovanni Pascoli»\r\n".encode("cp1252"))


def print_sheet(zanto, folder, png_folder=None, png_name=""):
    """The sheet's text page by page, as Chromium prints it on A4."""
    done = subprocess.run([zanto, "--classifica", os.path.join(folder, "zanto.dat")],
                          capture_output=True, text=True, check=False,
                          env={**os.environ, "DISPLAY": "", "WAYLAND_DISPLAY": ""})
    assert done.returncode == 0, done.stderr
    html = os.path.join(folder, f"classifica-{DAY}.html")
    pdf = os.path.join(folder, "sheet.pdf")
    print_to_pdf(html, pdf, os.path.join(folder, "profile"))
    pages = pdf_pages(pdf)
    if png_folder:
        subprocess.run(["pdftoppm", "-png", "-r", "50", pdf, os.path.join(png_folder, png_name)],
                       check=True)
    return [[line.strip() for line in page.split("\n") if line.strip()] for page in pages]


def ranking_pages(pages):
    """For every ranking, in order: its title and the pages its rows are printed on."""
    found = []
    current = None
    for number, lines in enumerate(pages):
        for line in lines:
            if line == "Le gare":
                return found
            if re.fullmatch(r"(Categoria|Classe) \S+|Classifica generale", line):
                current = (line, [number], [])
                found.append(current)
            elif current is not None and re.match(r"\d+ +3\d\d ", line):
                current[2].append(number)
    return found


def header_pages(pages):
    return {number for number, lines in enumerate(pages)
            for line in lines if line.startswith("Posto")}


def check_flow(pages, rankings):
    for title, title_page, row_pages in rankings:
        assert row_pages, f"{title}: no rows"
        assert title_page[0] == row_pages[0], f"{title}: its title alone at the foot of a page"
    # A ranking that fits on a page (a page holds about 45 rows) is on one page.
    for title, _, row_pages in rankings:
        if len(row_pages) <= 42:
            assert len(set(row_pages)) == 1, f"{title} is split: pages {sorted(set(row_pages))}"
    # The rankings flow: pages hold more than one, and no page is left mostly empty before
    # a ranking that would have fitted there.
    firsts = [row_pages[0] for _, _, row_pages in rankings]
    assert len(set(firsts)) < len(firsts), f"every ranking on a page of its own: {firsts}"


def main():
    zanto = sys.argv[1]
    png_folder = sys.argv[2] if len(sys.argv) > 2 else None
    report = []
    with tempfile.TemporaryDirectory() as folder:
        school = os.path.join(folder, "school")
        os.mkdir(school)
        make_day(school, 42, ["1A", "1B", "2A", "2B", "3A", "3B"])
        pages = print_sheet(zanto, school, png_folder, "pagine-42")
        rankings = ranking_pages(pages)
        assert len(rankings) == 9, [title for title, _, _ in rankings]
        check_flow(pages, rankings)
        ranking_sheets = max(row_pages[-1] for _, _, row_pages in rankings) + 1
        # Nine rankings of 42 pupils: 21 + 21 + 6 x 7 + 42 rows, about two pages.
        assert ranking_sheets <= 4, f"the rankings take {ranking_sheets} pages"
        report.append(f"42 pupils: {len(pages)} pages, the rankings on {ranking_sheets}")

        big = os.path.join(folder, "big")
        os.mkdir(big)
        make_day(big, 150, ["1A", "1B", "1C", "2A", "2B", "2C", "3A", "3B", "3C"])
        pages = print_sheet(zanto, big, png_folder, "pagine-150")
        rankings = ranking_pages(pages)
        check_flow(pages, rankings)
        general = [r for r in rankings if r[0] == "Classifica generale"][0]
        covered = set(general[2])
        assert len(covered) >= 2, "the general ranking of 150 should cover two pages"
        # A ranking longer than a page starts where the one before ended.
        for (_, _, before), (title, _, row_pages) in zip(rankings, rankings[1:]):
            if len(row_pages) > 45:
                assert row_pages[0] == before[-1], f"{title} left a page empty before it"
        missing = covered - header_pages(pages)
        assert not missing, f"no header on pages {sorted(missing)} of the general ranking"
        report.append(f"150 pupils: {len(pages)} pages, the general ranking over "
                      f"{len(covered)} with its header on each")
    print("sheet_pages: " + "; ".join(report))


if __name__ == "__main__":
    main()
