#!/usr/bin/env python3
"""A race day with a plan as a teacher prints it: the start sheets, the results sheet and the
podiums, made by the program and printed by headless Chromium, read back with pdftotext.

    plan_sheets_test.py ZANTO...

In a scratch folder: a start list of 40 runners, `zanto --batterie`, the heats run (written into
zanto.dat as V and the stops would), `zanto --finale` for both categories, the finals run, then
`zanto --classifica`. Every race's sheet must be on one page with all its runners, several to a
page; the category's ranking must follow the final's order of arrival; the certificates must be
two to an A4 page. With SCREENSHOTS=DIR the first page of the start sheets and a page of
certificates are kept as DIR/batterie.png and DIR/attestato.png.
"""
import csv
import datetime
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))
from browser import pdf_pages, print_to_pdf  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from results_sheet_test import calc_rows  # noqa: E402

SURNAMES = ["Rossi", "D'Amico", "Bianchi", "Verdi", "Esposito", "Romano", "Colombo", "Ricci",
            "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Mancini", "Costa",
            "Giordano", "Rizzo", "Lombardi", "Moretti"]
NAMES_F = ["Maria", "Giulia", "Chiara", "Sofia", "Aurora", "Giorgia", "Anna", "Bice", "Noemi",
           "Zoe"]
NAMES_M = ["Nicolò", "Luca", "Mattia", "Lorenzo", "Leonardo", "Francesco", "Marco", "Ugo",
           "Piero", "Elia"]


