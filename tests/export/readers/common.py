# SPDX-License-Identifier: GPL-2.0-or-later
"""What the reader tests of travero-export share.

Each test makes its survey with the real program (build/travero fed the key
script traverse.keys, which types a survey and writes it with W), exports it
with build/travero-export and opens the result with a reader this project
did not write. The survey file is read here again, independently, so that
every value can be checked.
"""
import codecs
import importlib
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests
HERE = os.path.dirname(os.path.abspath(__file__))
FEET = 0.3048


def skip(message):
    print("SKIP: " + message)
    sys.exit(SKIP)


def need_program(name, package):
    if shutil.which(name) is None:
        skip(f"{name} is not installed (Debian package {package})")


def need_module(name, package):
    try:
        return importlib.import_module(name)
    except ImportError:
        skip(f"the Python module {name} is not installed (Debian package {package})")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def _cp437_fallback(error):
    return error.object[error.start:error.end].decode("cp437"), error.end


codecs.register_error("travero-cp437", _cp437_fallback)


def text(raw):
    """Bytes as every output must carry them: UTF-8, other bytes code page 437."""
    return raw.decode("utf-8", errors="travero-cp437")


def float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def number(item):
    """A number item: its leading number, 0 when there is none."""
    item = item.strip()
    best = 0.0
    for end in range(1, len(item) + 1):
        try:
            best = float(item[:end].replace(b"D", b"E").replace(b"d", b"e"))
        except ValueError:
            continue
    return float32(best)


def text_item(line):
    """A name, FROM or prefix: plain, "quoted", or "escaped"% with %22 for
    each double quote and %25 for each percent sign."""
    line = line.lstrip(b" ")  # blanks are spaces only: a tab belongs to the text
    if line.startswith(b'"'):
        quoted, _, rest = line[1:].partition(b'"')
        if rest.startswith(b"%"):
            return re.sub(rb"%2[25]", lambda m: b'"' if m.group() == b"%22" else b"%", quoted)
        return quoted
    return line.split(b",", 1)[0].rstrip(b" ")


class Survey:
    """A survey file read by the rules of its format, and its elevations
    derived as the exporter's man page says."""

    def __init__(self, path, correction=0.0):
        lines = open(path, "rb").read().split(b"\r\n")
        if lines and lines[-1] == b"":
            lines.pop()
        self.prefix = text_item(lines[1])
        self.declination = number(lines[2])
        self.stations = []
        for start in range(13, len(lines) - 12, 13):
            r = lines[start:start + 13]
            self.stations.append({
                "raw": text_item(r[0]), "raw_from": text_item(r[1]),
                "name": text(text_item(r[0])), "from": text(text_item(r[1])),
                "compass": number(r[2]), "tape": number(r[3]), "clino": number(r[4]),
                "north": number(r[8]), "east": number(r[9]), "remark": text(r[12]),
            })
        first = {}
        for i, s in enumerate(self.stations):
            first.setdefault(s["raw"], i)
        for i, s in enumerate(self.stations):
            # A stored FROM is looked up as it stands, as the program does.
            key = s["raw_from"]
            s["from_row"] = first.get(key, -1) if key else -1
            s["assigned"] = s["from_row"] == i
            s["shot"] = s["from_row"] not in (-1, i)
        known = [0.0] * len(self.stations)
        for i, s in enumerate(self.stations):
            if s["assigned"]:
                s["elevation"] = known[i]
                continue
            base = known[s["from_row"]] if s["from_row"] >= 0 else 0.0
            inclination = math.radians(s["clino"] - correction)
            s["elevation"] = float32(base + s["tape"] * math.sin(inclination))
            known[i] = s["elevation"]

    def shots(self):
        return [(self.stations[s["from_row"]], s) for s in self.stations if s["shot"]]


def keys_of(name):
    """The keys of NAME.keys, or of the commented key script NAME.script
    (tests/e2e/README.md)."""
    script = os.path.join(HERE, name + ".script")
    if os.path.exists(script):
        runner = os.path.join(HERE, "..", "..", "e2e", "run_script.sh")
        return subprocess.run([runner, "--keys", script], stdout=subprocess.PIPE,
                              check=True).stdout
    with open(os.path.join(HERE, name + ".keys"), "rb") as keys:
        return keys.read()


