"""What every page test file shares: one server of the built site, one
headless Chromium, a scratch folder and the sample file for the file's
tests (setUpModule and tearDownModule), the native programs run as the page
runs them, and PageTest, the test case that drives the page.

QRB_WEB_SITE and QRB_NATIVE_BIN name other trees than build-web/site/ and
build/bin/."""
import base64
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, PageServer  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.environ.get('QRB_WEB_SITE', os.path.join(ROOT, 'build-web', 'site'))
NATIVE = os.environ.get('QRB_NATIVE_BIN', os.path.join(ROOT, 'build', 'bin'))

RECORD_SIZE = 5537
FRAME_WIDTH = 320
FRAME_HEIGHT = 200
DUMP_SIZE = 64000 + 768

server = None
browser = None
scratch = None
sample = None


def setUpModule():
    global server, browser, scratch, sample
    scratch = tempfile.TemporaryDirectory(prefix='qrb-web-test-')
    subprocess.run([os.path.join(NATIVE, 'qrb'), 'sample', os.path.join(scratch.name, 'sample')],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(scratch.name, 'sample', 'Resource.qrb'), 'rb') as file:
        sample = file.read()
    server = PageServer(SITE)
    browser = Browser()


def tearDownModule():
    try:
        if browser:
            browser.quit()
    finally:
        if server:
            server.stop()
        if scratch:
            scratch.cleanup()


def wait_until(condition, timeout=20, what='the condition'):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f'timed out waiting for {what}')
        time.sleep(0.05)


def level_to_eight_bits(level):
    return ((level & 0x3F) * 255 + 31) // 63


def dump_as_rgb(dump):
    """What a person sees of a dump without a cursor: 64,000 RGB triples."""
    table = dump[64000:]
    shades = [bytes(level_to_eight_bits(v) for v in table[i * 3:i * 3 + 3]) for i in range(256)]
    return b''.join(shades[index] for index in dump[:64000])


def png_pixels(path):
    """The RGB bytes of a PNG, by ImageMagick, whatever wrote it."""
    return subprocess.run(['convert', path, 'rgb:-'], check=True, stdout=subprocess.PIPE).stdout


def gif_frames(path):
    """Each frame of an animated GIF as shown, with its delay, by ImageMagick:
    [(hundredths, digest of the RGB bytes of the whole screen)]."""
    delays = subprocess.run(['identify', '-format', '%T\n', path], check=True,
                            stdout=subprocess.PIPE, text=True).stdout.split()
    pixels = subprocess.run(['convert', path, '-coalesce', 'rgb:-'], check=True,
                            stdout=subprocess.PIPE).stdout
    size = FRAME_WIDTH * FRAME_HEIGHT * 3
    return [(int(delay), hashlib.sha256(pixels[i * size:(i + 1) * size]).hexdigest()[:16])
            for i, delay in enumerate(delays)]


