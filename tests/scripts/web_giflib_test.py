"""cmake/web-giflib.cmake given QRB_GIFLIB_SOURCE: a folder holding an
unpacked giflib source is built as it is, with nothing fetched, and any
other folder is refused at configure time."""

import os
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
CMAKE = os.environ.get("QRB_CMAKE", "cmake")
ENCODER = ["egif_lib.c", "gif_err.c", "gif_hash.c", "gifalloc.c", "openbsd-reallocarray.c"]


class GiflibSourceTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.giflib = os.path.join(self.scratch.name, "giflib-5.2.1")
        os.makedirs(self.giflib)
        for number, name in enumerate(ENCODER):
            with open(os.path.join(self.giflib, name), "w") as f:
                f.write(f"int giflib_part_{number}(void) {{ return {number}; }}\n")
        self.tree = os.path.join(self.scratch.name, "tree")

    def tearDown(self):
        self.scratch.cleanup()

    def configure(self):
        return subprocess.run(
            [CMAKE, "-G", "Ninja", "-S", os.path.join(HERE, "giflib_project"), "-B", self.tree,
             "-DQRB_SOURCE_DIR=" + SOURCE, "-DQRB_GIFLIB_SOURCE=" + self.giflib],
            capture_output=True, text=True)

    def test_an_unpacked_source_is_built_without_fetching(self):
        configured = self.configure()
        self.assertEqual(configured.returncode, 0, configured.stderr)
        built = subprocess.run([CMAKE, "--build", self.tree], capture_output=True, text=True)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.tree, "libqrb_web_giflib.a")))
        self.assertFalse(os.path.exists(os.path.join(self.tree, "_deps")))

    def test_a_folder_without_the_encoder_is_refused(self):
        os.remove(os.path.join(self.giflib, "gifalloc.c"))
        configured = self.configure()
        self.assertNotEqual(configured.returncode, 0)
        self.assertIn("is not an unpacked giflib source: it has no gifalloc.c",
                      " ".join(configured.stderr.split()))
        self.assertFalse(os.path.exists(os.path.join(self.tree, "_deps")))


if __name__ == "__main__":
    unittest.main()
