"""The layering check on small trees: what it lets through and what it names."""

import contextlib
import io
import os
import shutil
import tempfile
import unittest

import check_includes


class CheckIncludes(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        return root

    def test_edges_of_the_table(self):
        cases = [
            # (file, include, problem's start or None)
            ("editor/a.cpp", '"toolkit/b.h"', None),
            ("toolkit/a.cpp", '"graphics/b.h"', None),
            ("graphics/a.cpp", '"platform/pc/b.h"', None),
            ("resource/a.cpp", '"platform/files/b.h"', None),
            ("tools/qrb/files/a.cpp", '"resource/b.h"', None),
            ("tools/qrb/files/a.cpp", '"tools/qrb/tool_failure.h"', None),
            ("tools/qrb/qrb_tool.cpp", '"tools/qrb/commands/b.h"', None),
            ("tools/qrb/sample/a.cpp", '"tools/qrb/drawing/b.h"', None),
            ("web/a.cpp", '"tools/qrb/colours/b.h"', None),
            ("web/a.cpp", '"viewer/command_line.h"', None),
            ("tests/editor/a.cpp", '"platform/window/b.h"', None),
            ("platform/recording/a.cpp", '"platform/script/b.h"', None),
            ("platform/machine/machine.cpp", '"platform/pc/b.h"', None),
            ("platform/window/a.cpp", '"platform/machine/backend.h"', None),
            ("platform/pc/a.cpp", '"platform/core/machine_clock.h"', None),
            ("graphics/a.cpp", '"toolkit/b.h"', "graphics -> toolkit"),
            ("resource/a.cpp", '"graphics/b.h"', "resource -> graphics"),
            ("editor/a.cpp", '"resource/recovery/b.h"', None),
            ("resource/recovery/a.cpp", '"resource/b.h"', None),
            ("resource/a.cpp", '"resource/recovery/b.h"', "resource -> resource/recovery"),
            ("tools/qrb/colours/a.cpp", '"resource/recovery/b.h"',
             "tools/qrb/colours -> resource/recovery"),
            ("toolkit/a.cpp", '"editor/b.h"', "toolkit -> editor"),
            ("viewer/a.cpp", '"editor/b.h"', "viewer -> editor"),
            ("platform/pc/a.cpp", '"graphics/b.h"', "platform/pc -> graphics"),
            ("platform/pc/a.cpp", '"platform/files/b.h"', "platform/pc -> platform/files"),
            ("platform/files/a.cpp", '"platform/recording/b.h"',
             "platform/files -> platform/recording"),
            ("platform/machine/machine.cpp", '"platform/window/b.h"',
             "platform/machine -> platform/window"),
            ("platform/core/a.cpp", '"platform/pc/b.h"', "platform/core -> platform/pc"),
            ("platform/a.cpp", '"platform/core/b.h"', "platform -> platform/core"),
            ("platform/headless/a.cpp", '"platform/machine/backend.h"', None),
            ("platform/headless/a.cpp", '"platform/pc/b.h"', "platform/headless -> platform/pc"),
            ("editor/a.cpp", '"platform/headless/b.h"', "editor -> platform/headless"),
            ("platform/pc/a.cpp", '"platform/machine/machine.h"', "platform/pc -> platform/machine"),
            ("editor/a.cpp", '"platform/window/b.h"', "editor -> platform/window"),
            ("tools/qrb/files/a.cpp", '"tools/qrb/commands/b.h"',
             "tools/qrb/files -> tools/qrb/commands"),
            ("tools/qrb/colours/a.cpp", '"tools/qrb/qrb_tool.h"',
             "tools/qrb/colours -> tools/qrb (tool)"),
            ("tools/qrb/tool_failure.h", '"tools/qrb/files/b.h"', "tools/qrb -> tools/qrb/files"),
            ("tools/qrb/png/a.cpp", '"tools/qrb/import_export/b.h"',
             "tools/qrb/png -> tools/qrb/import_export"),
            ("web/a.cpp", '"tools/qrb/files/b.h"', "web -> tools/qrb/files"),
            ("web/a.cpp", '"editor/b.h"', "web -> editor"),
            ("editor/a.cpp", '"tools/qrb/colours/b.h"', "editor -> tools/qrb/colours"),
            ("editor/a.cpp", "<SDL.h>", "editor -> SDL"),
            ("platform/pc/a.cpp", "<X11/Xlib.h>", "platform/pc -> X11"),
            ("platform/window/a.cpp", "<emscripten.h>", "platform/window -> emscripten"),
            ("graphics/a.cpp", "<gif_lib.h>", "graphics -> giflib"),
            ("resource/a.cpp", "<png.h>", "resource -> libpng"),
            ("tools/qrb/drawing/a.cpp", "<png.h>", "tools/qrb/drawing -> libpng"),
            ("tools/qrb/png/a.cpp", "<png.h>", None),
            ("platform/window/a.cpp", "<SDL_syswm.h>", None),
            ("platform/web/a.cpp", "<emscripten.h>", None),
            ("tests/support/a.h", "<gif_lib.h>", None),
        ]
        for source, include, problem in cases:
            with self.subTest(source=source, include=include):
                root = self.tree({source: f"// x\n#include {include}\n"})
                found = check_includes.check(root)
                if problem is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertTrue(found[0].startswith(f"{source}:2: {problem}:"), found[0])

    def test_an_include_beside_the_file_is_its_own_folder(self):
        root = self.tree({"graphics/a.cpp": '#include "b.h"\n', "graphics/b.h": ""})
        self.assertEqual(check_includes.check(root), [])

    def test_build_trees_are_not_read(self):
        root = self.tree({"build-web/graphics/a.cpp": '#include "editor/b.h"\n'})
        self.assertEqual(check_includes.check(root), [])

    def test_the_exit_code_says_whether_all_hold(self):
        good = self.tree({"graphics/a.cpp": '#include "platform/pc/b.h"\n'})
        bad = self.tree({"graphics/a.cpp": '#include "editor/b.h"\n'})
        with contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(check_includes.main(["x", good]), 0)
            self.assertEqual(check_includes.main(["x", bad]), 1)


if __name__ == "__main__":
    unittest.main()
