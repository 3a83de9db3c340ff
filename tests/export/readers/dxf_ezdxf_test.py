# SPDX-License-Identifier: GPL-2.0-or-later
"""DXF opened by ezdxf: every station's POINT and label and every shot's
LINE at the right coordinates, on their layers, and $INSUNITS feet. Its
audit finds nothing to fix, in a small survey and in one of 25 000
stations, whose handles pass FFFF: $HANDSEED stays above every handle, and
$EXTMIN/$EXTMAX and the active viewport hold the drawing."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

ezdxf = common.need_module("ezdxf", "python3-ezdxf")
exporter, directory, path, survey = common.setup(sys.argv)
common.check_awkward(survey)
out = os.path.join(directory, "traverse.dxf")
common.export(exporter, "-o", out, path)
raw = open(out, "rb").read()
raw.decode("utf-8")  # the file is valid UTF-8 (ASCII, in fact)



def check_sound(file, what):
    """Nothing for the audit to mend, the seed above every handle the file
    holds, and the extents and the view on every POINT; the drawing."""
    lines = open(file).read().split("\n")
    pairs = list(zip(lines[0::2], lines[1::2]))
    handles = [int(value, 16) for (_, before), (code, value) in zip(pairs, pairs[1:])
               if code.strip() in ("5", "105") and before != "$HANDSEED"]
    doc = ezdxf.readfile(file)
    seed = int(doc.header.get("$HANDSEED"), 16)
    common.check(seed > max(handles), f"{what}: $HANDSEED {seed:X}, handles up to "
                                      f"{max(handles):X}")
    auditor = doc.audit()
    common.check(not auditor.has_errors and not auditor.has_fixes,
                 f"{what}: ezdxf's audit found {[e.message for e in auditor.errors]} and fixed "
                 f"{[f.message for f in auditor.fixes]}")
    low, high = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    view = doc.viewports.get("*Active")[0].dxf
    half_height = view.height / 2
    half_width = half_height * view.aspect_ratio
    for point in doc.modelspace().query("POINT"):
        x, y, z = point.dxf.location
        common.check(all(lo <= v <= hi for lo, v, hi in zip(low, (x, y, z), high)),
                     f"{what}: POINT at {x}, {y}, {z} outside $EXTMIN {low}, $EXTMAX {high}")
        common.check(abs(x - view.center[0]) <= half_width and
                     abs(y - view.center[1]) <= half_height,
                     f"{what}: POINT at {x}, {y} outside the active view")
    return doc


doc = check_sound(out, "traverse")
common.check(doc.header.get("$INSUNITS") == 2, f"$INSUNITS {doc.header.get('$INSUNITS')}")
common.check({"STATIONS", "SHOTS"} <= {layer.dxf.name for layer in doc.layers}, "layers")
msp = doc.modelspace()


def near(a, b):
    return all(abs(x - y) <= 1e-4 * max(1.0, abs(y)) for x, y in zip(a, b))


def place(s):
    return (s["east"], s["north"], s["elevation"])


def xdata(entity):
    groups, current = [], None
    for code, value in entity.get_xdata("TRAVERO"):
        if code == 1002:
            current = [] if value == "{" else groups.append("".join(current))
        else:
            current.append(ezdxf.decode_dxf_unicode(value))
    return groups


points = msp.query("POINT")
labels = msp.query("TEXT")
lines = msp.query("LINE")
common.check(len(points) == len(survey.stations), f"{len(points)} POINTs")
common.check(len(labels) == len(survey.stations), f"{len(labels)} TEXTs")
common.check(len(lines) == len(survey.shots()), f"{len(lines)} LINEs")
for s, point, label in zip(survey.stations, points, labels):
    common.check(point.dxf.layer == "STATIONS" and label.dxf.layer == "STATIONS", "layer")
    common.check(near(point.dxf.location, place(s)),
                 f"POINT of {s['name']!r} at {point.dxf.location}, not {place(s)}")
    common.check(xdata(point) == [s["name"], s["from"], s["remark"]],
                 f"extended data {xdata(point)} of {s['name']!r}")
    name = ezdxf.decode_dxf_unicode(label.plain_text())
    common.check(name == s["name"], f"label {name!r}, not {s['name']!r}")
    h = label.dxf.height
    expected = (s["east"] + h / 2, s["north"] + h / 2, s["elevation"])
    common.check(near(label.dxf.insert, expected), f"label of {s['name']!r} at {label.dxf.insert}")
for (start, end), line in zip(survey.shots(), lines):
    common.check(line.dxf.layer == "SHOTS", "LINE layer")
    common.check(near(line.dxf.start, place(start)) and near(line.dxf.end, place(end)),
                 f"LINE {line.dxf.start} - {line.dxf.end} for {start['name']!r} to {end['name']!r}")

big = common.write_chain(os.path.join(directory, "chain.TRV"), 25000)
big_out = os.path.join(directory, "chain.dxf")
common.export(exporter, "-o", big_out, big, warnings=[])
big_doc = check_sound(big_out, "25 000 stations")
common.check(len(big_doc.modelspace().query("LINE")) == 24999, "the chain's LINEs")
print(f"DXF: {len(points)} points and labels, {len(lines)} lines where the survey has them; "
      "nothing to mend, small or large")
