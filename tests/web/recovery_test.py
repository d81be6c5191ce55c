"""What the page keeps of the editor's unsaved work and how it comes back,
in headless Chromium with real pointer and keys: Recover after a discard,
after a killed browser, the question on leaving, two tabs on one stored
file, Open file's question, and keeps the browser refuses. Runs
on page_fixture.py's server, browser and helpers."""
import os
import signal
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_fixture  # noqa: E402
from browser import Browser  # noqa: E402
from page_fixture import NATIVE, RECORD_SIZE, PageTest, png_pixels, run_native, wait_until  # noqa: E402

# A dot of colour 0 in the sky of picture 0, as the page's pointer puts it
# and as a native run's script does, then a save.
DOT = (150, 30)
NATIVE_DOT_AND_SAVE = 'wait 3\nclick left 150 30\nwait 2\nkey S\nwait 2\nkey Q\n'
SAVE_BUTTON = (27, 14)


# The fixture's server, browser and sample, for this file's tests.
setUpModule = page_fixture.setUpModule
tearDownModule = page_fixture.tearDownModule


def record(file, n):
    return file[n * RECORD_SIZE:(n + 1) * RECORD_SIZE]


class RecoveryTest(PageTest):
    def setUp(self):
        super().setUp()
        self.store_file(page_fixture.sample)
        self.clear_kept()

    def kept(self):
        """The kept pictures as the page reads them, oldest first."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            qrbPage.readKeptPictures().then((kept) => done(kept.map((picture) => ({
              picture: picture.picture, cause: picture.cause, standing: picture.standing,
              record: btoa(String.fromCharCode(...picture.record)) }))), (error) => done(String(error)));""")

    def canvas(self):
        return self.driver.find_element(By.ID, 'screen')

    def click_frame(self, x, y):
        actions = ActionChains(self.driver)
        self.pointer_to(actions, self.canvas(), x, y).click().perform()

    def paint_dot(self, x=DOT[0], y=DOT[1]):
        # A click that gives the screen the keyboard does not paint.
        if not self.driver.execute_script(
                "return document.activeElement === document.getElementById('screen')"):
            self.click_frame(x, y)
        self.click_frame(x, y)
        wait_until(self.unsaved, what='the unsaved mark in the title')

    def unsaved(self):
        return self.driver.execute_script('return qrbPage.unsaved')

    def press(self, key):
        ActionChains(self.driver).send_keys(key).perform()

    def shown_picture(self, number):
        wait_until(lambda: f' - picture {number} - ' in self.driver.title,
                   what=f'picture {number} in the title')

    def open_recover(self, count):
        self.driver.find_element(By.ID, 'recover-file').click()
        wait_until(lambda: len(self.kept_items()) == count, what=f'{count} kept pictures listed')
        return self.kept_items()

    def kept_items(self):
        return self.driver.find_elements(By.CSS_SELECTOR, '#kept-list li')

    def act(self, item, action):
        item.find_element(By.CSS_SELECTOR, f'button[data-action="{action}"]').click()

    def native_save(self):
        """The file a native run saves after the same dot."""
        code, _, saved = run_native('EditQRB', [], NATIVE_DOT_AND_SAVE, page_fixture.sample)
        self.assertEqual(code, 0)
        self.assertNotEqual(saved, page_fixture.sample)
        return saved

    def refuse_puts(self, test):
        """Makes IndexedDB refuse to store the keys test (a JS expression on
        key) accepts, as a full disk would."""
        self.driver.execute_script(f"""
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function (value, key) {{
              if ({test}) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
              return put.call(this, value, key);
            }};""")