def make_survey(travero, directory, name="traverse"):
    """Types NAME's keys into the program, which writes NAME.TRV with W;
    returns that file's path."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("TRAVERO_")}
    done = subprocess.run([travero], input=keys_of(name), cwd=directory, env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    path = os.path.join(directory, name + ".TRV")
    check(done.returncode == 0 and os.path.exists(path),
          f"the program did not write the survey: {done.stderr.decode(errors='replace')}")
    return path


def write_chain(path, count, seed=25):
    """A survey file of `count` stations written here, by the file format's
    rules: one assigned station, then a chain of shots of 10 to 300 feet,
    level, each reduced as the program reduces it (declination 0), and the
    walk turning so that it stays in a block some miles across."""
    import random
    rng = random.Random(seed)
    lines = ["Data for TRAVERO", "", " 0 ", " 0 ", " 0 ", "", " 1 ", " 0 ", " 0 ", " 0 ",
             " 0 ", " 0 ", "TRAVERO1\\test\\test\\test"]
    north, east, heading = 0.0, 0.0, 0.0

    def num(value):  # number text: a leading space or "-", one trailing space
        text = "%.7g" % float32(value)
        return (text if text.startswith("-") else " " + text) + " "

    lines += ["C0", "C0", " 0 ", " 0 ", " 0 ", " c0 t0", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",
              "start"]
    for i in range(1, count):
        heading = (heading + rng.uniform(-40, 40)) % 360
        if math.hypot(north, east) > 8000:  # back towards the middle
            heading = (math.degrees(math.atan2(-east, -north)) + rng.uniform(-30, 30)) % 360
        compass, tape = float32(round(heading, 2)), float32(round(rng.uniform(10, 300), 1))
        dn = float32(math.cos(math.radians(compass)) * tape)
        de = float32(math.sin(math.radians(compass)) * tape)
        north, east = float32(north + dn), float32(east + de)
        lines += [f"C{i}", f"C{i - 1}", num(compass), num(tape), " 0 ",
                  f" c{compass:g} t{tape:g}", num(dn), num(de), num(north), num(east), " 0 ", " 0 ",
                  ""]
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    return path


def export(exporter, *arguments, warnings=None):
    """Runs the exporter; fails the test unless it exits 0 and says on
    standard error no more than the lines `warnings` names (each a piece of
    a line, in order)."""
    done = subprocess.run([exporter, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    err = done.stderr.decode(errors="replace")
    check(done.returncode == 0,
          f"travero-export {' '.join(arguments)} exited {done.returncode}: {err}")
    if warnings is not None:
        lines = err.splitlines()
        check(len(lines) == len(warnings) and all(w in line for w, line in zip(warnings, lines)),
              f"travero-export {' '.join(arguments)} said {lines}, not {warnings}")
    return done.stdout


def setup(argv, name="traverse"):
    """travero-export, a fresh directory, and the survey NAME made in it."""
    if len(argv) < 3:
        fail("usage: TEST TRAVERO TRAVERO-EXPORT")
    travero, exporter = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    directory = tempfile.mkdtemp(prefix="travero-export-test-")
    import atexit
    atexit.register(shutil.rmtree, directory, True)
    path = make_survey(travero, directory, name)
    return exporter, directory, path, Survey(path)


def make_another(argv, directory, name, correction=0.0):
    path = make_survey(os.path.abspath(argv[1]), directory, name)
    return path, Survey(path, correction)


AWKWARD = ['"', ",", "&", "<", " ", "\u00e9", "'"]


def check_awkward(survey):
    """The fixture has every awkward character in its names and remarks, a
    byte that is not UTF-8 (0x82, code page 437's e acute), and a name with
    both a double quote and a comma."""
    texts = "".join(s["name"] + s["remark"] for s in survey.stations)
    for c in AWKWARD:
        check(c in texts, f"the fixture lost its {c!r}")
    check(any(b"\x82" in s["raw"] for s in survey.stations), "the fixture lost its byte 0x82")
    # Such a name is stored in the escaped form, "x%22y,z"%.
    check(any('"' in s["name"] and "," in s["name"] for s in survey.stations),
          "the fixture lost its name with a double quote and a comma")
