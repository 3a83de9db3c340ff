#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Tests of the end-to-end harness itself: the keys, the blocks, checking
and updating, run against a small stand-in program so that each can fail."""

import contextlib
import io
import os
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import e2e  # noqa: E402

# Prints for each key: m the menu (its first item worded by MENU_WORD), n the
# menu as it always was, q a farewell, e the TRAVERO_* variables and the
# directory it runs in; anything else "typed X". Writes for w out.txt, for u
# ../x (outside its directory), for d made/deeper/f. Ends with FAKE_STATUS.
FAKE = textwrap.dedent("""\
    #!{python}
    import os, sys
    for key in sys.stdin.read():
        if key in "mn":
            print("Whachawannado?"); print()
            word = os.environ.get("MENU_WORD", "A") if key == "m" else "A"
            print(word + " = Assign"); print("B = Reassign")
        elif key == "q":
            print("bye")
        elif key == "w":
            open("out.txt", "w").write("written\\n")
        elif key == "u":
            open("../x", "w").write("outside\\n")
        elif key == "d":
            os.makedirs("made/deeper", exist_ok=True); open("made/deeper/f", "w").write("")
        elif key == "e":
            print(sorted(k for k in os.environ if k.startswith("TRAVERO_")))
            print(os.getcwd())
            print(os.environ.get("TRAVERO_HERE", ""))
        elif key != "\\n":
            print("typed " + key)
    sys.exit(int(os.environ.get("FAKE_STATUS", "0")))