class RecoverTest(RecoveryTest):
    def test_a_picture_left_for_another_is_listed_put_back_and_downloaded_as_native(self):
        saved = self.native_save()
        self.open_page()
        self.paint_dot()
        self.press('+')
        self.shown_picture(1)
        wait_until(lambda: len(self.kept()) == 1, what='the kept picture')
        [item] = self.open_recover(1)
        self.assertIn('Kept picture 0: picture 0, load', item.text)

        self.act(item, 'Download')
        with tempfile.TemporaryDirectory(dir=page_fixture.scratch.name) as work:
            page_png = os.path.join(work, 'page.png')
            with open(page_png, 'wb') as file:
                file.write(self.downloaded('kept-0-picture-0.png'))
            native_file = os.path.join(work, 'Resource.qrb')
            with open(native_file, 'wb') as file:
                file.write(saved)
            native_png = os.path.join(work, 'native.png')
            subprocess.run([os.path.join(NATIVE, 'qrb'), 'export', native_file, '0', native_png],
                           check=True, stdout=subprocess.DEVNULL)
            self.assertTrue(png_pixels(page_png) == png_pixels(native_png), 'the PNGs differ')

        self.act(item, 'Put back')
        self.assertIn('as picture 0', self.answer_question(True))
        wait_until(lambda: self.stored_file() == saved, what='the native save stored')
        self.wait_for_frame()
        self.assertIn('is picture 0 of the stored file', self.text_of('notice'))
        self.assertEqual(self.console_errors(), [])

    def test_starting_the_viewer_or_resetting_keeps_the_unsaved_picture(self):
        for name, act in (
                ('the viewer', lambda: self.driver.find_element(By.ID, 'start-viewer').click()),
                ('reset', lambda: (self.driver.find_element(By.ID, 'reset-file').click(),
                                   self.answer_question(True)))):
            with self.subTest(name):
                self.clear_kept()
                self.driver.find_element(By.ID, 'start-editor').click()
                self.wait_for_frame()
                self.paint_dot()
                act()
                wait_until(lambda: [(picture['picture'], picture['cause'])
                                    for picture in self.kept()] == [(0, 'close')],
                           what='the picture kept as the editor closed')
        self.assertTrue(self.driver.execute_script('return qrbPage.lasting.asked'))

    def test_a_dropped_picture_goes_and_the_others_stay(self):
        self.open_page()
        for picture in (0, 1):
            self.paint_dot(150, 30 + picture * 10)
            self.press('+')
            self.shown_picture(picture + 1)
        wait_until(lambda: len(self.kept()) == 2, what='two kept pictures')
        newest, oldest = self.open_recover(2)
        self.assertIn('Kept picture 1: picture 1', newest.text)
        self.act(oldest, 'Drop')
        self.answer_question(False)
        self.assertEqual(len(self.kept()), 2)
        self.act(oldest, 'Drop')
        self.answer_question(True)
        wait_until(lambda: len(self.kept_items()) == 1, what='one kept picture listed')
        self.assertEqual([picture['picture'] for picture in self.kept()], [1])


