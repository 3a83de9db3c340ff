#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""End-to-end scripts: keys typed into the real program, and what it prints.

Run through run_script.sh (see the usage there and README.md beside it).

A script NAME.script is the keys, written so that a person can read them:

  * `#` starts a comment, to the end of the line; a line may hold only one.
  * Every other character is typed as it stands; line ends, and blanks at the
    start or end of a line, are layout and type nothing. So one answer a line,
    and `<Enter>` is written where Enter is pressed:
        n                 # more than 100 stations? no (one key)
        1000<Enter>       # North (a typed line ends with Enter)
  * Keys without a character of their own, and characters that the layout
    would eat, are written by name between < and >:
        <Enter> <Esc> <Tab> <Space> <NUL>     bytes 10, 27, 9, 32, 0
        <Lt> <Hash>                           the characters < and #
        <x1b>                                 any byte, by two hex digits
        <F1> .. <F12>, <Up> <Down> <Left> <Right> <Home> <End> <PgUp>
        <PgDn> <Ins> <Del>                    function and cursor keys
    Function and cursor keys are what the scripted keyboard takes as keys
    without a character: a NUL byte and the key's PC scan code (<F1> is
    NUL ';'). Names ignore case; <Name*N> types the key N times
    (<Space*5>, <Enter*3>). Any other `<` is an error.

NAME.transcript is what the program must print, byte for byte, written
compactly: a line `{{menu}}` stands for the lines of blocks/menu.txt (which
may name other blocks the same way), and a line that begins `{{!}}` stands
for the rest of the line as it is (for a printed line that begins `{{`).
Every other line stands for itself.
"""

import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# ---------------------------------------------------------------- keys

NAMED_BYTES = {
    "enter": b"\n",
    "esc": b"\x1b",
    "tab": b"\t",
    "space": b" ",
    "nul": b"\x00",
    "lt": b"<",
    "hash": b"#",
}

# Scan codes of the keys that have no character: the terminal keyboard turns
# their escape sequences into these, so a script types them the same way.
SCAN_CODES = {
    "f1": 59, "f2": 60, "f3": 61, "f4": 62, "f5": 63, "f6": 64, "f7": 65,
    "f8": 66, "f9": 67, "f10": 68, "f11": 133, "f12": 134,
    "up": 72, "down": 80, "left": 75, "right": 77, "home": 71, "end": 79,
    "pgup": 73, "pgdn": 81, "ins": 82, "del": 83,
}

KEY_TOKEN = re.compile(r"<([A-Za-z][A-Za-z0-9]*)(?:\*([0-9]+))?>")


class ScriptError(Exception):
    """A script, transcript or block that cannot be read; the message says where."""


def key_bytes(name):
    """The bytes a key name types, or None for a name that is no key."""
    lower = name.lower()
    if lower in NAMED_BYTES:
        return NAMED_BYTES[lower]
    if lower in SCAN_CODES:
        return b"\x00" + bytes([SCAN_CODES[lower]])
    if re.fullmatch(r"x[0-9a-f]{2}", lower):
        return bytes([int(lower[1:], 16)])
    return None


def compile_keys(text, where="keys"):
    """The bytes that a script's text types."""
    out = bytearray()
    for number, line in enumerate(text.split("\n"), start=1):
        hash_at = line.find("#")
        content = (line if hash_at < 0 else line[:hash_at]).strip(" \t\r")
        at = 0
        while at < len(content):
            c = content[at]
            if c == "<":
                match = KEY_TOKEN.match(content, at)
                typed = key_bytes(match.group(1)) if match else None
                if typed is None:
                    raise ScriptError(
                        f"{where}:{number}: '<' begins no key name here "
                        f"(write <Lt> for the character itself): {content[at:at + 12]}")
                count = int(match.group(2)) if match.group(2) else 1
                if count < 1:
                    raise ScriptError(f"{where}:{number}: a key typed {count} times")
                out += typed * count
                at = match.end()
                continue
            if ord(c) < 32 or ord(c) == 127:
                raise ScriptError(
                    f"{where}:{number}: control character {ord(c):#04x} in the keys "
                    f"(write <Tab>, <Esc> or <x{ord(c):02x}>)")
            out += c.encode("utf-8")
            at += 1
    return bytes(out)


def read_script(path):
    try:
        text = Path(path).read_bytes().decode("utf-8")
    except UnicodeDecodeError as error:
        raise ScriptError(f"{path}: not UTF-8 ({error}); write odd bytes as <xHH>")
    return compile_keys(text, str(path))


# ---------------------------------------------------------- transcripts

REFERENCE = re.compile(rb"\{\{([a-z0-9][a-z0-9_-]*)\}\}\n?")
LITERAL = b"{{!}}"


