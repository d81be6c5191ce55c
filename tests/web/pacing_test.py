"""How the page paces a program: the viewer's show on the page's screen
comes at the retraces of a headless run, a key at any retrace of its title
ends the title as it does headless, and the editor left alone takes input
at the retrace after it came. Runs with page_fixture.py (same browser, server
and sample), from ./test.sh:

    /usr/bin/python3 tests/web/run_parallel.py
"""
import os
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_fixture  # noqa: E402
from page_fixture import PageTest, gif_frames, run_native, wait_until  # noqa: E402


# The fixture's server, browser and sample, for this file's tests.
setUpModule = page_fixture.setUpModule
tearDownModule = page_fixture.tearDownModule


# Picture 7's title, the picture, and its explosion.
SHOW_RETRACES = 420
# A busy machine may wake the page a retrace late; a show that lost a
# retrace so is shown again.
ATTEMPTS = 3
RETRACE_MS = 1000 / 70


def retrace_of_hundredth(hundredth):
    """The retrace that begins at a recording's hundredth (n / 70 s, rounded)."""
    return round(hundredth * 0.7)


def native_show(script, before=SHOW_RETRACES):
    """(first retrace with a frame, [(retrace after it, digest)]) of picture
    7's show headless with the script: dumps of the first retraces, and a
    recording; the frames of retraces before before."""
    script = ''.join(f'wait 1\ndump {n}.dump\n' for n in range(1, 6)) + script
    with tempfile.TemporaryDirectory(dir=page_fixture.scratch.name) as work:
        keep = {f'{n}.dump': os.path.join(work, f'{n}.dump') for n in range(1, 6)}
        keep['show.gif'] = os.path.join(work, 'show.gif')
        code, _, _ = run_native('Kaboomer', ['7'], script, page_fixture.sample,
                                keep=keep, environment={'QRB_RECORD': 'show.gif'})
        if code != 0:
            raise AssertionError(f'the headless show ended with {code}')
        dumps = []
        for n in range(1, 6):
            with open(keep[f'{n}.dump'], 'rb') as dump:
                dumps.append(dump.read())
        frames = gif_frames(keep['show.gif'])
    first = next(n + 1 for n in range(1, 5) if dumps[n] != dumps[0])
    shown, hundredth = [], 0
    for delay, digest in frames:
        if first + retrace_of_hundredth(hundredth) < before:
            shown.append((retrace_of_hundredth(hundredth), digest))
        hundredth += delay
    return first, shown


# The whole show headless: the title runs its full length.
WHOLE_SHOW = f'wait {SHOW_RETRACES}\nkey Esc\nkey Esc\n'