def descendants(pid):
    """The ids of every process started by pid, and by those, and so on."""
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat') as stat:
                    parent = int(stat.read().rsplit(')', 1)[1].split()[1])
            except (OSError, ValueError, IndexError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, waiting = [], [pid]
    while waiting:
        for child in children.get(waiting.pop(), []):
            found.append(child)
            waiting.append(child)
    return found


class KilledBrowserTest(RecoveryTest):
    """A browser of its own, killed while the editor has unsaved changes."""

    def setUp(self):
        self.own = Browser()
        super().setUp()

    def tearDown(self):
        self.own.quit()

    @property
    def driver(self):
        return self.own.driver

    def kill_browser(self):
        driver_process = self.own.driver.service.process
        for pid in descendants(driver_process.pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        driver_process.kill()
        driver_process.wait()
        self.own.driver.command_executor.close()

    def test_a_killed_browser_leaves_the_unsaved_picture_and_the_next_page_says_so(self):
        saved = self.native_save()
        self.open_page()
        self.paint_dot()
        # The standing keep, within 10 seconds of the change.
        wait_until(lambda: [picture['standing'] for picture in self.kept()] == [True], timeout=60,
                   what='the standing keep')
        self.kill_browser()

        self.own = Browser(profile=self.own.profile)
        self.open_page()
        wait_until(lambda: 'did not end last time' in self.text_of('notice'),
                   what='the line about the kept picture')
        self.assertIn('picture 0', self.text_of('notice'))
        self.driver.find_element(By.CSS_SELECTOR, '#notice button').click()
        wait_until(lambda: len(self.kept_items()) == 1, what='the kept picture listed')
        [item] = self.kept_items()
        self.assertIn('Kept picture 0: picture 0, unsaved', item.text)
        self.act(item, 'Put back')
        self.answer_question(True)
        wait_until(lambda: self.stored_file() == saved, what='the native save stored')

        # Said once: the picture is an ordinary kept one now.
        self.open_page()
        self.assertNotIn('did not end last time', self.text_of('notice'))
        self.assertEqual([picture['standing'] for picture in self.kept()], [False])


class LeavingTest(RecoveryTest):
    def watch_leaving(self):
        """Notes in the tab's session whether leaving was questioned."""
        self.driver.execute_script("""
            window.addEventListener('beforeunload', (event) => sessionStorage.setItem(
              'questioned', String(event.defaultPrevented)));""")

    def questioned(self):
        return self.driver.execute_script("return sessionStorage.getItem('questioned')")

    def test_a_reload_asks_only_with_unsaved_changes(self):
        self.open_page()
        self.watch_leaving()
        self.canvas().click()
        self.press('+')
        self.shown_picture(1)
        self.driver.refresh()
        self.wait_for_frame()
        self.assertEqual(self.questioned(), 'false')

        self.watch_leaving()
        self.paint_dot()
        self.driver.refresh()
        self.wait_for_frame()
        self.assertEqual(self.questioned(), 'true')

    def test_hiding_the_page_asks_the_editor_to_keep_now(self):
        self.open_page()
        self.driver.execute_script("""
            window.keepRequests = 0;
            const push = qrbPage.screen.queue.push;
            qrbPage.screen.queue.push = function (input) {
              if (input[0] === 6) window.keepRequests += 1;
              return push.apply(this, arguments);
            };""")
        self.driver.execute_script("document.dispatchEvent(new Event('visibilitychange'))")
        self.paint_dot()
        self.driver.execute_script("""
            Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
            document.dispatchEvent(new Event('visibilitychange'));
            window.dispatchEvent(new Event('pagehide'));
            delete document.visibilityState;""")
        self.assertEqual(self.driver.execute_script('return window.keepRequests'), 2)


class HiddenTabTest(RecoveryTest):
    def tearDown(self):
        while len(self.driver.window_handles) > 1:
            self.driver.close()
            self.driver.switch_to.window(self.driver.window_handles[0])

    def test_a_tab_hidden_with_unsaved_changes_keeps_them_while_hidden(self):
        self.open_page()
        self.paint_dot()
        # Another tab hides this one, which may be discarded from then on
        # without a word: the picture is kept as it hides.
        self.driver.switch_to.new_window('tab')
        self.open_page()
        wait_until(lambda: [(picture['picture'], picture['standing']) for picture in self.kept()]
                   == [(0, True)], timeout=60, what='the hidden tab to keep its picture')


class TwoTabsTest(RecoveryTest):
    def tearDown(self):
        while len(self.driver.window_handles) > 1:
            self.driver.close()
            self.driver.switch_to.window(self.driver.window_handles[0])

    def save(self):
        self.click_frame(*SAVE_BUTTON)

    def test_saves_of_different_pictures_keep_both_and_a_stale_one_is_refused(self):
        self.open_page()
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window('tab')
        self.open_page()
        second = self.driver.current_window_handle
        # The second tab steps to picture 1 before the first saves picture 0.
        self.driver.execute_script("document.getElementById('screen').focus()")
        self.press('+')
        self.shown_picture(1)

        self.driver.switch_to.window(first)
        self.paint_dot()
        self.save()
        wait_until(lambda: record(self.stored_file(), 0) != record(page_fixture.sample, 0),
                   what="the first tab's save")
        first_save = record(self.stored_file(), 0)

        self.driver.switch_to.window(second)
        self.paint_dot(160, 40)
        self.save()
        wait_until(lambda: record(self.stored_file(), 1) != record(page_fixture.sample, 1),
                   what="the second tab's save")
        stored = self.stored_file()
        self.assertEqual(record(stored, 0), first_save)
        self.assertEqual(stored[2 * RECORD_SIZE:], page_fixture.sample[2 * RECORD_SIZE:])

        # Back on picture 0, which the second tab loaded before the first
        # tab saved it: that save is refused, and the first tab's stays.
        self.press('-')
        self.shown_picture(0)
        self.paint_dot(170, 50)
        self.save()
        wait_until(lambda: 'saved meanwhile in another tab' in self.text_of('notice'),
                   what='the line of the refused save')
        self.assertIn('picture 0', self.text_of('notice'))
        self.assertEqual(self.stored_file(), stored)
        self.assertEqual(self.driver.execute_script('return qrbPage.running'), 'EditQRB')


class OpenFileTest(RecoveryTest):
    def test_open_file_asks_keeps_the_unsaved_picture_and_a_refused_store_changes_nothing(self):
        self.open_page()
        self.paint_dot()
        self.open_from_disk(page_fixture.sample[:RECORD_SIZE * 2])
        self.assertIn('Every picture saved in this browser is replaced', self.answer_question(False))
        self.assertTrue(self.unsaved())
        self.assertEqual(self.kept(), [])

        self.refuse_puts("key === 'Resource.qrb'")
        self.open_from_disk(page_fixture.sample[:RECORD_SIZE * 2])
        self.answer_question(True)
        wait_until(lambda: 'could not be stored' in self.text_of('notice'), what='the refusal')
        self.wait_for_frame()
        self.assertEqual(self.stored_file(), page_fixture.sample)
        [kept] = self.kept()
        self.assertEqual((kept['picture'], kept['cause']), (0, 'close'))


class RefusedKeepTest(RecoveryTest):
    def test_a_keep_the_browser_refuses_says_so_and_leaves_the_stored_file(self):
        self.open_page()
        self.refuse_puts("String(key).startsWith('recovery/')")
        self.paint_dot()
        self.press('+')
        self.shown_picture(1)
        wait_until(lambda: 'could not be kept for Recover' in self.text_of('notice'),
                   what='the line of the failed keep')
        self.assertIn('no room left', self.text_of('notice'))
        self.assertEqual(self.stored_file(), page_fixture.sample)
        self.assertEqual(self.kept(), [])
        self.assertEqual(self.driver.execute_script('return qrbPage.running'), 'EditQRB')


if __name__ == '__main__':
    unittest.main(verbosity=2)