def entrants():
    rows = []
    for i in range(40):
        female = i % 2 == 0
        surname = SURNAMES[i % 20] + ("" if i < 20 else " <b>")
        name = (NAMES_F if female else NAMES_M)[i // 2 % 10]
        rows.append((str(101 + i), surname, name, "%d%s" % (1 + i % 3, "AB"[i % 2]),
                     "F" if female else "M", "CADETTE" if female else "CADETTI"))
    return rows


def heat_time(bib):
    return 800 + (bib * 37) % 150


def time_text(hundredths):
    return "%d.%02d" % (hundredths // 100, hundredths % 100)


# Every runner of the plan read, name first, as the results sheet and the podiums name them.
NAME_FIRST = {}


def read_plan(folder):
    with open(os.path.join(folder, "programma.csv"), encoding="utf-8-sig", newline="") as f:
        rows = list(csv.DictReader(f, delimiter=";"))
    races = {}
    for row in rows:
        race = races.setdefault(int(row["Gara"]), {"title": row["Titolo"], "round": row["Turno"],
                                                   "category": row["Categoria"], "runners": []})
        race["runners"].append((int(row["Corsia"]), int(row["Pettorale"]),
                                (row["Cognome"] + " " + row["Nome"]).strip()))
        NAME_FIRST[int(row["Pettorale"])] = (row["Nome"] + " " + row["Cognome"]).strip()
    return races


def race_lines(date, clock, title, order):
    """A race as the log writes it: its start line, the title V wrote, a stop per finisher."""
    lines = ["START>%s %s" % (date.strftime("%d-%m-%Y"), clock), title]
    for stop, (bib, hundredths) in enumerate(order, 1):
        lines.append("STOP%3d]   %5s %d" % (stop, time_text(hundredths), bib))
    return lines


def printed(folder, html, name):
    pdf = os.path.join(folder, name + ".pdf")
    print_to_pdf(html, pdf, os.path.join(folder, "profile-" + name))
    return pdf, pdf_pages(pdf)


def run(zanto, folder, *arguments):
    done = subprocess.run([*zanto, "--cartella", folder, *arguments], capture_output=True,
                          text=True, check=False)
    assert done.returncode == 0, (arguments, done.stdout, done.stderr)
    return done.stdout


def main():
    zanto = sys.argv[1:]
    today = datetime.date.today()
    day = today.isoformat()
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "iscritti.csv"), "wb") as f:
            f.write(b"\xef\xbb\xbf" + "".join(";".join(row) + "\r\n" for row in [
                ("Pettorale", "Cognome", "Nome", "Classe", "Sesso", "Categoria")] + entrants()
            ).encode("utf-8"))
        with open(os.path.join(folder, "titolo.txt"), "wb") as f:
            f.write("Scuola secondaria «Giovanni Pascoli»\r\nGiochi sportivi\r\n".encode("utf-8"))
        said = run(zanto, folder, "--batterie", "--seme", "7")
        assert "Seme del sorteggio: 7 " in said, said
        heats = read_plan(folder)
        # programma.csv as Calc opens it with Italian settings: the columns, numbers as numbers,
        # accents right.
        rows = calc_rows(os.path.join(folder, "programma.csv"), folder)
        header = [text for _, _, text in rows[0]]
        assert header[:9] == ["Gara", "Turno", "Titolo", "Categoria", "Corsia", "Pettorale",
                              "Cognome", "Nome", "Classe"], header
        for cells in rows[1:]:
            for column in (0, 4, 5):
                assert cells[column][0] == "float", (header[column], cells)
        assert any(cells[7][2] == "Nicolò" for cells in rows[1:]), "accents in programma.csv"
        assert len(rows) - 1 == 40, len(rows)
        assert len(heats) == 6, heats.keys()

        # The heats run: each in the order of its runners' times.
        log = []
        for number, race in sorted(heats.items()):
            order = sorted(((bib, heat_time(bib)) for _, bib, _ in race["runners"]),
                           key=lambda finish: finish[1])
            log += race_lines(today, "09:%02d:00" % number, race["title"], order)
        with open(os.path.join(folder, "zanto.dat"), "wb") as f:
            f.write(("\r\n".join(log) + "\r\n\r\n").encode("cp1252"))
        for category in ("CADETTE", "cadetti"):
            said = run(zanto, folder, "--finale", category)
            assert "FINALE" in said, said
        races = read_plan(folder)
        finals = {n: r for n, r in races.items() if r["round"] == "Finale"}
        assert len(finals) == 2 and len(races) == 8, races.keys()

        # The finals run the other way round: the slowest of the heats wins.
        expected = {}
        for number, race in sorted(finals.items()):
            bibs = sorted((bib for _, bib, _ in race["runners"]), key=heat_time, reverse=True)
            order = [(bib, 850 + 5 * place) for place, bib in enumerate(bibs)]
            log += race_lines(today, "11:%02d:00" % number, race["title"], order)
            expected[race["category"]] = [NAME_FIRST[bib] for bib in bibs]
        with open(os.path.join(folder, "zanto.dat"), "wb") as f:
            f.write(("\r\n".join(log) + "\r\n\r\n").encode("cp1252"))
        said = run(zanto, folder, "--classifica")
        podium = os.path.join(folder, "premiazioni-%s.html" % day)
        assert podium in said, said

        # The start sheets: every race whole on one page, with all its runners, several a page.
        sheets_pdf, pages = printed(folder, os.path.join(folder, "batterie-%s.html" % day),
                                    "batterie")
        races_on = [0] * len(pages)
        for number, race in sorted(races.items()):
            where = [i for i, page in enumerate(pages) if race["title"] in page]
            assert len(where) == 1, (race["title"], where)
            page = pages[where[0]]
            for lane, bib, name in race["runners"]:
                assert re.search(r"\b%d\s+%d\s+%s" % (lane, bib, re.escape(name)), page), (
                    race["title"], lane, bib, name, page)
            races_on[where[0]] += 1
        assert max(races_on) >= 2, races_on
        assert sum(page.count("Arrivo") for page in pages) == len(races), "a pen column a race"
        assert "<b>" in pages[0] and "Giovanni Pascoli" in pages[0], pages[0][:300]

        # The results sheet: the category ranked by its final's order of arrival.
        _, ranked = printed(folder, os.path.join(folder, "classifica-%s.html" % day),
                            "classifica")
        text = "\n".join(ranked)
        for category, names in expected.items():
            at = text.index("Categoria " + category)
            for name in names:
                found = text.index(name, at)
                at = found + len(name)

        # The podiums: the list to read out, then two certificates an A4 page.
        podium_pdf, podium_pages = printed(folder, podium, "premiazioni")
        certificates = [i for i, page in enumerate(podium_pages) if "ATTESTATO" in page]
        assert len(certificates) == 3, certificates
        assert all(podium_pages[i].count("ATTESTATO") == 2 for i in certificates), podium_pages
        award_text = "\n".join(podium_pages[:certificates[0]])
        for category, names in expected.items():
            at = award_text.index("Categoria " + category)
            for place, name in zip(("3° posto", "2° posto", "1° posto"), reversed(names[:3])):
                at = award_text.index(place, at)
                at = award_text.index(name.split(" ")[-1], at)
        first = podium_pages[certificates[0]]
        winner = expected["CADETTE"][0].split(" ")
        assert " ".join(reversed(winner)) in first.replace("  ", " ") or winner[0] in first, first
        assert "1° posto" in first and "Giovanni Pascoli" in first and \
            today.strftime("%d/%m/%Y") in first, first

        shots = os.environ.get("SCREENSHOTS")
        if shots:
            subprocess.run(["pdftoppm", "-png", "-r", "70", "-f", "1", "-l", "1", "-singlefile",
                            sheets_pdf, os.path.join(shots, "batterie")], check=True)
            page = certificates[0] + 1
            subprocess.run(["pdftoppm", "-png", "-r", "70", "-f", str(page), "-l", str(page),
                            "-singlefile", podium_pdf, os.path.join(shots, "attestato")],
                           check=True)
    print("plan_sheets: programma.csv read by Calc; %d races on %d pages of start sheets, whole; "
          "finals rank their categories; %d certificates on %d pages" % (
              len(races), len(pages), 2 * len(certificates), len(certificates)))


if __name__ == "__main__":
    main()
