"""How the page paces a program that shows the same frame for a while: it
lets it run ahead and holds what it gives until its retrace comes, so the
show keeps the retraces of a headless run, and input after a long wait is
still answered. Runs with page_fixture.py (same browser, server and sample),
from ./test.sh:

    /usr/bin/python3 -m unittest discover -v -s tests/web -p "*_test.py"
"""
import os
import sys
import tempfile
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


def retrace_of_hundredth(hundredth):
    """The retrace that begins at a recording's hundredth (n / 70 s, rounded)."""
    return round(hundredth * 0.7)


class ShowTimingTest(PageTest):
    def native_show(self):
        """(first retrace with a frame, [(retrace after it, digest)]) of the
        show headless: dumps of the first retraces, and a recording."""
        script = ''.join(f'wait 1\ndump {n}.dump\n' for n in range(1, 6))
        script += f'wait {SHOW_RETRACES}\nkey Esc\nkey Esc\n'
        with tempfile.TemporaryDirectory(dir=page_fixture.scratch.name) as work:
            keep = {f'{n}.dump': os.path.join(work, f'{n}.dump') for n in range(1, 6)}
            keep['show.gif'] = os.path.join(work, 'show.gif')
            code, _, _ = run_native('Kaboomer', ['7'], script, page_fixture.sample,
                                    keep=keep, environment={'QRB_RECORD': 'show.gif'})
            self.assertEqual(code, 0)
            dumps = []
            for n in range(1, 6):
                with open(keep[f'{n}.dump'], 'rb') as dump:
                    dumps.append(dump.read())
            frames = gif_frames(keep['show.gif'])
        first = next(n + 1 for n in range(1, 5) if dumps[n] != dumps[0])
        shown, hundredth = [], 0
        for delay, digest in frames:
            if retrace_of_hundredth(hundredth) < SHOW_RETRACES - first:
                shown.append((retrace_of_hundredth(hundredth), digest))
            hundredth += delay
        return first, shown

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
        early = [retrace for retrace, drawn, _, due in shown if drawn < due - 0.5]
        self.assertEqual(early, [], 'frames drawn before their time')
        first = shown[0][0]
        return first, [(retrace - first, digest) for retrace, _, digest, _ in shown
                       if retrace < SHOW_RETRACES], lost

    def test_the_title_and_the_explosion_come_at_the_retraces_of_a_headless_run(self):
        native_first, native = self.native_show()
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
        _, native = self.native_show()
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


class WaitingEditorTest(PageTest):
    def wait_until_asleep(self):
        """Until the editor, left alone, sleeps until input."""
        wait_until(lambda: self.driver.execute_script(
            'return [...qrbPage.pageClock.sleepers].some('
            '(s) => s.wakeOnInput && s.until > qrbPage.pageClock.now() + 1000)'),
            timeout=30, what='the editor to sleep until input')

    def test_input_after_a_long_wait_is_answered(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        canvas = self.driver.find_element(By.ID, 'screen')
        before = self.canvas_rgb()
        self.assertNotEqual(self.pixel(before, 175, 30), (0, 0, 0))
        self.wait_until_asleep()
        actions = ActionChains(self.driver)
        self.pointer_to(actions, canvas, 175, 30).click().perform()
        wait_until(lambda: self.pixel(self.canvas_rgb(), 175, 30) == (0, 0, 0), what='the dot')
        # The tool's hot key after another long wait: the title names it.
        self.wait_until_asleep()
        ActionChains(self.driver).send_keys('5').perform()
        wait_until(lambda: ' - fill' in self.driver.title, what='the fill tool')
        self.assertEqual(self.console_errors(), [])


if __name__ == '__main__':
    unittest.main(verbosity=2)