""")


class KeysTest(unittest.TestCase):
    def test_what_each_form_types(self):
        cases = [
            ("abc", b"abc"),
            ("  abc  ", b"abc"),                      # blanks at the ends are layout
            ("a b", b"a b"),                          # inside they are typed
            ("a\nb\n", b"ab"),                        # line ends are layout
            ("# a comment\nx  # trailing\n", b"x"),
            ("12<Enter>", b"12\n"),
            ("<enter><ESC><Tab><Space><NUL>", b"\n\x1b\t \x00"),
            ("<Lt><Hash>>", b"<#>"),
            ("<x1b><X7F><x00>", b"\x1b\x7f\x00"),
            ("<F1><F10><F11><F12>", b"\x00;\x00D\x00\x85\x00\x86"),
            ("<Up><Down><Left><Right>", b"\x00H\x00P\x00K\x00M"),
            ("<Home><End><PgUp><PgDn><Ins><Del>", b"\x00G\x00O\x00I\x00Q\x00R\x00S"),
            ("<Space*5><Enter*2>", b"     \n\n"),
            ("¿", "¿".encode()),
            ("<Space>x<Space>", b" x "),
        ]
        for text, typed in cases:
            with self.subTest(text=text):
                self.assertEqual(e2e.compile_keys(text), typed)

    def test_mistakes_are_refused_with_the_line(self):
        for text, says in [("ok\na < b", ":2:"), ("<Foo>", "begins no key"),
                           ("<Enter*0>", "0 times"), ("a\tb", "control character"),
                           ("<F1", "begins no key"), ("\x07", "control character")]:
            with self.subTest(text=text):
                with self.assertRaises(e2e.ScriptError) as caught:
                    e2e.compile_keys(text)
                self.assertIn(says, str(caught.exception))


class BlocksTest(unittest.TestCase):
    BLOCKS = {"menu": [b"Whachawannado?\n", b"\n", b"{{items}}\n"],
              "items": [b"A = Assign\n", b"B = Reassign\n"]}

    def test_expand_and_compact_are_inverse(self):
        printed = (b"\fstart\nWhachawannado?\n\nA = Assign\nB = Reassign\n 100 bytes\n"
                   b"{{menu}}\nWhachawannado?\nsize 12\nA = Assign\nB = Reassign\nend")
        compact = b"".join(e2e.compact(e2e.split_lines(printed), self.BLOCKS))
        self.assertEqual(compact, b"\fstart\n{{menu}}\n 100 bytes\n{{!}}{{menu}}\n"
                                  b"Whachawannado?\nsize 12\n{{items}}\nend")
        self.assertEqual(e2e.expand(compact, self.BLOCKS), printed)

    def test_unknown_and_circular_blocks_are_refused(self):
        with self.assertRaisesRegex(e2e.ScriptError, "no block nothing"):
            e2e.expand(b"{{nothing}}\n", self.BLOCKS)
        with self.assertRaisesRegex(e2e.ScriptError, "names itself"):
            e2e.expand(b"{{a}}\n", {"a": [b"{{b}}\n"], "b": [b"{{a}}\n"]})


class Suite:
    """A directory of scripts beside a stand-in program."""

    def __init__(self, root):
        self.root = Path(root)
        self.dir = self.root / "e2e"
        (self.dir / "blocks").mkdir(parents=True)
        (self.dir / "blocks" / "menu.txt").write_bytes(b"Whachawannado?\n\n{{items}}\n")
        (self.dir / "blocks" / "items.txt").write_bytes(b"A = Assign\nB = Reassign\n")
        self.binary = self.root / "fake"
        self.binary.write_text(FAKE.format(python=sys.executable))
        self.binary.chmod(0o755)

    def script(self, name, keys, transcript=None):
        (self.dir / f"{name}.script").write_text(keys)
        if transcript is not None:
            (self.dir / f"{name}.transcript").write_bytes(transcript)

    def check(self, name):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = e2e.check(str(self.binary), str(self.dir), name)
        return status, out.getvalue()

    def update(self, *names):
        with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
            return e2e.update(str(self.binary), str(self.dir), list(names))

    def read(self, name):
        return (self.dir / name).read_bytes()


MENU = b"Whachawannado?\n\nA = Assign\nB = Reassign\n"


class CheckAndUpdateTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.suite = Suite(self.temp.name)
        os.environ.pop("MENU_WORD", None)
        os.environ.pop("FAKE_STATUS", None)

    def tearDown(self):
        self.temp.cleanup()

    def test_a_transcript_passes_only_when_every_byte_agrees(self):
        self.suite.script("one", "m\nx  # a key\nq", b"{{menu}}\ntyped x\nbye\n")
        self.assertEqual(self.suite.check("one")[0], 0)
        self.suite.script("one", "mxq", b"{{menu}}\ntyped x\nbye \n")
        status, said = self.suite.check("one")
        self.assertEqual(status, 1)
        self.assertIn("-bye $", said)
        self.assertIn("+bye$", said)

    def test_the_exit_status_and_expected_files_are_checked(self):
        self.suite.script("files", "wq", b"bye\n")
        (self.suite.dir / "files.expect").mkdir()
        (self.suite.dir / "files.expect" / "out.txt").write_bytes(b"written\n")
        self.assertEqual(self.suite.check("files")[0], 0)
        (self.suite.dir / "files.expect" / "out.txt").write_bytes(b"other\n")
        self.assertIn("file out.txt differs", self.suite.check("files")[1])
        self.suite.script("files", "q")
        self.assertIn("out.txt was not left", self.suite.check("files")[1])
        (self.suite.dir / "files.expect" / "out.txt").unlink()
        os.environ["FAKE_STATUS"] = "3"
        status, said = self.suite.check("files")
        self.assertEqual(status, 1)
        self.assertIn("exit status 3, expected 0", said)

    def test_a_file_left_outside_the_run_or_unexpected_in_it_fails(self):
        self.suite.script("outside", "uq", b"bye\n")
        status, said = self.suite.check("outside")
        self.assertEqual(status, 1)
        self.assertIn("the run left ../x,", said)
        self.assertNotIn("left run", said)
        self.suite.script("inside", "wdq", b"bye\n")
        status, said = self.suite.check("inside")
        self.assertEqual(status, 1)
        self.assertIn("the run left out.txt,", said)
        self.assertIn("the run left made,", said)
        self.assertNotIn("made/deeper", said)
        # Named in .expect, or there from the start, a file is no stray.
        (self.suite.dir / "inside.expect").mkdir()
        (self.suite.dir / "inside.expect" / "out.txt").write_bytes(b"written\n")
        (self.suite.dir / "inside.files" / "made" / "deeper").mkdir(parents=True)
        (self.suite.dir / "inside.files" / "made" / "deeper" / "f").write_bytes(b"")
        self.assertEqual(self.suite.check("inside"), (0, ""))
        self.assertEqual(self.suite.update("outside"), 1)

    def test_the_program_sees_no_travero_variable_but_its_own(self):
        os.environ["TRAVERO_DRIVE_A"] = str(self.suite.root)
        try:
            (self.suite.dir / "env.env").write_text("# comment\nTRAVERO_HERE=@DIR@/x\n")
            self.suite.script("env", "e")
            self.suite.update("env")
            printed = self.suite.read("env.transcript").decode().splitlines()
        finally:
            del os.environ["TRAVERO_DRIVE_A"]
        self.assertEqual(printed[0], "['TRAVERO_HERE']")
        run_dir = Path(printed[1])
        self.assertEqual(printed[2], f"{run_dir}/x")
        # The program runs in a temporary directory of the harness, not in the suite's.
        self.assertFalse(run_dir.resolve().is_relative_to(self.suite.root.resolve()))
        self.assertTrue(run_dir.parent.name.startswith("travero-e2e-"))
        self.assertFalse(run_dir.exists(), "the program's directory is removed")
        self.assertEqual(sorted(p.name for p in self.suite.root.iterdir()), ["e2e", "fake"])

    def test_update_writes_the_compact_form_status_and_files(self):
        self.suite.script("new", "mwmq")
        (self.suite.dir / "new.expect").mkdir()
        (self.suite.dir / "new.expect" / "out.txt").write_bytes(b"")
        os.environ["FAKE_STATUS"] = "1"
        self.assertEqual(self.suite.update(), 0)
        self.assertEqual(self.suite.read("new.transcript"), b"{{menu}}\n{{menu}}\nbye\n")
        self.assertEqual(self.suite.read("new.status"), b"1\n")
        self.assertEqual(self.suite.read("new.expect/out.txt"), b"written\n")
        self.assertEqual(self.suite.check("new")[0], 0)
        os.environ["FAKE_STATUS"] = "0"
        self.suite.update("new")
        self.assertFalse((self.suite.dir / "new.status").exists())

    def test_a_wording_change_in_a_block_is_one_edit_of_the_block(self):
        self.suite.script("a", "mxmq")
        self.suite.script("b", "xmq")
        self.suite.update()
        before = {n: self.suite.read(n) for n in ("a.transcript", "b.transcript")}
        os.environ["MENU_WORD"] = "A"  # unchanged: nothing moves
        self.suite.update()
        self.assertEqual(before["a.transcript"], self.suite.read("a.transcript"))
        os.environ["MENU_WORD"] = "AA"
        self.suite.update()
        self.assertEqual(self.suite.read("blocks/items.txt"), b"AA = Assign\nB = Reassign\n")
        self.assertEqual(self.suite.read("blocks/menu.txt"), b"Whachawannado?\n\n{{items}}\n")
        for name, data in before.items():
            self.assertEqual(self.suite.read(name), data)
        self.assertEqual(self.suite.check("a")[0], 0)
        self.assertEqual(self.suite.check("b")[0], 0)

    def test_a_block_whose_instances_part_ways_stays(self):
        self.suite.script("a", "mq", MENU + b"bye\n")
        self.suite.script("b", "nq", MENU + b"bye\n")
        self.suite.update()
        os.environ["MENU_WORD"] = "AA"  # a's menu changes, b's does not
        self.suite.update()
        self.assertEqual(self.suite.read("blocks/items.txt"), b"A = Assign\nB = Reassign\n")
        self.assertEqual(self.suite.read("a.transcript"),
                         b"Whachawannado?\n\nAA = Assign\nB = Reassign\nbye\n")
        self.assertEqual(self.suite.read("b.transcript"), b"{{menu}}\nbye\n")

    def test_an_update_of_some_scripts_leaves_the_blocks(self):
        self.suite.script("a", "mq", MENU + b"bye\n")
        self.suite.script("b", "xmq", b"typed x\n" + MENU + b"bye\n")
        os.environ["MENU_WORD"] = "AA"
        self.suite.update("b")
        self.assertEqual(self.suite.read("blocks/items.txt"), b"A = Assign\nB = Reassign\n")
        self.assertEqual(self.suite.read("b.transcript"),
                         b"typed x\nWhachawannado?\n\nAA = Assign\nB = Reassign\nbye\n")
        self.assertEqual(self.suite.check("a")[0], 1)
        self.assertEqual(self.suite.check("b")[0], 0)


if __name__ == "__main__":
    unittest.main()
