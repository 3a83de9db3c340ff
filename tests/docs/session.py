# SPDX-License-Identifier: GPL-2.0-or-later
"""A session of the program for the docs tests: keys typed into the real
binary in a fresh directory, with none of the caller's TRAVERO_* variables,
and what it printed."""
import os
import subprocess
import tempfile


def run_keys(binary, keys):
    """The transcript's lines (bells and form feeds kept), the exit status,
    what standard error said, and the names of the files the run left."""
    environment = {k: v for k, v in os.environ.items() if not k.startswith("TRAVERO_")}
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([os.path.abspath(binary)], input=keys.encode(), cwd=work,
                             env=environment, capture_output=True, timeout=60)
        files = sorted(os.listdir(work))
    return run.stdout.decode("utf-8").split("\n"), run.returncode, run.stderr.decode(), files


def plain(transcript):
    """The rows as the screen showed them: no bells, no form feeds."""
    return [line.replace("\a", "").replace("\f", "").rstrip() for line in transcript]


def report(problems, transcript):
    """Prints the problems, and the transcript when there are any; the exit
    status of the test."""
    for problem in problems:
        print(problem)
    if problems:
        print("--- the program's transcript")
        print("\n".join(transcript))
    return 1 if problems else 0
