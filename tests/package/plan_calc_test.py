#!/usr/bin/env python3
"""programma.csv and iscritti.csv as a teacher handles them in a spreadsheet, read back by zanto.

    plan_calc_test.py ZANTO...

In a scratch folder: a start list with accented names, `zanto --batterie`, then programma.csv
opened in LibreOffice Calc (headless) and saved back as a teacher would: Calc's own CSV save
(comma, UTF-8, LF), Calc with ';' and Windows-1252, the shapes Excel writes (Italian "CSV":
';', Windows-1252, CR LF; "CSV UTF-8": with its mark; the separators of empty cells at the ends
of the rows and an empty row), a row moved, a runner moved to another heat, a row deleted,
an empty row inserted, two runners swapping lanes, two heats swapping places, and bibs and
lanes in a number format with decimals or leading zeros.
`zanto --programma` must read each back to the plan expected, and one with a row it cannot read
must name that row and keep every other. iscritti.csv goes the same ways and `zanto --iscritti`
must list the same runners.
"""
import copy
import csv
import io
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NS = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
      "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
      "number": "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"}
for prefix, uri in NS.items():
    ET.register_namespace(prefix, uri)

# Calc's CSV filter: field separator, text delimiter, character set (76 UTF-8, 1 Windows-1252),
# first line, column types, language (1040 Italian).
CALC_IMPORT = "CSV:59,34,76,1,,1040"
CALC_SAVES = {
    "Calc, its own default (comma, UTF-8)": "44,34,76,1,,1040",
    "Calc, ';' and Windows-1252": "59,34,1,1,,1040",
}

SURNAMES = ["Rossi", "D'Amico", "Bianchi", "Verdì", "Esposito", "Romanò", "Colombo", "Ricci",
            "Marino", "Greco", "Bruno", "Gallo"]
NAMES_F = ["Maria", "Zoë", "Chiara", "Sofia", "Aurora", "Giorgia"]
NAMES_M = ["Nicolò", "Luca", "Mattia", "José", "Leonardo", "Francesco"]