class ShowTimingTest(PageTest):
    def page_show(self):
        """The same for the show on the page's screen, and whether the page
        lost a retrace meanwhile."""
        self.open_page()
        late = self.driver.execute_script("""
            qrbPage.screen.shown = [];
            qrbPage.startProgram('Kaboomer', ['7']);
            return qrbPage.pageClock.late;""")
        wait_until(lambda: self.driver.execute_script(
            'const shown = qrbPage.screen.shown;'
            'return shown.length > 0 && shown[shown.length - 1][0] >= arguments[0] && '
            'shown.every((entry) => entry[2] !== null)', SHOW_RETRACES),
            timeout=60, what='the explosion')
        shown = self.driver.execute_script('return qrbPage.screen.shown')
        lost = self.driver.execute_script('return qrbPage.pageClock.late') > late
        first = shown[0][0]
        return first, [(retrace - first, digest) for retrace, _, digest in shown
                       if retrace < SHOW_RETRACES], lost

    def test_the_title_and_the_explosion_come_at_the_retraces_of_a_headless_run(self):
        native_first, native = native_show(WHOLE_SHOW)
        self.assertGreater(len(native), 10, 'the explosion is recorded')
        for _ in range(ATTEMPTS):
            first, shown, lost = self.page_show()
            if not lost:
                break
        self.assertFalse(lost, 'the page lost a retrace in every attempt')
        self.assertEqual(first, native_first, 'the first frame comes at the first retrace')
        self.assertEqual(shown[:2], native[:2], 'the title lasts as long as headless')
        self.assertEqual(shown, native)
        self.assertEqual(self.console_errors(), [])

    def test_a_recording_across_the_title_wait_has_the_native_frames(self):
        _, native = native_show(WHOLE_SHOW)
        for _ in range(ATTEMPTS):
            self.open_page()
            self.driver.execute_script("localStorage.removeItem('qrb-rec-number')")
            late = self.driver.execute_script("""
                qrbPage.screen.shown = [];
                qrbPage.startProgram('Kaboomer', ['7']);
                return qrbPage.pageClock.late;""")
            self.wait_for_frame('Kaboomer')
            record = self.driver.find_element(By.ID, 'record')
            record.click()
            wait_until(lambda: record.get_attribute('aria-pressed') == 'true',
                       what='the recording to start')
            wait_until(lambda: self.driver.execute_script(
                'const shown = qrbPage.screen.shown;'
                'return shown[shown.length - 1][0] >= arguments[0]', SHOW_RETRACES),
                timeout=60, what='the explosion')
            record.click()
            gif = self.downloaded('qrb-rec-0000.gif')
            os.remove(os.path.join(page_fixture.browser.downloads, 'qrb-rec-0000.gif'))
            if self.driver.execute_script('return qrbPage.pageClock.late') == late:
                break
        with tempfile.TemporaryDirectory(dir=page_fixture.scratch.name) as work:
            path = os.path.join(work, 'page.gif')
            with open(path, 'wb') as file:
                file.write(gif)
            frames = gif_frames(path)
        recorded, hundredth = [], 0
        for delay, digest in frames:
            recorded.append((retrace_of_hundredth(hundredth), digest))
            hundredth += delay
        # The recording starts during the title; from the picture on, each
        # frame comes as many retraces after the picture as headless.
        self.assertEqual(recorded[0][1], native[0][1], 'the title')
        self.assertGreater(len(recorded), 10, 'the explosion is recorded')
        since = [(retrace - recorded[1][0], digest) for retrace, digest in recorded[1:]]
        native_since = [(retrace - native[1][0], digest) for retrace, digest in native[1:]]
        self.assertEqual(since[:len(native_since)], native_since)


# The title's retraces, from its first frame: a key that comes in one of
# them ends the title. Windows of them, each to have a key come in it; in
# the last ones a program ahead of the page's clock would take the key
# only after the title had ended.
TITLE_RETRACES = 241
KEY_WINDOWS = [(0, 40), (40, 80), (80, 120), (120, 160), (160, 200), (200, 221),
               (221, 226), (226, 231), (231, 236), (236, TITLE_RETRACES)]
# Frames compared after the key was taken: the picture, its pause, and the
# explosion's start.
AFTER_KEY = 70
# Tries to have a key come in a window, each aimed by how far the last
# one missed. A busy machine may also hold the program up between the
# retrace it woke at and its poll, so that it takes the key a retrace
# later; such a try is made again too.
KEY_ATTEMPTS = 4


