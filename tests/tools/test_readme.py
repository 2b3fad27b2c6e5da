"""The README's commands work when they are pasted into a shell as they stand, and what they install is named once."""

import collections
import re
import shlex
import subprocess
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def pasted_lines():
    """Each line of the README's code blocks, as a reader would paste it."""
    text = (ROOT / "README.md").read_text(encoding="utf-8")
    return [line[4:] for line in text.splitlines() if line.startswith("    ") and line.strip()]


class Readme(unittest.TestCase):
    def test_every_line_is_a_command_and_nothing_after_it(self):
        lines = pasted_lines()
        self.assertTrue(lines)
        for line in lines:
            with self.subTest(line=line):
                # A gap of spaces sets off words for the eye, which the shell would take as more arguments.
                self.assertNotRegex(line, r"\S {2,}\S", "words beside the command are pasted with it")
                checked = subprocess.run(["bash", "-n", "-c", line], capture_output=True, text=True)
                self.assertEqual(checked.returncode, 0, checked.stderr)

    def test_no_word_stands_for_something_the_reader_must_fill_in(self):
        for line in pasted_lines():
            with self.subTest(line=line):
                words = shlex.shlex(line, posix=True, punctuation_chars=True)
                words.whitespace_split = True
                for word in words:
                    if "=" in word or word.startswith("-"):
                        continue
                    self.assertNotRegex(word, r"^[A-Z][A-Z_]{2,}$", "a placeholder in capitals")
                    self.assertNotIn(word, ("<", ">"), "a placeholder in angle brackets, which the shell redirects")


class Packages(unittest.TestCase):
    def test_each_package_is_named_once(self):
        lines = (ROOT / "tools" / "packages.txt").read_text(encoding="utf-8").splitlines()
        named = collections.Counter(line.strip() for line in lines if re.match(r"[a-z0-9]", line))
        self.assertEqual([name for name, times in named.items() if times > 1], [])


if __name__ == "__main__":
    unittest.main()