def split_lines(data):
    """Lines with their line feeds; only LF ends a line (a form feed is text)."""
    lines = data.split(b"\n")
    result = [line + b"\n" for line in lines[:-1]]
    if lines[-1]:
        result.append(lines[-1])
    return result


def load_blocks(directory):
    """Block name to its raw lines, from DIR/blocks/NAME.txt."""
    blocks = {}
    folder = Path(directory) / "blocks"
    if not folder.is_dir():
        return blocks
    for path in sorted(folder.glob("*.txt")):
        data = path.read_bytes()
        if not REFERENCE.fullmatch(b"{{" + path.stem.encode() + b"}}"):
            raise ScriptError(f"{path}: a block name is lower-case letters, digits, - and _")
        if not data.endswith(b"\n"):
            raise ScriptError(f"{path}: a block is whole lines, the last ending in a line feed")
        blocks[path.stem] = split_lines(data)
    return blocks


def expand(data, blocks, where="transcript"):
    """The bytes a compact transcript stands for."""
    return b"".join(expand_spans(split_lines(data), blocks, where)[0])


def expand_spans(raw_lines, blocks, where, stack=()):
    """The expanded lines and, for every block used, (name, first, end) indexes."""
    lines, spans = [], []
    for raw in raw_lines:
        reference = REFERENCE.fullmatch(raw)
        if reference:
            name = reference.group(1).decode()
            if name not in blocks:
                raise ScriptError(f"{where}: no block {name} (blocks/{name}.txt)")
            if name in stack:
                raise ScriptError(f"{where}: block {name} names itself")
            inner, inner_spans = expand_spans(blocks[name], blocks, f"blocks/{name}.txt",
                                              stack + (name,))
            first = len(lines)
            spans += [(n, s + first, e + first) for n, s, e in inner_spans]
            lines += inner
            spans.append((name, first, len(lines)))
        elif raw.startswith(LITERAL):
            lines.append(raw[len(LITERAL):])
        else:
            lines.append(raw)
    return lines, spans


def compact(lines, blocks, usable=None):
    """Raw lines that expand to `lines`, using the longest blocks first."""
    expanded = {name: expand_spans(raw, blocks, name)[0] for name, raw in blocks.items()
                if usable is None or name in usable}
    order = sorted(expanded, key=lambda n: (-len(expanded[n]), n))
    out = []
    at = 0
    while at < len(lines):
        for name in order:
            block = expanded[name]
            if block and lines[at:at + len(block)] == block:
                out.append(b"{{" + name.encode() + b"}}\n")
                at += len(block)
                break
        else:
            line = lines[at]
            out.append(LITERAL + line if line.startswith(b"{{") else line)
            at += 1
    return out


def block_proposals(old_lines, spans, new_lines):
    """What each block instance of the old transcript became in the new one.

    The old and new lines are aligned; an instance whose first and end
    positions both map onto the new lines gives the new lines between them.
    """
    ops = difflib.SequenceMatcher(None, old_lines, new_lines, autojunk=False).get_opcodes()

    def position(i, is_end):
        found = []
        for tag, i1, i2, j1, j2 in ops:
            if tag == "equal" and i1 <= i <= i2:
                found.append(j1 + i - i1)
            elif i == i1:
                found.append(j1)
            elif i == i2:
                found.append(j2)
        if not found:
            return None
        # Lines inserted right at an instance's edge lie outside it.
        return min(found) if is_end else max(found)

    proposals = {}
    for name, first, end in spans:
        start, stop = position(first, False), position(end, True)
        if start is not None and stop is not None and start < stop:
            proposals.setdefault(name, set()).add(tuple(new_lines[start:stop]))
        else:
            proposals.setdefault(name, set()).add(None)  # this instance is unclear
    return proposals


def updated_blocks(blocks, proposals):
    """Blocks rewritten where every instance in the suite changed the same way.

    Returns the blocks and the names of those rewritten. A block whose
    instances now differ among themselves stays; the transcripts then hold the
    differing instances written out.
    """
    current = {name: tuple(expand_spans(raw, blocks, name)[0]) for name, raw in blocks.items()}
    changed = {}
    for name, seen in sorted(proposals.items()):
        variants = seen - {None}
        if len(variants) == 1 and None not in seen:
            (lines,) = variants
            if lines != current[name]:
                changed[name] = list(lines)
        elif variants - {current[name]}:
            print(f"block {name}: its instances no longer agree; it stays as it is",
                  file=sys.stderr)
    result = dict(blocks)
    # Inner blocks first, so that an outer one can name their new form.
    for name in sorted(changed, key=lambda n: (block_depth(n, blocks), n)):
        children = {REFERENCE.fullmatch(raw).group(1).decode()
                    for raw in blocks[name] if REFERENCE.fullmatch(raw)}
        result[name] = compact(changed[name], result, usable=children)
    return result, sorted(changed)