def start_list():
    rows = [("Pettorale", "Cognome", "Nome", "Classe", "Sesso", "Anno", "Categoria")]
    for i in range(26):
        female = i % 2 == 0
        rows.append((str(i + 1), SURNAMES[i % 12] + (", jr" if i == 7 else ""),
                     (NAMES_F if female else NAMES_M)[i // 2 % 6], "%d%s" % (1 + i % 3, "AB"[i % 2]),
                     "F" if female else "M", "2013",
                     "CADETTE" if female else ("Ragazzi, 1ª media" if i % 4 == 1 else "CADETTI")))
    return b"\xef\xbb\xbf" + "".join(";".join(row) + "\r\n" for row in rows).encode("utf-8")


def run(zanto, folder, *arguments, expect=0):
    done = subprocess.run([*zanto, "--cartella", folder, *arguments], capture_output=True,
                          check=False)
    assert done.returncode == expect, (arguments, done.returncode, done.stdout, done.stderr)
    return done.stdout.decode("utf-8")


def plan_read(zanto, folder, expect=0):
    """The plan as `zanto --programma` lists it: {race: (round, category, title, runners)},
    runners as (lane, bib) in lane order, and the problems' lines."""
    said = run(zanto, folder, "--programma", expect=expect)
    races, problems, race = {}, [], None
    for line in said.split("\n")[1:]:
        if line.startswith("Gara "):
            number, round_, category, title = line[5:].split("  ", 3)
            race = races[int(number)] = (round_, category, title, [])
        elif line.startswith("  corsia "):
            lane, bib = re.match(r"  corsia\s+(\S+)\s+pett\.\s+(\d+)", line).groups()
            race[3].append((lane, int(bib)))
        elif line.startswith("  riga "):
            problems.append(int(line.split()[1].rstrip(":")))
    return races, problems, said


def calc(folder, source, target_format, infilter=CALC_IMPORT):
    """Converts with headless Calc as the teacher's open and save would; gives the new file."""
    out = os.path.join(folder, "calc-out")
    os.makedirs(out, exist_ok=True)
    done = subprocess.run(
        ["soffice", "--headless", "-env:UserInstallation=file://" + os.path.join(folder, "lo"),
         "--infilter=" + infilter, "--convert-to", target_format, "--outdir", out, source],
        capture_output=True, timeout=180, check=False)
    assert done.returncode == 0, done.stderr
    extension = target_format.split(":")[0]
    made = os.path.join(out, os.path.splitext(os.path.basename(source))[0] + "." + extension)
    assert os.path.exists(made), (done.stdout, done.stderr)
    return made


def save_as_csv(folder, sheet, name, options):
    """The sheet (a .fods) saved by Calc as CSV with the filter options given, as `name`."""
    made = calc(folder, sheet, "csv:Text - txt - csv (StarCalc):" + options)
    os.replace(made, os.path.join(folder, name))


def cells_of(row):
    """A row's cells with their repeats written out, as (type, value, text)."""
    cells = []
    for cell in row.findall("table:table-cell", NS):
        repeated = int(cell.get("{%s}number-columns-repeated" % NS["table"], "1"))
        text = "".join(p.text or "" for p in cell.findall("text:p", NS))
        cells += [(cell.get("{%s}value-type" % NS["office"]), text)] * min(repeated, 16)
    return cells


class Sheet:
    """The first sheet of a .fods that Calc made from a CSV, to edit as a teacher would."""

    def __init__(self, path):
        self.path = path
        self.tree = ET.parse(path)
        self.table = self.tree.find(".//table:table", NS)
        self.rows = [row for row in self.table.findall("table:table-row", NS)
                     if any(text for _, text in cells_of(row))]

    def text(self, row, column):
        return cells_of(self.rows[row])[column][1]

    def cell(self, row, column):
        """The cell alone, split from equal neighbours that Calc stores once with a count."""
        element = self.rows[row]
        repeats = "{%s}number-columns-repeated" % NS["table"]
        at = 0
        for cell in element.findall("table:table-cell", NS):
            repeated = int(cell.get(repeats, "1"))
            if at + repeated > column:
                if repeated > 1:
                    cell.attrib.pop(repeats)
                    where = list(element).index(cell)
                    for i in range(1, repeated):
                        element.insert(where + i, copy.deepcopy(cell))
                    return self.cell(row, column)
                return cell
            at += repeated
        raise IndexError(column)

    def set_number(self, row, column, value):
        cell = self.cell(row, column)
        cell.set("{%s}value-type" % NS["office"], "float")
        cell.set("{%s}value" % NS["office"], str(value))
        for p in cell.findall("text:p", NS):
            p.text = str(value)

    def move(self, row, before):
        element = self.rows[row]
        self.table.remove(element)
        self.table.insert(list(self.table).index(self.rows[before]), element)

    def delete(self, row):
        self.table.remove(self.rows[row])

    def insert_empty(self, before):
        empty = ET.Element("{%s}table-row" % NS["table"])
        ET.SubElement(empty, "{%s}table-cell" % NS["table"])
        self.table.insert(list(self.table).index(self.rows[before]), empty)

    def number_format(self, columns, decimals, digits, language):
        """Columns given a number format, as Format > Cells > Numbers does."""
        styles = self.tree.find(".//office:automatic-styles", NS)
        number = ET.SubElement(styles, "{%s}number-style" % NS["number"],
                               {"{%s}name" % NS["style"]: "Nz"})
        language, country = language.split("-")
        ET.SubElement(number, "{%s}number" % NS["number"], {
            "{%s}decimal-places" % NS["number"]: str(decimals),
            "{%s}min-decimal-places" % NS["number"]: str(decimals),
            "{%s}min-integer-digits" % NS["number"]: str(digits)})
        number.set("{%s}language" % NS["number"], language)
        number.set("{%s}country" % NS["number"], country)
        ET.SubElement(styles, "{%s}style" % NS["style"], {
            "{%s}name" % NS["style"]: "cez", "{%s}family" % NS["style"]: "table-cell",
            "{%s}data-style-name" % NS["style"]: "Nz"})
        for row in range(1, len(self.rows)):
            for column in columns:
                cell = self.cell(row, column)
                if cell.get("{%s}value-type" % NS["office"]) == "float":
                    cell.set("{%s}style-name" % NS["table"], "cez")

    def save(self, path):
        self.tree.write(path, encoding="utf-8", xml_declaration=True)


def excel_bytes(rows, encoding, mark, width=None, empty_after=None):
    """A table as Excel writes "CSV": ';' between fields, quotes only where needed, CR LF, every
    row as wide as the widest (its empty cells' separators kept)."""
    width = width or max(len(row) for row in rows)
    out = io.StringIO()
    writer = csv.writer(out, delimiter=";", lineterminator="\r\n", quoting=csv.QUOTE_MINIMAL)
    for i, row in enumerate(rows):
        writer.writerow(list(row) + [""] * (width - len(row)))
        if i == empty_after:
            writer.writerow([""] * width)
    return (b"\xef\xbb\xbf" if mark else b"") + out.getvalue().encode(encoding)


def sheet_rows(sheet):
    """The sheet's rows as texts, as Excel would write them."""
    return [[text for _, text in cells_of(row)] for row in sheet.rows]


def check(what, got, expected):
    assert got == expected, "%s:\n got      %r\n expected %r" % (what, got, expected)


def main():
    zanto = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "iscritti.csv"), "wb") as f:
            f.write(start_list())
        run(zanto, folder, "--batterie", "--seme", "7")
        plan_path = os.path.join(folder, "programma.csv")
        with open(plan_path, "rb") as f:
            written = f.read()
        plan, problems, said = plan_read(zanto, folder)
        check("the plan as drawn has no problem", problems, [])
        assert len(plan) >= 4 and "Nicolò" in said and "Ragazzi, 1ª media" in said, said
        runners_listed = run(zanto, folder, "--iscritti")
        checked = []

        def read_back(what, data=None, expected=None, expect_problems=()):
            if data is not None:
                with open(plan_path, "wb") as f:
                    f.write(data)
            got, lines, listing = plan_read(zanto, folder, expect=1 if expect_problems else 0)
            check(what + ": problems", lines, list(expect_problems))
            check(what + ": plan", got, plan if expected is None else expected)
            if expect_problems:
                assert "riga %d:" % expect_problems[0] in listing, listing
            checked.append(what)

        # Calc opens the file (Italian, ';', UTF-8) and saves it with each option set.
        def calc_sheet():
            with open(plan_path, "wb") as f:
                f.write(written)
            return Sheet(calc(folder, plan_path, "fods"))

        sheet = calc_sheet()
        assert sheet.text(0, 5) == "Pettorale" and any(
            sheet.text(r, 7) == "Nicolò" for r in range(1, len(sheet.rows))), "Calc read it"
        table = sheet_rows(sheet)
        for what, options in CALC_SAVES.items():
            sheet.save(os.path.join(folder, "edit.fods"))
            save_as_csv(folder, os.path.join(folder, "edit.fods"), "programma.csv", options)
            read_back(what)

        # The shapes Excel writes: Italian "CSV" and "CSV UTF-8", trailing separators and an
        # empty row as Excel leaves them after a row's contents were cleared.
        read_back("Excel's Italian CSV (';', Windows-1252, CR LF)",
                  excel_bytes(table, "cp1252", False))
        read_back("Excel's CSV UTF-8 (with its mark)", excel_bytes(table, "utf-8", True))
        read_back("Excel with empty columns at the ends and an empty row",
                  excel_bytes(table, "cp1252", False, width=len(table[0]) + 3, empty_after=4))

        # Edits in Calc, saved with ';' and UTF-8 as the teacher found the file.
        def edited(what, edit, expected, expect_problems=(), options="59,34,76,1,,1040"):
            sheet = calc_sheet()
            edit(sheet)
            sheet.save(os.path.join(folder, "edit.fods"))
            save_as_csv(folder, os.path.join(folder, "edit.fods"), "programma.csv", options)
            read_back(what, expected=expected, expect_problems=expect_problems)

        last = len(table) - 1
        edited("a row moved to the top", lambda s: s.move(last, 1), plan)
        edited("an empty row inserted", lambda s: s.insert_empty(3), plan)

        # The first runner of race 1 moved to race 2, in a free lane: only Gara and Corsia
        # change, the row keeps race 1's title and round and stays among race 1's rows.
        first = int(table[1][0])
        second = sorted(n for n in plan if n != first and plan[n][1] == plan[first][1])[0]
        lane, bib = plan[first][3][0]
        taken = {int(l) for l, _ in plan[second][3]}
        free = min(set(range(1, 9)) - taken)
        moved = copy.deepcopy(plan)
        moved[first][3].remove((lane, bib))
        moved[second][3].append((str(free), bib))
        moved[second][3].sort(key=lambda runner: int(runner[0]))
        row = next(r for r in range(1, len(table)) if table[r][5] == str(bib))

        def move_runner(s):
            s.set_number(row, 0, second)
            s.set_number(row, 4, free)
        edited("a runner moved to another heat", move_runner, moved)

        # Two runners of race 1 swap lanes; races 1 and 2 swap places in the day's order.
        swapped_lanes = copy.deepcopy(plan)
        (lane_a, bib_a), (lane_b, bib_b) = plan[first][3][:2]
        swapped_lanes[first][3][:2] = [(lane_a, bib_b), (lane_b, bib_a)]
        row_a = next(r for r in range(1, len(table)) if table[r][5] == str(bib_a))
        row_b = next(r for r in range(1, len(table)) if table[r][5] == str(bib_b))

        def swap_lanes(s):
            s.set_number(row_a, 4, int(lane_b))
            s.set_number(row_b, 4, int(lane_a))
        edited("two runners swap lanes", swap_lanes, swapped_lanes)

        swapped_races = copy.deepcopy(plan)
        swapped_races[first], swapped_races[second] = plan[second], plan[first]

        def swap_races(s):
            for r in range(1, len(table)):
                if table[r][0] in (str(first), str(second)):
                    s.set_number(r, 0, second if table[r][0] == str(first) else first)
        edited("two heats swap places", swap_races, swapped_races)

        deleted = copy.deepcopy(plan)
        gone_row = table[last]
        deleted[int(gone_row[0])][3].remove((gone_row[4], int(gone_row[5])))
        edited("a row deleted", lambda s: s.delete(last), deleted)

        # Bibs and lanes in a number format: one decimal (English and Italian), leading zeros.
        for what, decimals, digits, language, options in [
                ("bibs and lanes shown as 4.0", 1, 1, "en-US", "44,34,76,1,,1040"),
                ("bibs and lanes shown as 4,00", 2, 1, "it-IT", "59,34,1,1,,1040"),
                ("bibs and lanes shown as 004", 0, 3, "it-IT", "59,34,76,1,,1040")]:
            edited(what, lambda s: s.number_format((0, 4, 5), decimals, digits, language), plan,
                   options=options)
            with open(plan_path, "rb") as f:
                saved = f.read().decode("utf-8" if options.split(",")[2] == "76" else "cp1252")
            sample = {"4.0": "1.0", "4,00": "1,00", "004": "001"}[what.split()[-1]]
            assert sample in saved, (what, saved[:300])

        # A row it cannot read: named with its line, and every other row read.
        bad = [list(r) for r in table]
        bad[2][0] = "x"
        lost = copy.deepcopy(plan)
        lost[int(table[2][0])][3].remove((table[2][4], int(table[2][5])))
        read_back("a row with a race number it cannot read", excel_bytes(bad, "cp1252", False),
                  lost, expect_problems=[3])

        # iscritti.csv the same ways: every runner listed as before.
        list_path = os.path.join(folder, "iscritti.csv")
        list_sheet = Sheet(calc(folder, list_path, "fods"))
        list_table = sheet_rows(list_sheet)
        def list_saved_by_calc(options):
            list_sheet.save(os.path.join(folder, "list.fods"))
            save_as_csv(folder, os.path.join(folder, "list.fods"), "iscritti.csv", options)

        def list_written(data):
            with open(list_path, "wb") as f:
                f.write(data)

        shapes = [(what, lambda o=options: list_saved_by_calc(o))
                  for what, options in CALC_SAVES.items()]
        shapes += [("Excel's Italian CSV", lambda: list_written(
                        excel_bytes(list_table, "cp1252", False, empty_after=3))),
                   ("Excel's CSV UTF-8", lambda: list_written(
                       excel_bytes(list_table, "utf-8", True, width=len(list_table[0]) + 2)))]

        def list_bibs_with_decimals():
            list_sheet.number_format((0,), 1, 1, "it-IT")
            list_saved_by_calc("59,34,76,1,,1040")

        shapes.append(("Calc with the bibs shown as 1,0", list_bibs_with_decimals))
        for what, make in shapes:
            make()
            check("iscritti.csv, " + what, run(zanto, folder, "--iscritti"), runners_listed)
            checked.append("iscritti.csv, " + what)
    print("plan_calc: %d shapes read back as written: %s" % (len(checked), "; ".join(checked)))


if __name__ == "__main__":
    main()
