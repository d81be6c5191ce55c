"""The private apt sources that scripts/lib/debian_source.py derives from a
machine's binary lines, in both of apt's formats."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "lib"))
import debian_source  # noqa: E402

ONE_LINE = """\
# the archive
deb http://archive.example/debian bookworm main contrib
deb [signed-by=/usr/share/keyrings/example.gpg arch=amd64] http://security.example/debian bookworm-security main # fixes
deb-src http://archive.example/debian bookworm main contrib
   # indented comment
"""

DEB822 = """\
# comment before
Types: deb
# http://mirror.example/old
URIs: http://archive.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb deb-src
URIs: http://security.example/debian
Suites: bookworm-security
Components: main

Types: deb
Enabled: no
URIs: http://off.example/debian
Suites: bookworm
Components: main

Types: deb-src
URIs: http://security.example/debian
Suites: bookworm-security
Components: main
"""


class OneLineTest(unittest.TestCase):
    def test_binary_lines_become_source_lines_with_their_options(self):
        self.assertEqual(debian_source.one_line_sources(ONE_LINE), [
            "deb-src http://archive.example/debian bookworm main contrib",
            "deb-src [signed-by=/usr/share/keyrings/example.gpg arch=amd64] "
            "http://security.example/debian bookworm-security main",
            "deb-src http://archive.example/debian bookworm main contrib",
        ])

    def test_nothing_but_comments_gives_nothing(self):
        self.assertEqual(debian_source.one_line_sources("# deb http://a.example/ x main\n\n"), [])


class Deb822Test(unittest.TestCase):
    def test_stanzas_become_source_stanzas_keeping_every_field(self):
        stanzas = debian_source.deb822_sources(DEB822)
        self.assertEqual(stanzas[0], "\n".join([
            "Types: deb-src",
            "URIs: http://archive.example/debian",
            "Suites: bookworm bookworm-updates",
            "Components: main",
            "Signed-By:",
            " -----BEGIN PGP PUBLIC KEY BLOCK-----",
            " .",
            " mQINBGPL",
            " -----END PGP PUBLIC KEY BLOCK-----",
        ]))
        self.assertEqual(stanzas[1], "Types: deb-src\nURIs: http://security.example/debian\n"
                                     "Suites: bookworm-security\nComponents: main")

    def test_a_disabled_stanza_is_left_out(self):
        self.assertFalse(any("off.example" in s for s in debian_source.deb822_sources(DEB822)))


class PrivateSourcesTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = self.scratch.name
        self.parts = os.path.join(self.root, "etc", "sources.list.d")
        os.makedirs(self.parts)
        self.work = os.path.join(self.root, "work")

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, path, text):
        with open(path, "w") as f:
            f.write(text)

    def read(self, *path):
        with open(os.path.join(self.work, *path)) as f:
            return f.read()

    def test_both_formats_each_entry_once_and_apt_pointed_at_the_work_folder(self):
        listing = os.path.join(self.root, "etc", "sources.list")
        self.write(listing, ONE_LINE)
        self.write(os.path.join(self.parts, "debian.sources"), DEB822)
        self.write(os.path.join(self.parts, "extra.list"), "deb http://extra.example/ x main\n")
        self.write(os.path.join(self.parts, "off.list.disabled"), "deb http://no.example/ x main\n")
        options = debian_source.write_private_sources(listing, self.parts, self.work)

        lines = self.read("sources.list").splitlines()
        self.assertEqual(len(lines), 3)
        self.assertIn("deb-src http://extra.example/ x main", lines)
        self.assertNotIn("no.example", self.read("sources.list"))
        derived = self.read("sources.list.d", "derived.sources")
        self.assertEqual(derived.count("Types: deb-src"), 2)
        self.assertNotIn("Types: deb\n", derived)
        self.assertEqual(options, [
            "-o", "Dir::Etc::sourcelist=" + os.path.join(self.work, "sources.list"),
            "-o", "Dir::Etc::sourceparts=" + os.path.join(self.work, "sources.list.d"),
            "-o", "Dir::State::Lists=" + os.path.join(self.work, "lists"),
            "-o", "Dir::Cache=" + os.path.join(self.work, "cache"),
        ])
        self.assertTrue(os.path.isdir(os.path.join(self.work, "lists", "partial")))

    def test_a_missing_sources_list_is_no_fault(self):
        self.write(os.path.join(self.parts, "debian.sources"), DEB822)
        debian_source.write_private_sources(os.path.join(self.root, "none"), self.parts, self.work)
        self.assertEqual(self.read("sources.list"), "")

    def test_no_archive_at_all_is_refused(self):
        with self.assertRaises(SystemExit) as refused:
            debian_source.write_private_sources(os.path.join(self.root, "none"), self.parts,
                                                self.work)
        self.assertIn("names no archive", str(refused.exception))


if __name__ == "__main__":
    unittest.main()
