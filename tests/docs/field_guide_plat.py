#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The field guide's plat is the exporter's.

The guide's worked example is typed into the program as
field_guide_example.py types it, which leaves WOODLOT.TRV; the guide's
command line for the plat (the one of travero-export with --format plat)
is run on it, and the title block the guide quotes (lines that begin with
two blanks and ":") must stand in the text of the PDF in the order it is
drawn (pdftotext -raw), compared without white space (its lines break
where the block wraps them). The PDF is one page of letter paper on its side, as the guide says.

    field_guide_plat.py TRAVERO TRAVERO_EXPORT DOCS_DIR
"""
import re
import shutil
import subprocess
import sys

import field_guide_example as guide
from field_guide_report import run_command
from session import report

QUOTE = "  : "
SKIP = 77


def quoted(lines):
    return [line[len(QUOTE):] for line in lines if line.startswith(QUOTE)]


def squeezed(text):
    return re.sub(r"\s+", "", text)


def main(binary, exporter, docs):
    for tool in ("pdftotext", "pdfinfo"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed (Debian package poppler-utils)")
            return SKIP
    lines = guide.guide_text(docs)
    block = quoted(lines)
    problems = []
    if len(block) < 5:
        problems.append(f"the guide quotes {len(block)} lines of the plat's title block")

    def read(pdf):
        if pdf is None:
            problems.append("the guide's command wrote no plat")
            return "", ""
        text = subprocess.run(["pdftotext", "-raw", pdf, "-"], capture_output=True).stdout
        info = subprocess.run(["pdfinfo", pdf], capture_output=True).stdout
        return text.decode(), info.decode()

    _, (text, info) = run_command(binary, exporter, lines, "plat", read, problems)
    if squeezed("".join(block)) not in squeezed(text):
        problems.append("the title block the guide quotes is not the plat's:\n" +
                        "\n".join(QUOTE + line for line in block))
    if not re.search(r"^Pages:\s+1$", info, re.M) or "792 x 612 pts (letter)" not in info:
        problems.append(f"the plat is not one page of letter on its side:\n{info}")
    return report(problems, text.split("\n"))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
