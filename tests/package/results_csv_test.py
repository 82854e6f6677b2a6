#!/usr/bin/env python3
"""zanto --esporta read back with Python's csv module, as a spreadsheet would read it.

    results_csv_test.py ZANTO...

ZANTO is the program, or the command that runs it (wine zanto.exe).

An archive of several days as older Windows installations wrote it (Windows-1252, CR LF),
with lines an operator edited, is exported with the Italian settings and with the English
ones; every row must come back field for field.
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

ARCHIVE = (
    "START>14-03-2003 10:25:07\r\n"
    "STOP  1]    12.34 ROSSI; DETTO \"IL LAMPO\"\r\n"
    "STOP  2]    13.10    +0.76 NICOLÒ\r\n"
    "100 METRI RAGAZZE (riga scritta a mano)\r\n"
    "STOP 11] 01:02.00   +48.90 \r\n"
    "\r\n"
    "START>14-03-2003 10:40:00\r\n"
    "START>14-03-2003 10:41:30\r\n"
    "STOP  1]    11.00 =SOMMA(A1)\r\n"
    "\r\n"
    "START>15-03-2003 09:00:00\r\n"
    "STOP  1]    10.00 VERDI, ANNA\r\n"
    "STOP  2]    10.5\r\n"
).encode("cp1252")

HEADER = ["Data", "Partenza", "Gara", "Posizione", "Tempo (s)", "Distacco (s)", "Nota",
          "Pettorale", "Cognome", "Nome", "Classe", "Sesso", "Categoria", "Titolo"]
NO_RUNNER = [""] * 7
ROWS = [
    ["2003-03-14", "10:25:07", "1", "1", "12,34", "", 'ROSSI; DETTO "IL LAMPO"'] + NO_RUNNER,
    ["2003-03-14", "10:25:07", "1", "2", "13,10", "0,76", "NICOLÒ"] + NO_RUNNER,
    ["2003-03-14", "10:25:07", "1", "11", "62,00", "48,90", ""] + NO_RUNNER,
    ["2003-03-14", "10:41:30", "2", "1", "11,00", "", "'=SOMMA(A1)"] + NO_RUNNER,
    ["2003-03-15", "09:00:00", "1", "1", "10,00", "", "VERDI, ANNA"] + NO_RUNNER,
]


def export(zanto, *arguments):
    done = subprocess.run([*zanto, "--esporta", *arguments], capture_output=True, check=False,
                          env={**os.environ, "DISPLAY": "", "WAYLAND_DISPLAY": ""})
    assert done.returncode == 0, done.stderr
    return done.stdout, done.stderr.decode()


def read(data, delimiter):
    assert data.startswith(b"\xef\xbb\xbf"), "UTF-8 with a byte-order mark"
    assert data.count(b"\r\n") == data.count(b"\n"), "every line ends with CR LF"
    assert b"\r\r" not in data, "no line end is doubled"
    return list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""),
                           delimiter=delimiter, strict=True))


def main():
    zanto = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        archive = os.path.join(folder, "zanto.dat")
        with open(archive, "wb") as f:
            f.write(ARCHIVE)

        italian, said = export(zanto, archive)
        assert read(italian, ";") == [HEADER] + ROWS, read(italian, ";")
        assert "5 arrivati" in said and "2 righe saltate" in said, said
        assert "riga 13: «STOP  2]    10.5»" in said, said

        english, _ = export(zanto, archive, "--separatore", ",", "--decimale", ".")
        expected = [HEADER] + [row[:4] + [f.replace(",", ".") for f in row[4:6]] + row[6:]
                               for row in ROWS]
        assert read(english, ",") == expected, read(english, ",")

        # Without an archive: zanto.dat of the working folder.
        inside, _ = export(zanto, "--cartella", folder)
        assert inside == italian
    print("results_csv: %d rows read back with the Italian and the English settings" % len(ROWS))


if __name__ == "__main__":
    main()
