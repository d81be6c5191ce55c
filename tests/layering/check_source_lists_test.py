"""The source-list check on small trees: what it lets through and what it names."""

import os
import shutil
import tempfile
import unittest

import check_source_lists


class CheckSourceLists(unittest.TestCase):
    def problems(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        return check_source_lists.check(root)

    def test_cases(self):
        cases = [
            # (CMakeLists.txt files, sources, problems)
            ({"a/CMakeLists.txt": "add_library(a\n  b.cpp\n  c/d.cpp)"},
             ["a/b.cpp", "a/c/d.cpp"], []),
            ({"CMakeLists.txt": "add_executable(t a/b.cpp)"}, ["a/b.cpp"], []),
            ({"a/CMakeLists.txt": "my_target(b_fuzzer 64)"}, ["a/b_fuzzer.cpp"], []),
            ({"a/CMakeLists.txt": "add_library(a b.cpp)"}, ["a/b.cpp", "a/bb.cpp"],
             ["a/bb.cpp: named by no CMakeLists.txt"]),
            ({"a/CMakeLists.txt": "add_library(a x/b.cpp)"}, ["a/b.cpp"],
             ["a/b.cpp: named by no CMakeLists.txt"]),
            ({"a/CMakeLists.txt": "# b.cpp is for b\nadd_library(a c.cpp)"}, ["a/b.cpp", "a/c.cpp"],
             ["a/b.cpp: named by no CMakeLists.txt"]),
            ({"a/CMakeLists.txt": "add_library(a b.cpp.in)"}, ["a/b.cpp"],
             ["a/b.cpp: named by no CMakeLists.txt"]),
            ({"a/CMakeLists.txt": "file(GLOB s *.cpp)\nadd_library(a ${s} b.cpp)"}, ["a/b.cpp"],
             ["a/CMakeLists.txt: gathers sources with file(GLOB); list them by name"]),
            ({}, ["build/x.cpp", "a/build-web/y.c"], []),
        ]
        for lists, sources, problems in cases:
            with self.subTest(lists=lists, sources=sources):
                files = dict(lists)
                files.update({source: "" for source in sources})
                self.assertEqual(self.problems(files), problems)


if __name__ == "__main__":
    unittest.main()
