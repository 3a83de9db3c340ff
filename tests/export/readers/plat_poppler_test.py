# SPDX-License-Identifier: GPL-2.0-or-later
"""The plat read back by poppler: pdfinfo's paper for every --paper, the
same bytes from the same input, the creation date only from --date;
pdftotext's course labels, each the bearing and distance the compass rule
gives the course (worked here, by hand), and the scale and title block; and
pdftoppm's pixels, dark along every course where the scale puts it, the
loop's lines heavier than the spurs'. A paper it does not know is refused
in one line with no file. Then a survey of 32 767 stations draws, and says
truly how many course labels it left out.

The Hollow Lot (lot.keys: its six legs, the tape mended, and three spurs)
is typed into the program, which writes lot.TRV with W."""
import math
import os
import random
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

for tool in ("pdfinfo", "pdftotext", "pdftoppm"):
    common.need_program(tool, "poppler-utils")
numpy = common.need_module("numpy", "python3-numpy")
Image = common.need_module("PIL.Image", "python3-pil")
exporter, directory, path, survey = common.setup(sys.argv, "lot")
LOOP = ["1", "2", "3", "4", "5", "6", "7"]  # 7 is 1 again
SPURS = {"SPRING": "3", "WELL": "5", "BARN": "4"}
POINTS_PER_INCH = 72
DPI = 150


