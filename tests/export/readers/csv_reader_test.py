# SPDX-License-Identifier: GPL-2.0-or-later
"""CSV read back by Python's csv module: every value of every station."""
import csv
import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

exporter, directory, path, survey = common.setup(sys.argv)
common.check_awkward(survey)
out = os.path.join(directory, "traverse.csv")
common.export(exporter, "-o", out, path)
raw = open(out, "rb").read()
rows = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline="")))
common.check(rows[0] == ["name", "from", "compass", "tape", "clino", "north", "east",
                         "elevation", "remark"], f"header row {rows[0]}")
common.check(len(rows) == len(survey.stations) + 1, f"{len(rows) - 1} rows for "
             f"{len(survey.stations)} stations")
for s, row in zip(survey.stations, rows[1:]):
    common.check(row[0] == s["name"] and row[1] == s["from"] and row[8] == s["remark"],
                 f"texts {row} for {s['name']!r}")
    for column, key in zip(range(2, 8), ["compass", "tape", "clino", "north", "east"]):
        # The shortest text of a single-precision value reads back as that value.
        common.check(common.float32(float(row[column])) == s[key],
                     f"{key} of {s['name']!r}: {row[column]} is not {s[key]}")
    common.check(abs(float(row[7]) - s["elevation"]) <= 1e-4 * max(1, abs(s["elevation"])),
                 f"elevation of {s['name']!r}: {row[7]}, derived {s['elevation']}")
common.check(any(s["elevation"] != 0 for s in survey.stations), "no elevation at all")

# PNEZD is read by the same reader.
pnezd = common.export(exporter, "--format", "pnezd", path).decode("utf-8")
rows = list(csv.reader(io.StringIO(pnezd, newline="")))
common.check(len(rows) == len(survey.stations), "PNEZD rows")
for s, row in zip(survey.stations, rows):
    common.check(row[0] == s["name"] and row[4] == s["remark"], f"PNEZD texts {row}")
    common.check(common.float32(float(row[1])) == s["north"] and
                 common.float32(float(row[2])) == s["east"], f"PNEZD coordinates {row}")
    common.check(abs(float(row[3]) - s["elevation"]) <= 1e-4 * max(1, abs(s["elevation"])),
                 f"PNEZD elevation {row}")
print(f"CSV and PNEZD: {len(survey.stations)} stations read back with every value")
