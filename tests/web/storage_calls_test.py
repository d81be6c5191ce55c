"""The file calls each program's module makes, against the ones the page
carries. The page keeps its files (the stored Resource.qrb, the recovery
folder) by standing in for a few of the module's file calls
(platform/web/page_bridge.js): fsync stores a kept file, rename and
unlink of one are stored first, and the open of the folder's lock takes
the page's lock until its close. Every other call changes only the run's
own copy, which the next fsync stores whole. So a writer in platform/files/
or resource/ that reaches the disk by another call (fdatasync, renameat,
linkat, ...) would change what the run sees and not what the browser keeps:
this fails on any file call of the built modules that the table below does
not name. Needs only the web build:

    /usr/bin/python3 tests/web/run_parallel.py
"""
import os
import re
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.environ.get('QRB_WEB_SITE', os.path.join(ROOT, 'build-web', 'site'))
BRIDGE = os.path.join(ROOT, 'platform', 'web', 'page_bridge.js')

# The calls the page stands in for, and what it does there.
CARRIED = {
    'fd_sync': 'stores a kept file, or fails as a full disk does',
    '__syscall_open': 'the lock file of a kept folder takes the page lock',
    'fd_close': 'the close of that lock file lets the page lock go',
    '__syscall_rename': 'a kept file renamed is stored first',
    '__syscall_unlink': 'a kept file removed is stored first',
}
# The calls that read, or change only the run's own copy of a file (its
# bytes, stored whole by the next fsync), or touch no kept file.
RUN_ONLY = {
    'fd_read', 'fd_pread', 'fd_write', 'fd_pwrite', 'fd_seek', '__syscall_ftruncate64',
    '__syscall_fstat64', '__syscall_stat64', '__syscall_lstat64', '__syscall_fstatat64',
    '__syscall_faccessat', '__syscall_fcntl64', '__syscall_getdents64', '__syscall_getcwd',
    '__syscall_readlink', '__syscall_ioctl', '__syscall_pipe', '__syscall_poll',
    # A folder the page keeps is made by the page before the run starts.
    '__syscall_mkdir',
}
MODULES = ['EditQRB.js', 'Kaboomer.js']


def file_calls(module):
    """The file calls a module's JavaScript side defines: emscripten puts in
    only those the module uses."""
    with open(os.path.join(SITE, module), encoding='utf-8') as file:
        text = file.read()
    return set(re.findall(r'function _(__syscall_\w+|fd_\w+)\(', text))


class StorageCallsTest(unittest.TestCase):
    def test_every_file_call_of_a_module_is_carried_by_the_page_or_changes_only_the_run(self):
        for module in MODULES:
            with self.subTest(module):
                calls = file_calls(module)
                self.assertIn('fd_sync', calls, 'no fsync: the table no longer fits the build')
                unknown = sorted(calls - set(CARRIED) - RUN_ONLY)
                self.assertEqual(unknown, [], f'{module} makes file calls the page does not carry: '
                                 'carry them in platform/web/page_bridge.js, or name them '
                                 'in RUN_ONLY when they change no kept file')

    def test_the_page_stands_in_for_each_call_it_carries(self):
        with open(BRIDGE, encoding='utf-8') as file:
            bridge = file.read()
        for call in CARRIED:
            with self.subTest(call):
                self.assertRegex(bridge, rf'\n  {re.escape(call)}: function\(')


if __name__ == '__main__':
    unittest.main(verbosity=2)