def run_native(name, args, script, file, keep=None, environment=None):
    """A headless run of a native program in a directory of its own, as the
    page runs its headless programs: 'pictures' holds the file. keep copies
    files the script wrote: {name in the run's directory: where to};
    environment holds more settings."""
    with tempfile.TemporaryDirectory(dir=scratch.name) as work:
        os.mkdir(os.path.join(work, 'pictures'))
        path = os.path.join(work, 'pictures', 'Resource.qrb')
        with open(path, 'wb') as out:
            out.write(file)
        with open(os.path.join(work, 'script.txt'), 'w') as out:
            out.write(script)
        env = dict(os.environ, QRB_DISPLAY='headless', QRB_INPUT='script.txt', QRB_DUMP='final.dump',
                   QRB_RECOVERY='off', **(environment or {}))
        done = subprocess.run([os.path.join(NATIVE, name), 'pictures', *args], cwd=work, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        for written, target in (keep or {}).items():
            shutil.copyfile(os.path.join(work, written), target)
        with open(os.path.join(work, 'final.dump'), 'rb') as dump, open(path, 'rb') as saved:
            return done.returncode, dump.read(), saved.read()


class PageTest(unittest.TestCase):
    @property
    def driver(self):
        return browser.driver

    def setUp(self):
        # The console errors a test looks at are its own, not those of the
        # test before on the same browser.
        self.driver.get_log('browser')

    def open_page(self):
        """The page freshly loaded, its editor showing its first frame."""
        self.driver.get(server.url)
        self.wait_for_frame()

    def wait_for_frame(self, program='EditQRB'):
        wait_until(lambda: self.driver.execute_script(
            'return window.qrbPage && qrbPage.running === arguments[0] && '
            'qrbPage.screen.firstFrame !== null', program), what=f'{program} to show a frame')

    def console_errors(self):
        return [entry for entry in self.driver.get_log('browser') if entry['level'] == 'SEVERE']

    def canvas_rgb(self):
        """The 320 x 200 pixels the canvas holds, as RGB triples."""
        encoded = self.driver.execute_script("""
            const data = document.getElementById('screen').getContext('2d')
                .getImageData(0, 0, 320, 200).data;
            let text = '';
            for (let i = 0; i < data.length; i += 4) {
              text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
            }
            return btoa(text);""")
        return base64.b64decode(encoded)

    def pixel(self, rgb, x, y):
        offset = (x + FRAME_WIDTH * y) * 3
        return tuple(rgb[offset:offset + 3])

    def stored_file(self):
        encoded = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            qrbPage.storage.load().then((bytes) => {
              if (!bytes) { done(null); return; }
              let text = '';
              for (const byte of bytes) text += String.fromCharCode(byte);
              done(btoa(text));
            }, (error) => done('error: ' + error));""")
        return None if encoded is None else base64.b64decode(encoded)

    def store_file(self, contents):
        """Stores the file through the page; a page that an earlier test
        left refusing its storage is loaded again first."""
        def store():
            return self.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const text = atob(arguments[0]);
                const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
                qrbPage.storage.save(bytes).then(() => done(null), (error) => done(String(error)));""",
                base64.b64encode(contents).decode())

        if not self.driver.current_url.startswith(server.url):
            self.open_page()
        if store() is not None:
            self.open_page()
            self.assertIsNone(store(), 'the file could not be stored')

    def clear_kept(self):
        """Drops every kept picture of the page's recovery folder."""
        self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            qrbPage.storage.change((files) => files.delete(IDBKeyRange.bound('recovery/', 'recovery/\\uffff')))
              .then(() => done(), (error) => done(String(error)));""")

    def canvas_fitted(self):
        """Returns once the page has drawn a frame since now: a new window
        size or a change of the page's lines or buttons (Record's label
        wraps the bar at some widths) resizes the stage, and the page fits
        the canvas to it only as it next draws. A hidden page draws nothing
        and is not waited for."""
        self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            if (document.hidden) done();
            else requestAnimationFrame(() => requestAnimationFrame(() => done()));""")

    def frame_offset(self, x, y):
        """Where frame pixel (x, y) lies from the canvas's centre, in CSS
        pixels, on the canvas as fitted."""
        self.canvas_fitted()
        width, height = self.driver.execute_script(
            "const box = document.getElementById('screen').getBoundingClientRect();"
            'return [box.width, box.height];')
        return (round((x + 0.5) * width / FRAME_WIDTH - width / 2),
                round((y + 0.5) * height / FRAME_HEIGHT - height / 2))

    def pointer_to(self, actions, canvas, x, y):
        return actions.move_to_element_with_offset(canvas, *self.frame_offset(x, y))

    def text_of(self, element_id):
        return self.driver.find_element(By.ID, element_id).text

    def answer_question(self, yes):
        """Answers the page's question (window.confirm); gives its text."""
        alert = WebDriverWait(self.driver, 20).until(expected_conditions.alert_is_present())
        text = alert.text
        if yes:
            alert.accept()
        else:
            alert.dismiss()
        return text

    def open_from_disk(self, contents, name='chosen.qrb'):
        """Gives the page's Open file chooser a file of these bytes."""
        path = os.path.join(scratch.name, name)
        with open(path, 'wb') as file:
            file.write(contents)
        chooser = self.driver.find_element(By.ID, 'file-input')
        self.driver.execute_script('arguments[0].hidden = false', chooser)
        chooser.send_keys(path)

    def open_sparse_from_disk(self, size, name):
        """Gives Open file a file of that many zero bytes that takes no room
        on the disk (a sparse file)."""
        path = os.path.join(scratch.name, name)
        with open(path, 'wb') as file:
            file.truncate(size)
        self.addCleanup(os.remove, path)
        chooser = self.driver.find_element(By.ID, 'file-input')
        self.driver.execute_script('arguments[0].hidden = false', chooser)
        chooser.send_keys(path)

    def downloaded(self, name):
        path = os.path.join(browser.downloads, name)
        wait_until(lambda: os.path.exists(path) and not os.path.exists(path + '.crdownload'),
                   what=f'the download of {name}')
        with open(path, 'rb') as file:
            return file.read()