class TitleKeyTest(PageTest):
    def key_in_title(self, aim):
        """Picture 7's show with a real Space sent when the page's clock is
        aim milliseconds after the title's first frame: the first frame's
        retrace, the retraces the key came in and was taken at, the frames
        up to AFTER_KEY retraces after that ([(retrace, digest)]), and
        whether the page lost a retrace meanwhile."""
        self.open_page()
        late = self.driver.execute_script("""
            qrbPage.screen.shown = [];
            qrbPage.screen.inputs = [];
            qrbPage.startProgram('Kaboomer', ['7']);
            return qrbPage.pageClock.late;""")
        first, drawn = wait_until(lambda: self.driver.execute_script(
            'const shown = qrbPage.screen.shown;'
            "return qrbPage.running === 'Kaboomer' && shown.length > 0 && shown[0].slice(0, 2)"),
            what='the title')
        now = self.driver.execute_script('return qrbPage.pageClock.now()')
        time.sleep(max(0, drawn + aim - now) / 1000)
        ActionChains(self.driver).send_keys(' ').perform()
        key = wait_until(lambda: self.driver.execute_script(
            'const key = qrbPage.screen.inputs.find((entry) => entry.input[0] === 2);'
            'return key && key.taken !== null && [key.came, key.taken]'), what='the key taken')
        wait_until(lambda: self.driver.execute_script(
            'const shown = qrbPage.screen.shown;'
            'return (shown[shown.length - 1][0] >= arguments[0] || qrbPage.running === null) && '
            'shown.every((entry) => entry[2] !== null)', key[1] + AFTER_KEY),
            timeout=30, what='the frames after the key')
        shown = self.driver.execute_script('return qrbPage.screen.shown')
        lost = self.driver.execute_script('return qrbPage.pageClock.late') > late
        frames = [(retrace, digest) for retrace, _, digest in shown if retrace < key[1] + AFTER_KEY]
        return first, key[0], key[1], frames, lost

    def test_a_key_at_any_retrace_of_the_title_ends_it_as_headless(self):
        native_first, _ = native_show(WHOLE_SHOW)
        for low, high in KEY_WINDOWS:
            with self.subTest(retraces_into_the_title=(low, high)):
                aim = (low + high) / 2 * RETRACE_MS
                for _ in range(KEY_ATTEMPTS):
                    first, came, taken, frames, lost = self.key_in_title(aim)
                    if not lost and low <= came - first < high and taken <= came + 1:
                        break
                    aim += ((low + high) / 2 - (came - first)) * RETRACE_MS
                self.assertFalse(lost, 'the page lost a retrace')
                self.assertTrue(low <= came - first < high,
                                f'the key came {came - first} retraces into the title')
                self.assertEqual(first, native_first, 'the title comes at its retrace')
                self.assertLessEqual(taken, came + 1, 'taken at the retrace after it came')
                # After the native show's five dumps, the key at the retrace
                # the page's program took it at.
                script = f'wait {taken - 5}\nkey Space\n' + WHOLE_SHOW
                _, native = native_show(script, before=taken + AFTER_KEY)
                self.assertEqual([(retrace - first, digest) for retrace, digest in frames], native)
        self.assertEqual(self.console_errors(), [])


class WaitingEditorTest(PageTest):
    def wait_until_asleep(self):
        """Until the editor, left alone, sleeps until input."""
        wait_until(lambda: self.driver.execute_script(
            'return [...qrbPage.pageClock.sleepers].some('
            '(s) => s.wakeOnInput && s.until > qrbPage.pageClock.now() + 1000)'),
            timeout=30, what='the editor to sleep until input')

    def test_input_after_a_long_wait_is_taken_at_the_retrace_after_it_came(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        canvas = self.driver.find_element(By.ID, 'screen')
        before = self.canvas_rgb()
        self.assertNotEqual(self.pixel(before, 175, 30), (0, 0, 0))
        self.pointer_to(ActionChains(self.driver), canvas, 175, 30).perform()
        self.wait_until_asleep()
        self.driver.execute_script('qrbPage.screen.inputs = []')
        ActionChains(self.driver).click().perform()
        wait_until(lambda: self.pixel(self.canvas_rgb(), 175, 30) == (0, 0, 0), what='the dot')
        # The tool's hot key after another long wait: the title names it.
        self.wait_until_asleep()
        ActionChains(self.driver).send_keys('5').perform()
        wait_until(lambda: ' - fill' in self.driver.title, what='the fill tool')
        inputs = self.driver.execute_script(
            'return qrbPage.screen.inputs.map((entry) => [entry.input[0], entry.came, entry.taken])')
        self.assertLessEqual({2, 4}, {kind for kind, _, _ in inputs}, 'the key and the button')
        self.assertEqual([entry for entry in inputs if entry[2] is None or entry[2] > entry[1] + 1],
                         [], 'inputs taken later than the retrace after they came')
        self.assertEqual(self.console_errors(), [])


if __name__ == '__main__':
    unittest.main(verbosity=2)
