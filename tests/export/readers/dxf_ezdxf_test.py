"""DXF opened by ezdxf: every station's POINT and label and every shot's
LINE at the right coordinates, on their layers, and $INSUNITS feet."""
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

doc = ezdxf.readfile(out)
auditor = doc.audit()
common.check(not auditor.has_errors, f"ezdxf's audit found errors: {auditor.errors}")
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
print(f"DXF: {len(points)} points and labels, {len(lines)} lines where the survey has them")
