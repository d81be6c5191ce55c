"""The web page in headless Chromium: the programs run there as they run on
the desktop. Runs from ./test.sh (and ./web.sh test) after both the native
build (build/) and the web build (build-web/site/) exist:

    /usr/bin/python3 -m unittest discover -v -s tests/web -p "*_test.py"

The server, browser and helpers are page_fixture.py's."""
import base64
import os
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_fixture  # noqa: E402
from page_fixture import (DUMP_SIZE, FRAME_HEIGHT, FRAME_WIDTH, NATIVE, RECORD_SIZE,  # noqa: E402
                          PageTest, dump_as_rgb, gif_frames, png_pixels, run_native, wait_until)
from page_scripts import HEADLESS_RUNS  # noqa: E402


# The fixture's server, browser and sample, for this file's tests.
setUpModule = page_fixture.setUpModule
tearDownModule = page_fixture.tearDownModule


class LoadingTest(PageTest):
    def test_first_visit_starts_the_editor_on_the_sample_without_console_errors(self):
        self.driver.execute_cdp_cmd('Storage.clearDataForOrigin',
                                    {'origin': page_fixture.server.url.rstrip('/'), 'storageTypes': 'all'})
        self.open_page()
        # The sample is stored while the editor starts.
        wait_until(lambda: self.stored_file() is not None, what='the sample to be stored')
        self.assertEqual(self.stored_file(), page_fixture.sample)
        self.assertEqual(self.console_errors(), [])
        self.assertTrue(self.driver.title.startswith('EditQRB'), self.driver.title)
        self.assertTrue(self.driver.title.endswith(' - EditQRB and Kaboomer'), self.driver.title)

    def test_once_loaded_the_page_needs_no_network(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        wait_until(lambda: self.driver.execute_script(
            "return performance.getEntriesByType('resource')"
            ".some((entry) => entry.name.endsWith('/Kaboomer.wasm'))"), what='the viewer module')
        self.driver.execute_cdp_cmd('Network.enable', {})
        self.driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        try:
            self.driver.find_element(By.ID, 'start-viewer').click()
            self.wait_for_frame('Kaboomer')
        finally:
            self.driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
                'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
            self.driver.execute_cdp_cmd('Network.disable', {})

    def test_every_file_the_page_loads_is_its_own(self):
        self.open_page()
        sources = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((entry) => entry.name)")
        self.assertTrue(sources)
        for source in sources:
            self.assertTrue(source.startswith(page_fixture.server.url), source)


class SecurityPolicyTest(PageTest):
    """The page runs under its Content-Security-Policy: none of its flows
    breaks it, and a script that is not one of the site's files does not
    run."""

    def test_no_flow_of_the_page_breaks_its_policy_and_foreign_script_is_refused(self):
        watch = self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
            window.violations = [];
            document.addEventListener('securitypolicyviolation', (event) => window.violations.push(
              `${event.effectiveDirective} ${event.blockedURI}`), true);"""})
        self.addCleanup(self.driver.execute_cdp_cmd, 'Page.removeScriptToEvaluateOnNewDocument',
                        {'identifier': watch['identifier']})
        self.store_file(page_fixture.sample)
        self.clear_kept()
        self.driver.execute_script("localStorage.removeItem('qrb-shot-number');"
                                   "localStorage.removeItem('qrb-rec-number')")
        for name in os.listdir(page_fixture.browser.downloads):
            os.remove(os.path.join(page_fixture.browser.downloads, name))
        self.open_page()
        canvas = self.driver.find_element(By.ID, 'screen')
        self.driver.find_element(By.ID, 'take-shot').click()
        self.downloaded('qrb-shot-0000.png')
        record = self.driver.find_element(By.ID, 'record')
        record.click()
        wait_until(lambda: record.get_attribute('aria-pressed') == 'true', what='the recording')
        # A dot, saved; another, left for picture 1, so it is kept.
        self.driver.execute_script("document.getElementById('screen').focus()")
        for x in (150, 160):
            actions = ActionChains(self.driver)
            self.pointer_to(actions, canvas, x, 30).click().perform()
            wait_until(lambda: ' * ' in self.driver.title, what='the unsaved mark')
            ActionChains(self.driver).send_keys('s' if x == 150 else '+').perform()
            wait_until(lambda: ' * ' not in self.driver.title, what='the save or the next picture')
        record.click()
        self.downloaded('qrb-rec-0000.gif')
        self.driver.find_element(By.ID, 'recover-file').click()
        item = wait_until(lambda: self.driver.find_elements(By.CSS_SELECTOR, '#kept-list li'),
                          what='the kept picture')[0]
        item.find_element(By.CSS_SELECTOR, 'button[data-action="Download"]').click()
        self.downloaded('kept-0-picture-0.png')
        self.driver.find_element(By.ID, 'recover-close').click()
        self.driver.find_element(By.ID, 'picture-number').send_keys('7', Keys.ENTER)
        wait_until(lambda: self.driver.title.startswith('Kaboomer - picture 7'), what='the viewer')
        self.open_from_disk(page_fixture.sample[:RECORD_SIZE])
        self.answer_question(True)
        wait_until(lambda: self.stored_file() == page_fixture.sample[:RECORD_SIZE], what='the file opened')
        self.driver.find_element(By.ID, 'download-file').click()
        self.downloaded('Resource.qrb')
        self.assertEqual(self.driver.execute_script('return window.violations'), [])

        # Script written into the page, from another host, or from a string.
        self.driver.execute_script("""
            const inline = document.createElement('script');
            inline.textContent = 'window.ran = true';
            document.head.append(inline);
            const foreign = document.createElement('script');
            foreign.src = 'https://example.invalid/script.js';
            document.head.append(foreign);
            setTimeout('window.ran = true', 0);""")
        # Each is refused by the page's policy and again by the server's.
        refused = {'script-src-elem inline', 'script-src-elem https://example.invalid/script.js',
                   'script-src eval'}
        wait_until(lambda: set(self.driver.execute_script('return window.violations')) == refused,
                   what='the three refusals')
        self.assertIsNone(self.driver.execute_script('return window.ran'))


class SameAsNativeTest(PageTest):
    """The harness's scripts give the same dumps and files in the page as on
    the desktop, byte for byte."""

    def run_in_page(self, name, args, script, file, outputs=()):
        result = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const [name, args, script, file, outputs] = arguments;
            const toText = (bytes) => {
              if (!bytes) return null;
              let text = '';
              for (const byte of bytes) text += String.fromCharCode(byte);
              return btoa(text);
            };
            const bytes = Uint8Array.from(atob(file), (c) => c.charCodeAt(0));
            qrbPage.runHeadless({ name, args, script, file: bytes, outputs }).then((result) => done({
              code: result.code, error: result.error || null,
              dump: toText(result.dump), file: toText(result.file),
              outputs: outputs.map((path) => toText(result.outputs[path])),
              console: result.console,
            }), (error) => done({ error: String(error) }));""",
            name, args, script, base64.b64encode(file).decode(), list(outputs))
        self.assertIsNone(result['error'])
        self.outputs = [None if text is None else base64.b64decode(text) for text in result['outputs']]
        self.console = result['console']
        return result['code'], base64.b64decode(result['dump']), base64.b64decode(result['file'])

    def test_scripts_give_the_native_dumps_and_files(self):
        self.open_page()
        for case in HEADLESS_RUNS:
            with self.subTest(case.title):
                code, dump, saved = run_native(case.program, case.args, case.script, page_fixture.sample)
                self.assertEqual(code, 0)
                self.assertEqual(len(dump), DUMP_SIZE)
                if case.saves:
                    self.assertNotEqual(saved, page_fixture.sample, 'the script saves a changed picture')
                page_code, page_dump, page_saved = self.run_in_page(case.program, case.args,
                                                                    case.script, page_fixture.sample)
                self.assertEqual(page_code, code)
                self.assertTrue(page_dump == dump, 'the dumps differ')
                self.assertTrue(page_saved == saved, 'the saved files differ')

    def test_a_recording_in_the_page_has_the_native_frames_and_delays(self):
        self.open_page()
        script = ('wait 240\nrecord start show.gif\nwait 240\nshot frame.png\nrecord stop\n'
                  'key Esc\nkey Esc\n')
        with tempfile.TemporaryDirectory(dir=page_fixture.scratch.name) as work:
            native_shot = os.path.join(work, 'native.png')
            native_gif = os.path.join(work, 'native.gif')
            page_shot = os.path.join(work, 'page.png')
            page_gif = os.path.join(work, 'page.gif')
            code, dump, _ = run_native('Kaboomer', ['7'], script, page_fixture.sample,
                                       keep={'frame.png': native_shot, 'show.gif': native_gif})
            page_code, page_dump, _ = self.run_in_page('Kaboomer', ['7'], script, page_fixture.sample,
                                                       outputs=['frame.png', 'show.gif'])
            self.assertIsNotNone(self.outputs[0])
            self.assertIsNotNone(self.outputs[1], self.console)
            with open(page_shot, 'wb') as file:
                file.write(self.outputs[0])
            with open(page_gif, 'wb') as file:
                file.write(self.outputs[1])
            self.assertTrue(png_pixels(page_shot) == png_pixels(native_shot), 'the shots differ')
            native_frames = gif_frames(native_gif)
            self.assertGreater(len(native_frames), 10, 'the explosion is recorded')
            self.assertEqual(gif_frames(page_gif), native_frames)
        self.assertEqual(page_code, code)
        self.assertTrue(page_dump == dump, 'the dumps differ')
        self.assertEqual(self.console, [])

    def test_a_run_that_finds_no_file_says_so_as_on_the_desktop(self):
        self.open_page()
        result = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            qrbPage.runHeadless({ name: 'Kaboomer', script: '' })
              .then((result) => done([result.code, result.console, result.dump === null]));""")
        native = subprocess.run([os.path.join(NATIVE, 'Kaboomer'), os.path.join(page_fixture.scratch.name, 'none')],
                                env=dict(os.environ, QRB_DISPLAY='headless'),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        # The page shows standard error too: the line that names the file
        # looked for, whose path is the page's own.
        code, console, no_dump = result
        said = native.stdout.decode().splitlines()
        self.assertEqual([code, console[:len(said)], no_dump], [native.returncode, said, True])
        why = native.stderr.decode().splitlines()
        self.assertEqual(len(why), 1)
        self.assertEqual(len(console), len(said) + 1, console)
        self.assertTrue(console[-1].startswith('Kaboomer: cannot open '), console)
        self.assertTrue(why[0].startswith('Kaboomer: cannot open '), why)


class EditorTest(PageTest):
    def test_painting_with_the_mouse_is_saved_and_there_after_a_reload(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        canvas = self.driver.find_element(By.ID, 'screen')
        before = self.canvas_rgb()
        # A stroke of the dot tool in colour 0 across the sky of picture 0,
        # then the pointer away over the buttons and a click on Save.
        actions = ActionChains(self.driver)
        self.pointer_to(actions, canvas, 150, 30).click_and_hold()
        for x in range(152, 200, 2):
            self.pointer_to(actions, canvas, x, 30)
        actions.release()
        self.pointer_to(actions, canvas, 27, 14).click().perform()
        wait_until(lambda: self.stored_file() != page_fixture.sample, what='the save to be stored')
        painted = self.canvas_rgb()
        self.assertNotEqual(self.pixel(before, 175, 30), (0, 0, 0))
        self.assertEqual(self.pixel(painted, 175, 30), (0, 0, 0))

        self.driver.refresh()
        self.wait_for_frame()
        wait_until(lambda: self.pixel(self.canvas_rgb(), 175, 30) == (0, 0, 0),
                   what='the saved picture after the reload')
        self.assertEqual(self.console_errors(), [])

    def test_a_picture_saved_past_the_end_of_the_stored_file_is_stored_as_natively(self):
        # Picture 3 of a file of two: the save makes the file four records
        # long, as a native run's save does.
        stored = page_fixture.sample[:2 * RECORD_SIZE]
        code, _, saved = run_native('EditQRB', [], 'wait 3\n' + 'key +\nwait 2\n' * 3 +
                                    'click left 150 30\nwait 2\nkey S\nwait 2\nkey Q\n', stored)
        self.assertEqual((code, len(saved)), (0, 4 * RECORD_SIZE))
        self.store_file(stored)
        self.open_page()
        self.driver.execute_script("document.getElementById('screen').focus()")
        ActionChains(self.driver).send_keys('+++').perform()
        wait_until(lambda: ' - picture 3 - ' in self.driver.title, what='picture 3')
        actions = ActionChains(self.driver)
        self.pointer_to(actions, self.driver.find_element(By.ID, 'screen'), 150, 30).click().perform()
        wait_until(lambda: ' * ' in self.driver.title, what='the unsaved mark')
        ActionChains(self.driver).send_keys('s').perform()
        wait_until(lambda: self.stored_file() != stored, what='the save to be stored')
        self.assertTrue(self.stored_file() == saved, 'the stored file differs from the native save')

    def test_a_save_that_cannot_be_stored_shows_the_programs_box(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        canvas = self.driver.find_element(By.ID, 'screen')
        self.driver.execute_script("""
            IDBObjectStore.prototype.put = function () {
              throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            };""")
        actions = ActionChains(self.driver)
        self.pointer_to(actions, canvas, 150, 30).click()
        self.pointer_to(actions, canvas, 27, 14).click().perform()
        # The box: the frame changes around the middle of the screen, the
        # stored file stays as it was and the program goes on.
        before = self.canvas_rgb()
        wait_until(lambda: self.canvas_rgb()[(160 + 320 * 100) * 3:(200 + 320 * 100) * 3]
                   != before[(160 + 320 * 100) * 3:(200 + 320 * 100) * 3],
                   what="the Can't save box")
        self.assertEqual(self.stored_file(), page_fixture.sample)
        self.assertEqual(self.driver.execute_script('return qrbPage.running'), 'EditQRB')

    def test_a_save_the_storage_aborts_stores_nothing_and_the_next_save_stores_it(self):
        # The browser gives up the save's transaction once its write went
        # through, as when the quota runs out as it commits.
        code, _, saved = run_native('EditQRB', [], 'wait 3\nclick left 150 30\nwait 2\nkey S\nwait 2\nkey Q\n',
                                    page_fixture.sample)
        self.assertEqual(code, 0)
        self.store_file(page_fixture.sample)
        self.open_page()
        self.driver.execute_script("""
            window.abortSaves = true;
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function (value, key) {
              const request = put.call(this, value, key);
              const transaction = this.transaction;
              if (key === 'Resource.qrb' && window.abortSaves) {
                request.addEventListener('success', () => transaction.abort());
              }
              return request;
            };
            document.getElementById('screen').focus();""")
        actions = ActionChains(self.driver)
        self.pointer_to(actions, self.driver.find_element(By.ID, 'screen'), 150, 30).click().perform()
        wait_until(lambda: ' * ' in self.driver.title, what='the unsaved mark')
        middle = slice((160 + 320 * 100) * 3, (200 + 320 * 100) * 3)
        plain = self.canvas_rgb()[middle]
        ActionChains(self.driver).send_keys('s').perform()
        wait_until(lambda: self.canvas_rgb()[middle] != plain, what="the Can't save box")
        self.assertEqual(self.stored_file(), page_fixture.sample)
        ActionChains(self.driver).send_keys(' ').perform()
        wait_until(lambda: self.canvas_rgb()[middle] == plain, what='the box dismissed')
        self.driver.execute_script('window.abortSaves = false')
        ActionChains(self.driver).send_keys('s').perform()
        wait_until(lambda: self.stored_file() != page_fixture.sample, what='the second save')
        self.assertTrue(self.stored_file() == saved, 'the stored file differs from the native save')

    def test_a_browser_that_refuses_storage_runs_the_sample_and_fails_saves(self):
        refusal = self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {
            'source': "indexedDB.open = () => { throw new DOMException('refused', 'SecurityError'); };"})
        try:
            self.open_page()
            self.assertIn('keeps no files', self.text_of('notice'))
            canvas = self.driver.find_element(By.ID, 'screen')
            before = self.canvas_rgb()
            actions = ActionChains(self.driver)
            self.pointer_to(actions, canvas, 150, 30).click()
            self.pointer_to(actions, canvas, 27, 14).click().perform()
            middle = slice((160 + 320 * 100) * 3, (200 + 320 * 100) * 3)
            wait_until(lambda: self.canvas_rgb()[middle] != before[middle], what="the Can't save box")
            self.assertEqual(self.driver.execute_script('return qrbPage.running'), 'EditQRB')
        finally:
            self.driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument',
                                        {'identifier': refusal['identifier']})

    def test_quit_shows_the_end_and_the_program_starts_again(self):
        self.open_page()
        canvas = self.driver.find_element(By.ID, 'screen')
        canvas.click()
        ActionChains(self.driver).send_keys('q').perform()
        wait_until(lambda: self.driver.find_element(By.ID, 'ended').is_displayed(),
                   what='the end of the program')
        self.assertEqual(self.text_of('ended-text'), 'EditQRB has ended.')
        self.driver.find_element(By.ID, 'restart').click()
        wait_until(lambda: self.driver.execute_script('return qrbPage.running') == 'EditQRB',
                   what='the editor again')
        self.assertFalse(self.driver.find_element(By.ID, 'ended').is_displayed())


class InputTest(PageTest):
    def watch_defaults(self):
        """Records, for every key and context menu that reaches the page,
        whether the page kept it from the browser."""
        self.driver.execute_script("""
            window.seen = [];
            for (const kind of ['keydown', 'contextmenu']) {
              window.addEventListener(kind, (event) => window.seen.push(
                [event.key || kind, event.defaultPrevented]));
            }""")

    def test_keys_reach_the_program_and_not_the_browser(self):
        """Each key shows in the program: the tool keys in the title, and the
        keys the browser would act on by dismissing the editor's box of a
        save the storage refuses, which any key does (the box takes both
        codes of an extended key). Page Down, the editor's Quit, comes last
        and ends it. The screen gets the keyboard
        without a click, so nothing is painted and nothing kept."""
        self.store_file(page_fixture.sample)
        self.clear_kept()
        self.open_page()
        self.watch_defaults()
        self.driver.execute_script("""
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function (value, key) {
              if (key === 'Resource.qrb') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
              return put.call(this, value, key);
            };
            document.getElementById('screen').focus();""")
        # The tool hot keys 5 and 1: the editor's title names the tool.
        ActionChains(self.driver).send_keys('5').perform()
        wait_until(lambda: ' - fill' in self.driver.title, what='the fill tool')
        ActionChains(self.driver).send_keys('1').perform()
        wait_until(lambda: ' - jitter' in self.driver.title, what='the jitter tool')
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys('c').key_up(Keys.CONTROL).perform()
        # The middle of the screen, where the box shows.
        def middle():
            rgb = self.canvas_rgb()
            return b''.join(rgb[(100 + FRAME_WIDTH * y) * 3:(220 + FRAME_WIDTH * y) * 3]
                            for y in range(90, 111))

        plain = middle()
        for key in (Keys.ARROW_DOWN, ' ', Keys.TAB, Keys.F5):
            ActionChains(self.driver).send_keys('s').perform()
            wait_until(lambda: middle() != plain, what="the Can't save box")
            ActionChains(self.driver).send_keys(key).perform()
            wait_until(lambda: middle() == plain, what=f'the box dismissed by {key!r}')
        ActionChains(self.driver).send_keys(Keys.PAGE_DOWN).perform()
        wait_until(lambda: self.driver.find_element(By.ID, 'ended').is_displayed(),
                   what='Page Down to quit the editor')
        self.assertEqual(self.text_of('ended-text'), 'EditQRB has ended.')
        seen = dict((key, kept) for key, kept in self.driver.execute_script('return window.seen'))
        for key in ('5', '1', 'ArrowDown', ' ', 'PageDown', 'Tab', 'F5'):
            self.assertTrue(seen[key], key)
        self.assertFalse(seen['c'], 'Ctrl+C stays the browser\'s')
        kept = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            qrbPage.readKeptPictures().then((kept) => done(kept.length), (error) => done(String(error)));""")
        self.assertEqual(kept, 0)

    def test_the_right_button_shows_no_context_menu_over_the_screen(self):
        self.open_page()
        self.watch_defaults()
        canvas = self.driver.find_element(By.ID, 'screen')
        ActionChains(self.driver).context_click(canvas).perform()
        self.assertEqual(self.driver.execute_script('return window.seen'), [['contextmenu', True]])
        self.assertEqual(self.driver.execute_script(
            "return getComputedStyle(document.getElementById('screen')).cursor"), 'none')

    def test_the_screen_is_shown_at_a_whole_scale_in_4_to_3(self):
        self.open_page()
        for width, height in ((1280, 1024), (800, 700), (500, 500)):
            with self.subTest(f'{width} x {height}'):
                self.driver.set_window_size(width, height)
                wait_until(lambda: self.driver.execute_script(
                    'return window.innerWidth') <= width, what='the new size')
                self.canvas_fitted()
                shown = self.driver.execute_script("""
                    const box = document.getElementById('screen').getBoundingClientRect();
                    const stage = document.getElementById('stage').getBoundingClientRect();
                    const ratio = window.devicePixelRatio;
                    return [box.width * ratio, box.height * ratio, stage.width * ratio,
                            stage.height * ratio];""")
                scale = shown[0] / FRAME_WIDTH
                self.assertEqual(scale, round(scale))
                self.assertEqual(shown[1], 240 * scale)
                self.assertTrue(scale == 1 or (shown[0] <= shown[2] and shown[1] <= shown[3]))
                bigger = scale + 1
                self.assertTrue(FRAME_WIDTH * bigger > shown[2] or 240 * bigger > shown[3])
        self.driver.set_window_size(1280, 1024)


