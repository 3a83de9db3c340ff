#!/usr/bin/python3
"""Turns an old raw NAME.keys file (every byte a key) into a NAME.script.

  convert_keys.py [--annotate BINARY] [--write] DIR/NAME.keys...

Without --annotate every line of the old file becomes one line ending in
<Enter>, its odd bytes named (<Esc>, <F1>, <Space> at either end, <Hash>).
With --annotate the binary is run on ever longer beginnings of the keys (in a
fresh directory, with NAME.files and NAME.env as the harness gives them) to
split them into answers, one a line, each with a comment quoting the prompt
it answers: a draft, whose comments a person should then word ("menu: close
a loop", "more than 100 stations? no").

The bytes of the new script are checked to be exactly the old ones. The
script is printed, or with --write stored as DIR/NAME.script and the old
DIR/NAME.keys removed; then run `run_script.sh --update BINARY DIR NAME` to
write the transcript in its compact form.
"""

import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import e2e  # noqa: E402  (beside this file)

MENU_PROMPT = "A B C D E H I K L M * O P Q R S T W X"


def mechanical(keys):
    lines = keys.split(b"\n")
    out = [e2e.escape_keys(line) + "<Enter>" for line in lines[:-1]]
    if lines[-1]:
        out.append(e2e.escape_keys(lines[-1]))
    return "".join(line + "\n" for line in out)


def prompt_of(transcript):
    """The last row with text: the question awaiting the next key."""
    rows = [line.decode("utf-8", "replace").replace("\a", "").replace("\f", "").strip()
            for line in transcript.split(b"\n")]
    rows = [row for row in rows if row]
    if not rows:
        return "(nothing shown yet)"
    if rows[-1].startswith(MENU_PROMPT):
        return "menu"
    if len(rows[-1]) < 3 and len(rows) > 1:  # a default letter alone on its row
        return f"{rows[-2]} | {rows[-1]}"
    return rows[-1]


def echoed(before, after, key):
    """Whether `after` is `before` with the key typed onto its last row."""
    old, new = before.rstrip(b"\n").split(b"\n"), after.rstrip(b"\n").split(b"\n")
    return (len(old) == len(new) and old[:-1] == new[:-1] and new[-1].startswith(old[-1])
            and new[-1].endswith(key) and len(new[-1]) - len(old[-1]) <= 2)


def annotated(binary, directory, name, keys):
    seen = {}

    def shown(length):
        if length not in seen:
            seen[length] = e2e.run_program(binary, directory, name, keys[:length]).transcript
        return seen[length]

    answers = []
    at = 0
    while at < len(keys):
        before, after = shown(at), shown(at + 1)
        if keys[at] == 0:
            end = at + 2  # a key without a character, or a NUL and the byte after it
        elif after == before or echoed(before, after, keys[at:at + 1]):
            # Echoed where the cursor stands, or a blank that shows nothing: a
            # typed line, which runs to its line end.
            line_end = keys.find(b"\n", at)
            end = len(keys) if line_end < 0 else line_end + 1
        else:
            end = at + 1  # one key
        answers.append((e2e.escape_keys(keys[at:end]), prompt_of(before)))
        at = end
    width = min(max((len(k) for k, _ in answers), default=0), 22)
    return "".join(f"{k.ljust(width)}  # {p}\n" for k, p in answers)


def main(argv):
    binary, write = None, False
    while argv and argv[0].startswith("--"):
        if argv[0] == "--annotate" and len(argv) > 1:
            binary, argv = argv[1], argv[2:]
        elif argv[0] == "--write":
            write, argv = True, argv[1:]
        else:
            break
    if not argv or any(not a.endswith(".keys") for a in argv):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for old in map(Path, argv):
        keys = old.read_bytes()
        name = old.name[:-len(".keys")]
        text = annotated(binary, old.parent, name, keys) if binary else mechanical(keys)
        if e2e.compile_keys(text, str(old)) != keys:
            print(f"{old}: the converted script would type other bytes; nothing written",
                  file=sys.stderr)
            return 1
        if write:
            target = old.with_name(name + ".script")
            target.write_text(text)
            old.unlink()
            print(f"wrote {target}, removed {old}")
        else:
            sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