def block_depth(name, blocks):
    inner = [REFERENCE.fullmatch(raw).group(1).decode()
             for raw in blocks[name] if REFERENCE.fullmatch(raw)]
    return 1 + max((block_depth(n, blocks) for n in inner), default=0)


# -------------------------------------------------------------- running

class Run:
    def __init__(self, status, transcript, stderr, files, strays):
        self.status = status
        self.transcript = transcript
        self.stderr = stderr
        self.files = files  # name -> bytes, or None for a file the run did not leave
        self.strays = strays  # what the run left that no one expects, as readable paths


def entries(folder):
    """Every path under `folder` (files, links and directories), relative to it."""
    found = set()
    for parent, dirs, names in os.walk(folder):
        for entry in dirs + names:
            found.add(Path(parent, entry).relative_to(folder).as_posix())
    return found


def stray_entries(root, work, before, expected):
    """What a run left outside its directory, and new files in it that no one expects.

    Only the topmost new path is named: a new directory stands for its contents.
    """
    outside = sorted(f"../{p.name}" for p in root.iterdir() if p.name not in ("run", "tmp"))
    new = entries(work) - before - set(expected)
    inside = sorted(p for p in new if not any(p.startswith(f"{q}/") for q in new))
    return outside + inside


def script_paths(directory, name):
    base = Path(directory) / name
    return {kind: Path(f"{base}.{kind}")
            for kind in ("script", "transcript", "status", "env", "files", "expect")}


