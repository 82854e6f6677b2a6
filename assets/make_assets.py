#!/usr/bin/env python3
"""Makes the pictures and the information text the timer ships, from code.

    python3 assets/make_assets.py      (writes them next to this script)

fondus.bmp      start splash: a stopwatch and "ZANTO" in LED dots over a light band for the text
fondo2.bmp      end splash: the same style, "FINE" in red dots, a chequered finish line
zantoinfo1.bmp  background of the information window: light paper, black text reads on it
zantoinfo.txt   a short operator's guide in Italian, Windows-1252, CR LF
iscritti.csv    an example start list, as a spreadsheet saves it (UTF-8 with its mark, ;)
programma-esempio.csv
                an example of the day's plan for that list, as zanto --batterie writes it;
                named so that it is not taken for the day's own programma.csv
icons/          the program's icon, a stopwatch: zanto.svg and zanto-48/128/256.png
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# 5 x 7 dot shapes of the few letters the pictures spell.
GLYPHS = {
    "Z": ["XXXXX", "....X", "...X.", "..X..", ".X...", "X....", "XXXXX"],
    "A": [".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "N": ["X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"],
    "T": ["XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."],
    "O": [".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    "F": ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "X...."],
    "I": [".XXX.", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."],
    "E": ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"],
    "4": ["...X.", "..XX.", ".X.X.", "X..X.", "XXXXX", "...X.", "...X."],
    " ": ["....."] * 7,
}


class Canvas:
    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.rows = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def rect(self, x, y, w, h, colour):
        for yy in range(max(0, y), min(self.height, y + h)):
            for xx in range(max(0, x), min(self.width, x + w)):
                self.rows[yy][xx] = colour

    def disc(self, cx, cy, r, colour):
        for yy in range(int(cy - r), int(cy + r) + 1):
            for xx in range(int(cx - r), int(cx + r) + 1):
                if (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r:
                    self.put(xx, yy, colour)

    def ring(self, cx, cy, r_out, r_in, colour):
        for yy in range(int(cy - r_out), int(cy + r_out) + 1):
            for xx in range(int(cx - r_out), int(cx + r_out) + 1):
                d = (xx - cx) ** 2 + (yy - cy) ** 2
                if r_in * r_in <= d <= r_out * r_out:
                    self.put(xx, yy, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, colour)

    def vertical_gradient(self, y0, y1, top, bottom):
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            for x in range(self.width):
                self.rows[y][x] = c

    def led_text(self, text, x, y, pitch, dot, lit, unlit):
        """Dot-matrix letters: every cell of the 5 x 7 grid a dot, lit where the shape says."""
        for i, ch in enumerate(text):
            shape = GLYPHS[ch]
            for row in range(7):
                for col in range(5):
                    colour = lit if shape[row][col] == "X" else unlit
                    self.disc(x + (i * 6 + col) * pitch + dot / 2,
                              y + row * pitch + dot / 2, dot / 2, colour)

    def save_bmp(self, path):
        row_bytes = (self.width * 3 + 3) // 4 * 4
        data = bytearray()
        for y in range(self.height - 1, -1, -1):  # bottom-up, as a BMP stores them
            line = bytearray()
            for r, g, b in self.rows[y]:
                line += bytes((b, g, r))
            line += b"\0" * (row_bytes - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(data),
                           2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + data)


def stopwatch(c, cx, cy, r, hand_angle):
    c.rect(int(cx - 6), int(cy - r - 18), 12, 12, (90, 90, 90))      # crown
    c.rect(int(cx - 14), int(cy - r - 22), 28, 6, (120, 120, 120))
    c.disc(cx, cy, r + 6, (60, 60, 60))                               # case
    c.disc(cx, cy, r, (245, 245, 235))                                # dial
    for tick in range(60):
        a = math.radians(tick * 6)
        inner = r - (9 if tick % 5 == 0 else 4)
        c.line(cx + inner * math.sin(a), cy - inner * math.cos(a),
               cx + (r - 2) * math.sin(a), cy - (r - 2) * math.cos(a),
               2.2 if tick % 5 == 0 else 1.0, (30, 30, 30))
    a = math.radians(hand_angle)
    c.line(cx, cy, cx + (r - 12) * math.sin(a), cy - (r - 12) * math.cos(a), 3, (190, 30, 30))
    c.disc(cx, cy, 4, (30, 30, 30))


def splash(path, word, lit, unlit, finish_flag):
    c = Canvas(400, 300, (0, 0, 0))
    c.vertical_gradient(0, 215, (16, 40, 24), (30, 70, 44))           # panel
    c.vertical_gradient(215, 300, (236, 240, 226), (252, 252, 244))   # light band for the text
    c.rect(0, 213, 400, 3, (180, 200, 120))
    c.led_text(word, 24, 40, 7, 5, lit, unlit)
    c.led_text("4", 24, 110, 7, 5, lit, unlit)
    if finish_flag:
        for row in range(4):
            for col in range(30):
                if (row + col) % 2 == 0:
                    c.rect(col * 14, 186 + row * 7, 14, 7, (250, 250, 250))
                else:
                    c.rect(col * 14, 186 + row * 7, 14, 7, (20, 20, 20))
    stopwatch(c, 310, 108, 62, 72 if not finish_flag else 300)
    c.save_bmp(path)


def info_background(path):
    c = Canvas(600, 480, (252, 250, 240))
    for y in range(480):
        for x in range(600):
            # A faint paper texture; no ruled lines, which the text's own line pitch would miss.
            shade = 250 - ((x * 7 + y * 13) % 5)
            c.rows[y][x] = (shade + 2, shade, shade - 12)
    c.rect(22, 0, 1, 480, (240, 190, 190))                        # margin
    c.led_text("ZANTO", 430, 440, 4, 3, (150, 190, 150), (232, 236, 226))
    c.save_bmp(path)


GUIDE = [
    "ZANTO 4 - cronometro per gare di velocità",
    "",
    "All'avvio, senza joystick, \"No joysticks!!!\": premere Invio.",
    "Aspettare la finestra principale: i tasti premuti prima non contano.",
    "",
    "TASTI E PULSANTI (lettera, oppure Alt + lettera)",
    " V  via !!!          parte la gara, tutte le corsie",
    " P  parlato via !!!  \"ai vostri posti\", \"pronti\", sparo",
    " S  stop             stop del prossimo arrivato",
    " T  tutti stop       ferma tutto e legge il primo tempo",
    " X  falsa            partenza falsa: ferma e avvisa",
    " A  azzera           tutte le corsie a zero",
    " B  beep             suono della fotocellula sì/no",
    " F  fine             salva il log ed esce",
    "SPAZIO e Invio fermano il prossimo arrivato, come S: dopo un clic",
    "su un pulsante la tastiera torna a S (Invio nella lista: Info).",
    "",
    "LOG: un clic nel log gli dà la tastiera: lettere, spazio e T vi",
    "si scrivono (e vanno in zanto.dat); a gara in corso la scritta",
    "sopra il log è gialla. Esc ridà la tastiera a S senza fare altro.",
    "",
    "JOYSTICK: 1 falsa, 2 stop, 3 via, 4 via parlato.",
    "FOTOCELLULA: il sensore di luce sull'asse X del joystick; \"Lux\"",
    "è la luce letta. Sopra 50, con un salto di oltre 50, si ferma il",
    "prossimo arrivato; con \"beep\" attivo suona.",
    "",
    "FILE: con F il log (correggibile a mano) va in zanto.dat, i tempi",
    "in risultati.csv, in Documenti/Zanto dal menu (o cartella corrente).",
    "GARE: con iscritti.csv il pettorale scritto dopo lo stop dà il nome;",
    "zanto --batterie fa programma.csv e i fogli batterie-AAAA-MM-GG.html,",
    "--finale CATEGORIA la finale; F scrive classifica e premiazioni.",
    "Si chiude da sola dopo 10 s, o con un clic.",
]


# The icon as shapes on a unit square, drawn the same way into the SVG and the PNGs.
ICON_CENTRE = (0.5, 0.56)
ICON_HAND_DEGREES = 60
ICON_SHAPES = [
    # kind, geometry, colour
    ("rect", (0.41, 0.03, 0.18, 0.07), (120, 120, 120)),                 # push button
    ("rect", (0.465, 0.09, 0.07, 0.08), (90, 90, 90)),                   # stem
    ("disc", (ICON_CENTRE, 0.42), (40, 96, 62)),                         # case
    ("disc", (ICON_CENTRE, 0.345), (246, 246, 236)),                     # dial
] + [
    ("line", (ICON_CENTRE, a * 30, 0.265, 0.325, 0.03), (35, 35, 35)) for a in range(12)
] + [
    ("line", (ICON_CENTRE, ICON_HAND_DEGREES, -0.05, 0.29, 0.045), (200, 30, 30)),  # hand
    ("disc", (ICON_CENTRE, 0.045), (35, 35, 35)),                                  # hub
]


def _line_ends(centre, degrees, r0, r1):
    a = math.radians(degrees)
    cx, cy = centre
    return ((cx + r0 * math.sin(a), cy - r0 * math.cos(a)),
            (cx + r1 * math.sin(a), cy - r1 * math.cos(a)))


def _inside(kind, geometry, x, y):
    if kind == "rect":
        rx, ry, rw, rh = geometry
        return rx <= x <= rx + rw and ry <= y <= ry + rh
    if kind == "disc":
        (cx, cy), r = geometry
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    centre, degrees, r0, r1, width = geometry   # a line with square ends
    (x0, y0), (x1, y1) = _line_ends(centre, degrees, r0, r1)
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    along = ((x - x0) * dx + (y - y0) * dy) / length
    across = abs((x - x0) * dy - (y - y0) * dx) / length
    return 0 <= along <= length and across <= width / 2


def icon_png(path, size, samples=4):
    """The shapes with 4 x 4 samples a pixel, so that edges are smooth at every size."""
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    colour = None
                    for kind, geometry, fill in ICON_SHAPES:
                        if _inside(kind, geometry, x, y):
                            colour = fill
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = samples * samples
            row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n))
                         if a else (0, 0, 0, 0))
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def icon_svg(path):
    scale = 256
    parts = []
    for kind, geometry, (r, g, b) in ICON_SHAPES:
        fill = "#%02x%02x%02x" % (r, g, b)
        if kind == "rect":
            x, y, w, h = (v * scale for v in geometry)
            parts.append(f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" '
                         f'fill="{fill}"/>')
        elif kind == "disc":
            (cx, cy), radius = geometry
            parts.append(f'<circle cx="{cx * scale:.2f}" cy="{cy * scale:.2f}" '
                         f'r="{radius * scale:.2f}" fill="{fill}"/>')
        else:
            centre, degrees, r0, r1, width = geometry
            (x0, y0), (x1, y1) = _line_ends(centre, degrees, r0, r1)
            parts.append(f'<line x1="{x0 * scale:.2f}" y1="{y0 * scale:.2f}" '
                         f'x2="{x1 * scale:.2f}" y2="{y1 * scale:.2f}" stroke="{fill}" '
                         f'stroke-width="{width * scale:.2f}"/>')
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{scale}" height="{scale}" '
                f'viewBox="0 0 {scale} {scale}">\n')
        f.write("<title>Zanto</title>\n")
        for part in parts:
            f.write("  " + part + "\n")
        f.write("</svg>\n")


# A small start list to copy: the teacher replaces it with the school's own.
EXAMPLE_ENTRANTS = [
    ("Pettorale", "Cognome", "Nome", "Classe", "Sesso", "Anno", "Categoria"),
    ("1", "Rossi", "Maria", "2A", "F", "2013", "CADETTE"),
    ("2", "D'Amico", "Nicolò", "2A", "M", "2013", "CADETTI"),
    ("3", "Bianchi", "Giulia", "2B", "F", "2013", "CADETTE"),
    ("4", "Verdi", "Luca", "2B", "M", "2012", "CADETTI"),
    ("5", "Esposito", "Chiara", "3A", "F", "2012", "CADETTE"),
    ("6", "Romano", "Mattia", "3A", "M", "2012", "CADETTI"),
]


# The plan zanto --batterie makes of that list: a heat per category, lanes from the middle.
PLAN_HEADER = ("Gara", "Turno", "Titolo", "Categoria", "Corsia", "Pettorale", "Cognome", "Nome",
               "Classe")


def example_plan():
    rows = [PLAN_HEADER]
    categories = []
    for entrant in EXAMPLE_ENTRANTS[1:]:
        if entrant[6] not in categories:
            categories.append(entrant[6])
    for number, category in enumerate(categories, 1):
        runners = [e for e in EXAMPLE_ENTRANTS[1:] if e[6] == category]
        middle_out = [4, 5, 3, 6, 2, 7, 1, 8]
        laned = sorted(zip(middle_out, runners))
        for lane, (bib, surname, name, school_class, _sex, _year, _category) in laned:
            rows.append((str(number), "Batteria", "60 M %s BATT. 1" % category, category,
                         str(lane), bib, surname, name, school_class))
    return rows


def icons(folder):
    os.makedirs(folder, exist_ok=True)
    icon_svg(os.path.join(folder, "zanto.svg"))
    for size in (48, 128, 256):
        icon_png(os.path.join(folder, "zanto-%d.png" % size), size)


def main():
    splash(os.path.join(HERE, "fondus.bmp"), "ZANTO", (120, 255, 120), (30, 70, 40), False)
    splash(os.path.join(HERE, "fondo2.bmp"), "FINE ", (255, 110, 90), (70, 40, 36), True)
    info_background(os.path.join(HERE, "zantoinfo1.bmp"))
    icons(os.path.join(HERE, "icons"))
    with open(os.path.join(HERE, "zantoinfo.txt"), "wb") as f:
        f.write("".join(line + "\r\n" for line in GUIDE).encode("cp1252"))
    # As a spreadsheet saves it, with the mark that tells Excel and Calc it is UTF-8.
    with open(os.path.join(HERE, "iscritti.csv"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + "".join(";".join(row) + "\r\n"
                                          for row in EXAMPLE_ENTRANTS).encode("utf-8"))
    with open(os.path.join(HERE, "programma-esempio.csv"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + "".join(";".join(row) + "\r\n"
                                          for row in example_plan()).encode("utf-8"))


if __name__ == "__main__":
    main()