class SwitchingTest(PageTest):
    def test_starts_asked_for_at_once_end_with_the_last_program_running(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        started = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            qrbPage.startProgram('Kaboomer', ['7']);
            qrbPage.startProgram('EditQRB', []);
            qrbPage.startProgram('Kaboomer', []).then(() => done(qrbPage.running), (error) => done(String(error)));""")
        self.assertEqual(started, 'Kaboomer')
        self.wait_for_frame('Kaboomer')
        self.assertEqual(self.text_of('output'), '')
        self.assertFalse(self.driver.find_element(By.ID, 'ended').is_displayed())
        self.assertEqual(self.console_errors(), [])


    def test_the_first_frame_counted_is_the_new_programs(self):
        self.open_page()
        asked = self.driver.execute_script("""
            qrbPage.startProgram('Kaboomer', ['7']);
            return performance.now();""")
        self.wait_for_frame('Kaboomer')
        self.assertGreater(self.driver.execute_script('return qrbPage.screen.firstFrame'), asked)


class ViewerTest(PageTest):
    def test_the_viewer_shows_its_title_and_a_real_key_ends_the_show(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        field = self.driver.find_element(By.ID, 'picture-number')
        field.send_keys('7', Keys.ENTER)
        # The editor ends first, then the viewer's title shows as natively.
        _, title, _ = run_native('Kaboomer', ['7'], 'wait 20\nkey Esc\n', page_fixture.sample)
        title_rgb = dump_as_rgb(title)
        wait_until(lambda: self.driver.execute_script('return qrbPage.running') == 'Kaboomer')
        wait_until(lambda: self.canvas_rgb() == title_rgb, what="the viewer's title")

        canvas = self.driver.find_element(By.ID, 'screen')
        canvas.click()
        for _ in range(3):
            ActionChains(self.driver).send_keys(' ').perform()
            time.sleep(0.3)
        wait_until(lambda: self.driver.find_element(By.ID, 'ended').is_displayed(), timeout=30,
                   what='the end of the show')
        self.assertEqual(self.text_of('ended-text'), 'Kaboomer has ended.')
        self.assertEqual(self.console_errors(), [])


class FileTest(PageTest):
    def test_a_file_that_is_not_whole_records_is_refused_and_the_stored_file_kept(self):
        cases = [('empty', b'', 'is empty: a Resource.qrb holds at least one 5,537-byte record'),
                 ('one byte short', bytes(RECORD_SIZE - 1),
                  '5,536 bytes, which is not a whole number of 5,537-byte records'),
                 ('two records and a byte', page_fixture.sample[:2 * RECORD_SIZE + 1],
                  '11,075 bytes, which is not a whole number of 5,537-byte records')]
        self.store_file(page_fixture.sample)
        self.open_page()
        for name, contents, says in cases:
            with self.subTest(name):
                self.driver.execute_script("document.getElementById('notice').textContent = ''")
                self.open_from_disk(contents, f'{name}.qrb')
                wait_until(lambda: says in self.text_of('notice'), what='the refusal')
                self.assertIn('The stored file is unchanged.', self.text_of('notice'))
                self.assertEqual(self.stored_file(), page_fixture.sample)

    def test_a_file_beyond_64_mb_is_refused_before_it_is_read(self):
        # The largest whole number of records the page takes asks first
        # (and is not taken here); one record more is refused without a
        # question, by its size alone.
        self.store_file(page_fixture.sample)
        self.open_page()
        largest = (64 * 1024 * 1024 // RECORD_SIZE) * RECORD_SIZE
        self.open_sparse_from_disk(largest, 'largest.qrb')
        self.assertIn('Every picture saved in this browser is replaced', self.answer_question(False))
        self.open_sparse_from_disk(largest + RECORD_SIZE, 'too-big.qrb')
        wait_until(lambda: '67,113,977 bytes, more than the 67,108,864 bytes' in self.text_of('notice'),
                   what='the refusal')
        self.assertIn('12,120 pictures', self.text_of('notice'))
        self.assertEqual(self.stored_file(), page_fixture.sample)

    def test_a_file_of_whole_records_is_stored_and_shown(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        chosen = page_fixture.sample[:RECORD_SIZE * 2]
        self.open_from_disk(chosen)
        self.answer_question(True)
        wait_until(lambda: self.stored_file() == chosen, what='the chosen file to be stored')
        self.wait_for_frame()
        self.assertIn('2 pictures', self.text_of('notice'))

    def test_download_gives_the_stored_bytes(self):
        stored = page_fixture.sample[:RECORD_SIZE * 3]
        self.store_file(stored)
        self.open_page()
        self.driver.find_element(By.ID, 'download-file').click()
        self.assertEqual(self.downloaded('Resource.qrb'), stored)

    def test_reset_asks_first_and_then_brings_the_sample_back(self):
        stored = page_fixture.sample[:RECORD_SIZE]
        self.store_file(stored)
        self.open_page()
        self.driver.find_element(By.ID, 'reset-file').click()
        self.driver.switch_to.alert.dismiss()
        self.assertEqual(self.stored_file(), stored)
        self.driver.find_element(By.ID, 'reset-file').click()
        self.driver.switch_to.alert.accept()
        wait_until(lambda: self.stored_file() == page_fixture.sample, what='the sample to be stored')

    def test_the_shot_button_and_f12_download_the_frame_as_pngs(self):
        self.open_page()
        self.driver.execute_script("localStorage.removeItem('qrb-shot-number')")
        self.driver.find_element(By.ID, 'take-shot').click()
        self.driver.find_element(By.ID, 'screen').click()
        ActionChains(self.driver).send_keys(Keys.F12).perform()
        for name in ('qrb-shot-0000.png', 'qrb-shot-0001.png'):
            shot = self.downloaded(name)
            self.assertEqual(shot[:8], b'\x89PNG\r\n\x1a\n')
            self.assertEqual(int.from_bytes(shot[16:20], 'big'), FRAME_WIDTH)
            self.assertEqual(int.from_bytes(shot[20:24], 'big'), FRAME_HEIGHT)
        # F12 never reaches the program: the editor still shows its screen.
        self.assertEqual(self.driver.execute_script('return qrbPage.running'), 'EditQRB')


class RecordButtonTest(PageTest):
    def test_record_and_record_again_download_a_gif_of_the_strokes_between(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        self.driver.execute_script("localStorage.removeItem('qrb-rec-number')")
        canvas = self.driver.find_element(By.ID, 'screen')
        record = self.driver.find_element(By.ID, 'record')
        record.click()
        wait_until(lambda: record.get_attribute('aria-pressed') == 'true', what='the recording to start')
        actions = ActionChains(self.driver)
        self.pointer_to(actions, canvas, 150, 30).click_and_hold()
        for x in range(152, 200, 2):
            self.pointer_to(actions, canvas, x, 30)
        actions.release().perform()
        wait_until(lambda: self.pixel(self.canvas_rgb(), 198, 30) == (0, 0, 0), what='the stroke')
        record.click()
        gif = self.downloaded('qrb-rec-0000.gif')
        self.assertEqual(gif[:6], b'GIF89a')
        wait_until(lambda: record.get_attribute('aria-pressed') == 'false', what='the recording to end')
        self.assertIn('qrb-rec-0000.gif', self.text_of('notice'))
        with tempfile.TemporaryDirectory(dir=page_fixture.scratch.name) as work:
            path = os.path.join(work, 'page.gif')
            with open(path, 'wb') as file:
                file.write(gif)
            frames = gif_frames(path)
        self.assertGreater(len(frames), 1, 'the stroke is recorded as it was painted')
        self.assertNotEqual(frames[0][1], frames[-1][1])
        # The recording ends; the program goes on.
        self.assertEqual(self.driver.execute_script('return qrbPage.running'), 'EditQRB')
        self.assertEqual(self.console_errors(), [])


if __name__ == '__main__':
    unittest.main(verbosity=2)