def run_program(binary, directory, name, keys):
    """Runs the binary on `keys` in a fresh directory that is removed afterwards.

    Every TRAVERO_* variable of the caller is cleared, so that no drive,
    printer or picture directory of the user's own is written; NAME.env sets
    what the script needs, @DIR@ being the program's directory.
    """
    paths = script_paths(directory, name)
    root = Path(tempfile.mkdtemp(prefix="travero-e2e-"))
    try:
        work = root / "run"
        if paths["files"].is_dir():
            shutil.copytree(paths["files"], work, symlinks=True)
        else:
            work.mkdir()
        before = entries(work)
        (root / "tmp").mkdir()
        env = {k: v for k, v in os.environ.items() if not k.startswith("TRAVERO_")}
        env["TMPDIR"] = str(root / "tmp")
        if paths["env"].is_file():
            for line in paths["env"].read_text().splitlines():
                if line.strip() and not line.lstrip().startswith("#"):
                    variable, _, value = line.partition("=")
                    env[variable] = value.replace("@DIR@", str(work))
        try:
            done = subprocess.run([str(Path(binary).resolve())], cwd=work, env=env, input=keys,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
            status, out, err = done.returncode, done.stdout, done.stderr
        except subprocess.TimeoutExpired as expired:
            status, out, err = "timeout", expired.stdout or b"", b"no end after 60 seconds\n"
        files = {}
        if paths["expect"].is_dir():
            for expected in sorted(paths["expect"].iterdir()):
                left = work / expected.name
                files[expected.name] = left.read_bytes() if left.is_file() else None
        return Run(status, out, err, files, stray_entries(root, work, before, files))
    finally:
        shutil.rmtree(root, ignore_errors=True)


def script_keys(directory, name):
    paths = script_paths(directory, name)
    if paths["script"].is_file():
        return read_script(paths["script"])
    raise ScriptError(f"no script {paths['script']}")


def expected_status(paths):
    return int(paths["status"].read_text().strip()) if paths["status"].is_file() else 0


# -------------------------------------------------------------- checking

def visible(line):
    """A transcript line with its control characters shown (^G, ^L) and its end as $."""
    text = line.decode("utf-8", "replace")
    ended = text.endswith("\n")
    text = text.rstrip("\n")
    shown = "".join(f"^{chr(ord(c) + 64)}" if ord(c) < 32 else "^?" if ord(c) == 127 else c
                    for c in text)
    return shown + ("$" if ended else "")


def show_diff(expected, actual, what):
    diff = list(difflib.unified_diff([visible(x) for x in split_lines(expected)],
                                     [visible(x) for x in split_lines(actual)],
                                     f"expected {what}", f"actual {what}", lineterm="", n=2))
    for line in diff[:80]:
        print(line)
    if len(diff) > 80:
        print(f"... {len(diff) - 80} more lines of difference")


def check(binary, directory, name):
    """Runs one script; prints what differs and returns the exit status."""
    paths = script_paths(directory, name)
    blocks = load_blocks(directory)
    keys = script_keys(directory, name)
    if not paths["transcript"].is_file():
        raise ScriptError(f"no transcript {paths['transcript']}: write it with --update")
    expected = expand(paths["transcript"].read_bytes(), blocks, str(paths["transcript"]))
    run = run_program(binary, directory, name, keys)
    failed = False
    if run.status != expected_status(paths):
        print(f"exit status {run.status}, expected {expected_status(paths)}")
        sys.stdout.write(run.stderr.decode("utf-8", "replace"))
        failed = True
    if run.transcript != expected:
        print(f"transcript differs from {paths['transcript'].name} (expanded):")
        show_diff(expected, run.transcript, "transcript")
        failed = True
    for file_name, left in run.files.items():
        wanted = (paths["expect"] / file_name).read_bytes()
        if left is None:
            print(f"file {file_name} was not left by the run")
            failed = True
        elif left != wanted:
            print(f"file {file_name} differs:")
            show_diff(wanted, left, file_name)
            failed = True
    for stray in run.strays:
        print(f"the run left {stray}, which no file in {paths['expect'].name}/ names")
        failed = True
    if failed:
        print(f"(if the program is right: tests/e2e/run_script.sh --update BINARY DIR {name},"
              " then review git diff)")
    return 1 if failed else 0


# -------------------------------------------------------------- updating

def all_scripts(directory):
    names = {p.stem for p in Path(directory).glob("*.script")}
    return sorted(names)


def update(binary, directory, names):
    """Rewrites transcripts, expected files and statuses from what the binary does.

    With no names every script runs, and a block whose every instance in the
    suite changed the same way (a wording change) is rewritten once; with
    names only their transcripts are written, against the blocks as they are.
    """
    whole_suite = not names
    names = names or all_scripts(directory)
    blocks = load_blocks(directory)
    runs, proposals = {}, {}
    for name in names:
        paths = script_paths(directory, name)
        runs[name] = run_program(binary, directory, name, script_keys(directory, name))
        if whole_suite and paths["transcript"].is_file() and runs[name].status != "timeout":
            try:
                old, spans = expand_spans(split_lines(paths["transcript"].read_bytes()), blocks,
                                          str(paths["transcript"]))
            except ScriptError as error:
                print(f"{error}; its blocks are not followed", file=sys.stderr)
                continue
            new = split_lines(runs[name].transcript)
            for block, seen in block_proposals(old, spans, new).items():
                proposals.setdefault(block, set()).update(seen)
    if whole_suite:
        blocks, changed = updated_blocks(blocks, proposals)
        for block in changed:
            write_if_changed(Path(directory) / "blocks" / f"{block}.txt", b"".join(blocks[block]))
    failed = 0
    for name in names:
        paths, run = script_paths(directory, name), runs[name]
        if run.status == "timeout":
            print(f"{name}: the program did not end; nothing written", file=sys.stderr)
            failed = 1
            continue
        compact_form = b"".join(compact(split_lines(run.transcript), blocks))
        assert expand(compact_form, blocks) == run.transcript
        write_if_changed(paths["transcript"], compact_form)
        if run.status != expected_status(paths):
            if run.status == 0:
                paths["status"].unlink()
                print(f"removed {paths['status']} (status 0)")
            else:
                write_if_changed(paths["status"], f"{run.status}\n".encode())
        for file_name, left in run.files.items():
            target = paths["expect"] / file_name
            if left is None:
                target.unlink()
                print(f"removed {target}: the run no longer leaves it")
            else:
                write_if_changed(target, left)
        for stray in run.strays:
            print(f"{name}: the run left {stray}, which no file in {paths['expect'].name}/ names"
                  " (create it there, empty, to have it written and checked)", file=sys.stderr)
            failed = 1
    return failed


def write_if_changed(path, data):
    if not path.is_file() or path.read_bytes() != data:
        path.write_bytes(data)
        print(f"wrote {path}")


# ------------------------------------------------------------------ main

USAGE = """usage:
  run_script.sh BINARY DIR NAME              run DIR/NAME.script, compare with its transcript
  run_script.sh --update BINARY DIR [NAME..] rewrite transcripts (and blocks: all scripts)
  run_script.sh --keys FILE.script           print the bytes a script types
  run_script.sh --expand FILE.transcript     print the transcript with its blocks expanded"""


def main(argv):
    try:
        if len(argv) == 3 and not argv[0].startswith("--"):
            return check(*argv)
        if len(argv) >= 3 and argv[0] == "--update":
            return update(argv[1], argv[2], argv[3:])
        if len(argv) == 2 and argv[0] == "--keys":
            sys.stdout.buffer.write(read_script(argv[1]))
            return 0
        if len(argv) == 2 and argv[0] == "--expand":
            path = Path(argv[1])
            sys.stdout.buffer.write(expand(path.read_bytes(), load_blocks(path.parent), str(path)))
            return 0
    except ScriptError as error:
        print(error, file=sys.stderr)
        return 2
    print(USAGE, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
