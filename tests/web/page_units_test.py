"""The page's scripts tested as units, without a browser: the *.test.mjs
files beside this one, run by Node's own test runner on the site's modules
(build-web/site/, or QRB_WEB_SITE) with a clock and a store of the test's
own. Runs with the page's tests:

    /usr/bin/python3 tests/web/run_parallel.py

or alone: node --import ./tests/web/es_modules.mjs --test tests/web/"""
import glob
import os
import shutil
import subprocess
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
NODE = shutil.which('node') or shutil.which('nodejs')


class PageUnitsTest(unittest.TestCase):
    def test_every_unit_test_of_the_page_passes(self):
        files = sorted(glob.glob(os.path.join(HERE, '*.test.mjs')))
        self.assertTrue(files, 'no *.test.mjs beside this file')
        done = subprocess.run([NODE, '--import', os.path.join(HERE, 'es_modules.mjs'), '--test',
                               *files], capture_output=True, text=True, timeout=300)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertRegex(done.stdout, r'\n# pass [1-9]')


if __name__ == '__main__':
    unittest.main(verbosity=2)
