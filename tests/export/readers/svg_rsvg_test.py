# SPDX-License-Identifier: GPL-2.0-or-later
"""SVG rendered by rsvg-convert: every station's mark on the pixel where
its north and east put it, north up and true to scale, and a scale bar of
the length its label says; a survey of 25 000 stations too, whose marks
stay small beside its legs and whose labels that would cover others are
left out, as its title says. SVG_PICTURE=path keeps a copy of the small
survey's picture, and path.chain.png one of the large."""
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

common.need_program("rsvg-convert", "librsvg2-bin")
Image = common.need_module("PIL.Image", "python3-pil")
exporter, directory, path, survey = common.setup(sys.argv)
common.check_awkward(survey)
svg = os.path.join(directory, "traverse.svg")
png = os.path.join(directory, "traverse.png")
common.export(exporter, "-o", svg, path)
done = subprocess.run(["rsvg-convert", "-o", png, svg], stderr=subprocess.PIPE)
common.check(done.returncode == 0, f"rsvg-convert failed: {done.stderr.decode()}")
if os.environ.get("SVG_PICTURE"):
    shutil.copy(png, os.environ["SVG_PICTURE"])

NS = {"svg": "http://www.w3.org/2000/svg"}
root = ET.parse(svg).getroot()
left, top, width, height = (float(v) for v in root.get("viewBox").split())
image = Image.open(png).convert("RGB")
scale = min(image.width / width, image.height / height)
common.check(abs(image.width / width - image.height / height) < 0.01 * scale,
             "the picture is not true to scale")
# The viewBox holds the survey's extents.
for s in survey.stations:
    common.check(left < s["east"] < left + width and top < -s["north"] < top + height,
                 f"{s['name']!r} outside the viewBox")


def pixel(east, north):
    return ((east - left) * scale, (-north - top) * scale)


def is_red(rgb):
    r, g, b = rgb
    return r > 150 and g < 80 and b < 80


def red(x, y):
    return is_red(image.getpixel((int(x), int(y))))


for s in survey.stations:
    x, y = pixel(s["east"], s["north"])
    common.check(red(x, y), f"no station mark at pixel {x:.1f}, {y:.1f} for {s['name']!r}")
    # The mark is small: a few pixels off it is not red any more.
    common.check(not red(x + 15, y + 15), f"the mark of {s['name']!r} is too big")
common.check(not red(2, 2), "the background is not white")

# Each station's group carries its texts.
groups = root.findall(".//svg:g[@class='station']", NS)
common.check([(g.get("data-name"), g.get("data-from"), g.get("data-remark")) for g in groups] ==
             [(s["name"], s["from"], s["remark"]) for s in survey.stations],
             "station texts in the SVG")
common.check(len(root.findall(".//svg:g[@id='shots']/svg:line", NS)) == len(survey.shots()),
             "a line a shot")

# The scale bar: its path spans the length its label gives, in feet.
bar = root.find(".//svg:g[@id='scale-bar']", NS)
label = bar.find("svg:text", NS).text
feet = float(re.match(r"([\d.]+) f", label).group(1))
common.check(re.fullmatch(r"[125]0*", str(int(feet))) is not None, f"scale bar of {label}")
xs = [float(v) for v in re.findall(r"[MH]([-\d.]+)", bar.find("svg:path", NS).get("d"))]
common.check(abs((xs[-1] - xs[0]) - feet) < 1e-6, f"the bar is {xs[-1] - xs[0]} long for {label}")
common.check(root.find(".//svg:g[@id='north-arrow']", NS) is not None, "no north arrow")

# 25 000 stations on shots of 10 to 300 feet: the marks are a few pixels,
# not solid dots, and each is where its station is.
chain = common.write_chain(os.path.join(directory, "chain.TRV"), 25000)
chain_svg = os.path.join(directory, "chain.svg")
chain_png = os.path.join(directory, "chain.png")
common.export(exporter, "-o", chain_svg, chain, warnings=[])
done = subprocess.run(["rsvg-convert", "-o", chain_png, chain_svg], stderr=subprocess.PIPE)
common.check(done.returncode == 0, f"rsvg-convert failed on the chain: {done.stderr.decode()}")
if os.environ.get("SVG_PICTURE"):
    shutil.copy(chain_png, os.environ["SVG_PICTURE"] + ".chain.png")
root = ET.parse(chain_svg).getroot()
title = root.find("svg:title", NS).text
m = re.fullmatch(r"chain\.TRV \((\d+) of 25000 station labels left out where they would cover "
                 r"others\)", title)
common.check(m is not None and 0 < int(m.group(1)) < 25000, f"the chain's title {title!r}")
common.check(len(root.findall(".//svg:g[@class='station']/svg:text", NS)) == 25000 -
             int(m.group(1)), "the labels drawn are those the title leaves")
left, top, width, height = (float(v) for v in root.get("viewBox").split())
image = Image.open(chain_png).convert("RGB")
# The viewBox fills the picture, centred, at the smaller of its two scales.
scale = min(image.width / width, image.height / height)
left -= (image.width / scale - width) / 2
top -= (image.height / scale - height) / 2
common.check(max(image.size) <= 4096, f"the chain's picture is {image.size}")
chain_survey = common.Survey(chain)
for s in chain_survey.stations[::97]:
    x, y = pixel(s["east"], s["north"])
    # Marks of a pixel or two: red on the pixel or one beside it.
    common.check(any(red(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)),
                 f"no mark at pixel {x:.0f}, {y:.0f} for {s['name']}")
reds = sum(1 for rgb in image.getdata() if is_red(rgb))
common.check(reds < 0.05 * image.width * image.height,
             f"{reds} red pixels of {image.width * image.height}: solid dots")
print(f"SVG: {len(survey.stations)} station marks on their pixels, scale bar {label}; "
      f"25 000 stations in {image.size[0]} by {image.size[1]} pixels, {m.group(1)} labels "
      "left out")