def run(*arguments):
    return subprocess.run([exporter, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def text_of(pdf, *options):
    done = subprocess.run(["pdftotext", *options, pdf, "-"], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)
    common.check(done.returncode == 0, f"pdftotext {pdf}: {done.stderr.decode()}")
    return done.stdout.decode("utf-8")


def info_of(pdf):
    done = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    common.check(done.returncode == 0, f"pdfinfo {pdf}: {done.stderr.decode()}")
    return dict(line.split(":", 1) for line in done.stdout.decode().splitlines() if ":" in line)


def squeezed(text):
    return re.sub(r"\s+", "", text)


# The survey file's stored deltas (lines 7 and 8 of each record).
lines = open(path, "rb").read().split(b"\r\n")
for i, s in enumerate(survey.stations):
    record = lines[13 + 13 * i:26 + 13 * i]
    s["dn"], s["de"] = common.number(record[6]), common.number(record[7])
row = {s["name"]: s for s in survey.stations}
common.check(all(name in row for name in LOOP + list(SPURS)), "the fixture's stations")

# The compass rule by hand: the loop's misclosure spread in proportion to
# the length walked; a spur moves with its FROM station.
legs = [row[name] for name in LOOP[1:]]
lengths = [math.hypot(s["dn"], s["de"]) for s in legs]
perimeter = sum(lengths)
miss_n, miss_e = sum(s["dn"] for s in legs), sum(s["de"] for s in legs)
adjusted = {"1": (row["1"]["north"], row["1"]["east"])}
walked, north, east = 0.0, row["1"]["north"], row["1"]["east"]
for s, length in zip(legs, lengths):
    walked += length
    north, east = north + s["dn"], east + s["de"]
    adjusted[s["name"]] = (north - miss_n * walked / perimeter, east - miss_e * walked / perimeter)
common.check(math.hypot(*(a - b for a, b in zip(adjusted["7"], adjusted["1"]))) < 1e-6,
             "the hand-worked compass rule does not close")
for spur, frm in SPURS.items():
    n, e = adjusted[frm]
    adjusted[spur] = (n + row[spur]["dn"], e + row[spur]["de"])
courses = []
for a, b in zip(LOOP, LOOP[1:]):
    dn, de = (q - p for p, q in zip(adjusted[a], adjusted[b]))
    courses.append((a, b, math.degrees(math.atan2(de, dn)) % 360, math.hypot(dn, de)))

pdf = os.path.join(directory, "lot.pdf")
common.export(exporter, "--equate", "1=7", "--adjust", "compass", "--date", "2024-05-12",
              "-o", pdf, path)
common.check(open(pdf, "rb").read(5) == b"%PDF-", "not a PDF")
info = info_of(pdf)
common.check(info["Pages"].strip() == "1", f"{info['Pages'].strip()} pages")
common.check(info["Title"].strip() == "lot.TRV", f"title {info['Title'].strip()!r}")
common.check("2024" in info.get("CreationDate", ""), f"creation date {info.get('CreationDate')}")

# Every course's label: parsed back and matched with the hand-worked course.
raw = squeezed(text_of(pdf, "-raw"))
labels = [(m.group(0), m.group(1), int(m.group(2)) + int(m.group(3)) / 60, m.group(4),
           float(m.group(5)))
          for m in re.finditer(r"([NS])(\d\d)°(\d\d)'([EW])(\d+\.\d\d)'", raw)]


def azimuth(ns, angle, ew):
    return {("N", "E"): angle, ("S", "E"): 180 - angle, ("S", "W"): 180 + angle,
            ("N", "W"): 360 - angle}[(ns, ew)] % 360


def turn(a, b):
    return abs((a - b + 180) % 360 - 180)


common.check(len(labels) == len(courses), f"{len(labels)} course labels: {labels}")
for a, b, bearing, distance in courses:
    found = [label for label, ns, angle, ew, feet in labels
             if turn(azimuth(ns, angle, ew), bearing) <= 0.51 / 60 and abs(feet - distance) <= 0.0051]
    common.check(len(found) == 1, f"no label for the course from {a} to {b}, "
                 f"{bearing:.4f} degrees {distance:.3f} ft, among {labels}")
text = text_of(pdf)
flat = squeezed(text)
scale = re.search(r"Scale:1inch=(\d+)feet", flat)
common.check(scale is not None, "no scale in words")
feet_per_inch = int(scale.group(1))
common.check(feet_per_inch in (10, 20, 30, 40, 50, 60, 100, 200, 300, 400, 500, 600, 1000),
             f"1 inch = {feet_per_inch} feet is no engineer's scale")
for wanted in ["Preliminary survey, not a boundary survey", "Loop 1=7:", "acres",
               "precision 1:", "Adjustment: compass rule", "Bearings: magnetic, as observed",
               "Date: 2024-05-12", "travero-export ", "magnetic north"] + LOOP + list(SPURS):
    common.check(squeezed(wanted) in flat, f"the plat does not say {wanted!r}")

# The pixels: the plan at the scale in words, found on the page near the
# names of the spurs' stations, and dark along every course.
png = os.path.join(directory, "lot")
done = subprocess.run(["pdftoppm", "-r", str(DPI), "-gray", "-aa", "no", "-aaVector", "no",
                       "-png", "-singlefile", pdf, png], stderr=subprocess.PIPE)
common.check(done.returncode == 0, f"pdftoppm: {done.stderr.decode()}")
if os.environ.get("PLAT_PICTURE"):
    import shutil
    shutil.copy(png + ".png", os.environ["PLAT_PICTURE"])
dark = numpy.asarray(Image.open(png + ".png").convert("L")) < 128
height, width = dark.shape
pixels_per_foot = DPI / feet_per_inch


def pixel(name, dx, dy):
    n, e = adjusted[name]
    return e * pixels_per_foot + dx, -n * pixels_per_foot + dy


words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">'
                   r'(\w+)</word>', text_of(pdf, "-bbox"))
anchors = [(name, (float(x0) + float(x1)) / 2 * DPI / POINTS_PER_INCH,
            (float(y0) + float(y1)) / 2 * DPI / POINTS_PER_INCH)
           for x0, y0, x1, y1, name in words if name in SPURS]
common.check(len(anchors) == len(SPURS), f"the spurs' names on the page: {anchors}")
guess = [sum(x - pixel(name, 0, 0)[0] for name, x, _ in anchors) / len(anchors),
         sum(y - pixel(name, 0, 0)[1] for name, _, y in anchors) / len(anchors)]


def samples(a, b):
    return [(pa + (pb - pa) * t, qa + (qb - qa) * t)
            for (pa, qa), (pb, qb) in [(a, b)] for t in numpy.linspace(0.15, 0.85, 25)]


def course_points(dx, dy):
    return numpy.array([p for a, b, _, _ in courses
                        for p in samples(pixel(a, dx, dy), pixel(b, dx, dy))])


def dark_at(points, spread=0):
    xs = numpy.rint(points[:, 0]).astype(int)
    ys = numpy.rint(points[:, 1]).astype(int)
    hit = numpy.zeros(len(points), dtype=bool)
    for ox in range(-spread, spread + 1):
        for oy in range(-spread, spread + 1):
            x, y = xs + ox, ys + oy
            inside = (x >= 0) & (x < width) & (y >= 0) & (y < height)
            hit[inside] |= dark[y[inside], x[inside]]
    return hit


reach = int(40 * DPI / POINTS_PER_INCH)  # a name lies within 40 points of its mark
best = max(((dark_at(course_points(guess[0] + ox, guess[1] + oy)).sum(), ox, oy)
            for ox in range(-reach, reach + 1) for oy in range(-reach, reach + 1)))
dx, dy = guess[0] + best[1], guess[1] + best[2]
hit = dark_at(course_points(dx, dy), spread=1)
common.check(hit.all(), f"{(~hit).sum()} of {len(hit)} points along the courses are not drawn")
common.check(dark.mean() < 0.05, f"{dark.mean():.1%} of the page is dark: not a drawing")


def thickness(a, b):
    """Dark pixels across the line at its middle, counted in quarter pixels."""
    (xa, ya), (xb, yb) = a, b
    length = math.hypot(xb - xa, yb - ya)
    nx, ny = -(yb - ya) / length, (xb - xa) / length
    across = numpy.array([((xa + xb) / 2 + nx * t, (ya + yb) / 2 + ny * t)
                          for t in numpy.arange(-3.5, 3.5, 0.25)])
    return dark_at(across).sum() / 4


loop_width = [thickness(pixel(a, dx, dy), pixel(b, dx, dy)) for a, b, _, _ in courses]
spur_width = [thickness(pixel(frm, dx, dy), pixel(spur, dx, dy)) for spur, frm in SPURS.items()]
common.check(min(loop_width) > max(spur_width),
             f"the loop's lines ({loop_width} px) are not heavier than the spurs' ({spur_width})")

# The same input makes the same bytes, and with no --date no date at all.
again = [os.path.join(directory, f"again{i}.pdf") for i in range(2)]
for out in again:
    common.export(exporter, "--equate", "1=7", "-o", out, path)
common.check(open(again[0], "rb").read() == open(again[1], "rb").read(),
             "the same survey made two different files")
common.check("CreationDate" not in info_of(again[0]), "a creation date without --date")
common.check("Date:" not in text_of(again[0]), "a date in the title block without --date")

# Every paper, portrait or landscape; an unknown one is refused.
PAPERS = {"letter": (612, 792), "legal": (612, 1008), "tabloid": (792, 1224),
          "A4": (595.276, 841.89), "a3": (841.89, 1190.55)}
for paper, size in PAPERS.items():
    out = os.path.join(directory, f"paper-{paper}.pdf")
    common.export(exporter, "--paper", paper, "--equate", "1=7", "-o", out, path)
    w, h = (float(v) for v in re.match(r"\s*([\d.]+) x ([\d.]+)", info_of(out)["Page size"]).groups())
    common.check(all(abs(a - b) < 0.01 for a, b in zip(sorted((w, h)), sorted(size))),
                 f"--paper {paper} made a page of {w} x {h} points")
refused = os.path.join(directory, "refused.pdf")
done = run("--paper", "b5", "-o", refused, path)
common.check(done.returncode == 2 and not os.path.exists(refused) and done.stdout == b"",
             f"--paper b5: exit {done.returncode}, a file: {os.path.exists(refused)}")
common.check(done.stderr.decode() == "travero-export: --paper wants letter, legal, tabloid, a4 "
             "or a3, not 'b5'\n", f"--paper b5 says {done.stderr.decode()!r}")


def big_survey(file):
    """A lattice of 49 loops on courses of 600 ft, each corner with a
    cluster of short spurs, 32 767 stations in all; the equates of the
    loops."""
    random.seed(22)
    rows, equates = [("K0_0", "K0_0", 0.0, 0.0, 0.0, 0.0, 1000.0, 1000.0)], []
    place = {"K0_0": (1000.0, 1000.0)}

    def shot(name, frm, dn, de):
        n, e = place[frm]
        place.setdefault(name, (n + dn, e + de))
        azimuth = math.degrees(math.atan2(de, dn)) % 360
        rows.append((name, frm, azimuth, math.hypot(dn, de), dn, de, n + dn, e + de))

    side = 8
    for i in range(side):
        for j in range(side):
            if i == 0 and j == 0:
                continue
            if j == 0:
                shot(f"K{i}_0", f"K{i - 1}_0", 600.0 + random.uniform(-0.3, 0.3), 0.0)
            else:
                shot(f"K{i}_{j}", f"K{i}_{j - 1}", random.uniform(-0.3, 0.3), 600.0)
    for i in range(1, side):
        for j in range(1, side):
            shot(f"Q{i}_{j}", f"K{i - 1}_{j}", 600.0 + random.uniform(-0.3, 0.3), 0.0)
            equates.append(f"K{i}_{j}=Q{i}_{j}")
    count = 0
    while len(rows) < 32767:
        frm = f"K{count % side}_{count // side % side}"
        angle, length = random.uniform(0, 2 * math.pi), random.uniform(3, 20)
        shot(f"S{count}", frm, length * math.cos(angle), length * math.sin(angle))
        count += 1
    header = ["Data for TRAVERO", "", " 0 ", " 0 ", " 0 ", "", " 1 ", " 0 ", " 0 ", " 0 ",
              " 0 ", " 0 ", "TRAVERO1\\The TRAVERO project\\see README.md\\see README.md"]
    out = header
    for name, frm, compass, tape, dn, de, n, e in rows:
        out += [name, frm] + [f" {v:.7g} " for v in (compass, tape, 0)] + [f" c{compass:.7g} t{tape:.7g}"]
        out += [f" {v:.7g} " for v in (dn, de, n, e, 0, 0)] + [""]
    with open(file, "w", newline="") as f:
        f.write("\r\n".join(out) + "\r\n")
    return equates


big = os.path.join(directory, "big.TRV")
equates = big_survey(big)
big_pdf = os.path.join(directory, "big.pdf")
common.export(exporter, *[a for e in equates for a in ("--equate", e)], "--paper", "tabloid",
              "-o", big_pdf, big)
flat = squeezed(text_of(big_pdf))
note = re.search(r"Courselabels:(\d+)of(\d+)leftoutwheretheywouldoverlap", flat)
common.check(note is not None, "the large plat does not say that it left course labels out")
left_out, labelled = int(note.group(1)), int(note.group(2))
common.check(labelled == 2 * 7 * 8 and 0 < left_out < labelled,
             f"{left_out} of {labelled} course labels left out")
drawn = re.findall(r"[NS]\d\d°\d\d'[EW]\d+\.\d\d'", squeezed(text_of(big_pdf, "-raw")))
common.check(len(drawn) == labelled - left_out,
             f"{len(drawn)} course labels drawn, the title block says {labelled - left_out}")
names = re.search(r"Stationnames:(\d+)of32767leftout", flat)
common.check(names is not None and int(names.group(1)) > 0, "no station names left out")
print(f"plat: {len(courses)} course labels where the compass rule puts them, 1 inch = "
      f"{feet_per_inch} feet; 32 767 stations with {labelled - left_out} of {labelled} labels")
