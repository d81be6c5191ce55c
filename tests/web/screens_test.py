"""The page on other screens and with other hands: a phone's size and
fingers, a pen, the click that gives the screen the keyboard and the key
that takes it back, the notice line, and a tab hidden during a show. Runs
with page_fixture.py (same browser, server and sample), from ./test.sh:

    /usr/bin/python3 -m unittest discover -v -s tests/web -p "*_test.py"
"""
import os
import re
import shutil
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_fixture  # noqa: E402
from page_fixture import FRAME_HEIGHT, FRAME_WIDTH, PageTest, wait_until  # noqa: E402


# The fixture's server, browser and sample, for this file's tests.
setUpModule = page_fixture.setUpModule
tearDownModule = page_fixture.tearDownModule


PHONE = {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True}
DESKTOP = {'width': 1280, 'height': 800, 'deviceScaleFactor': 1, 'mobile': False}
# The sizes a notice must be seen whole at: a phone on its side, and a
# 1280 x 800 window at 200 % zoom.
LANDSCAPE_PHONE = {'width': 844, 'height': 390, 'deviceScaleFactor': 3, 'mobile': True}
ZOOMED = {'width': 640, 'height': 400, 'deviceScaleFactor': 2, 'mobile': False}
LONG_NOTICE = ('"a-file-with-a-rather-long-name-of-its-own.qrb" could not be stored: the '
               "browser's storage for this site is full, or it refuses to keep anything more. "
               'The stored file is unchanged.')
PICTURE_AREA = (range(100, 280, 3), range(20, 180, 3))


class ScreenTest(PageTest):
    def emulate(self, metrics, touch):
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', metrics)
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                    {'enabled': touch, 'maxTouchPoints': 5})
        self.addCleanup(self.driver.execute_cdp_cmd, 'Emulation.clearDeviceMetricsOverride', {})
        self.addCleanup(self.driver.execute_cdp_cmd, 'Emulation.setTouchEmulationEnabled',
                        {'enabled': False})

    def canvas_box(self):
        self.canvas_fitted()
        return self.driver.execute_script(
            "const box = document.getElementById('screen').getBoundingClientRect();"
            'return [box.left, box.top, box.width, box.height];')

    def client_point(self, x, y):
        """Where frame pixel (x, y) is on the page, in CSS pixels."""
        left, top, width, height = self.canvas_box()
        return (left + (x + 0.5) * width / FRAME_WIDTH, top + (y + 0.5) * height / FRAME_HEIGHT)

    def colour_at(self, x, y):
        """The colour of a frame pixel, the mouse's cursor moved off the picture first."""
        presents = self.driver.execute_script('return qrbPage.screen.presents')
        # Each time to another place, so the cursor does move.
        self.away = 24 if getattr(self, 'away', 10) == 10 else 10
        px, py = self.client_point(self.away, 195)
        self.driver.execute_cdp_cmd('Input.dispatchMouseEvent',
                                    {'type': 'mouseMoved', 'x': px, 'y': py})
        wait_until(lambda: self.driver.execute_script('return qrbPage.screen.presents') > presents,
                   what='the cursor to move')
        return self.pixel(self.canvas_rgb(), x, y)

    def pixel_not_coloured(self, *colours):
        """A frame pixel of the picture whose colour is none of these."""
        return self.pixels_not_coloured(1, *colours)[0]

    def pixels_not_coloured(self, count, *colours):
        """That many frame pixels of the picture, each of another picture
        pixel, whose colour is none of these."""
        self.colour_at(0, 0)
        rgb = self.canvas_rgb()
        found = [(x, y) for y in PICTURE_AREA[1] for x in PICTURE_AREA[0]
                 if self.pixel(rgb, x, y) not in colours]
        if len(found) < count:
            raise AssertionError('no such pixels in the picture')
        return found[:count]

    def buttons_held(self):
        return self.driver.execute_script('return qrbPage.screen.buttons')

    def touch(self, kind, *points):
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': kind,
            'touchPoints': [{'x': x, 'y': y, 'id': n} for n, (x, y) in enumerate(points)]})

    def tap(self, x, y):
        point = self.client_point(x, y)
        self.touch('touchStart', point)
        self.touch('touchEnd')


class LayoutTest(ScreenTest):
    def test_the_screen_fills_a_phone_and_keeps_a_whole_scale_on_a_desktop(self):
        for name, metrics, touch in (('phone', PHONE, True), ('desktop', DESKTOP, False)):
            with self.subTest(name):
                self.emulate(metrics, touch)
                self.open_page()
                shown = self.driver.execute_script("""
                    const box = document.getElementById('screen').getBoundingClientRect();
                    const controls = [...document.querySelectorAll('button, input')]
                      .filter((control) => control.offsetParent !== null)
                      .map((control) => control.getBoundingClientRect().height);
                    return {
                      width: box.width, height: box.height, left: box.left, right: box.right,
                      ratio: devicePixelRatio, page: innerWidth,
                      scrolls: document.documentElement.scrollWidth > innerWidth,
                      smallest: Math.min(...controls),
                      sampling: getComputedStyle(document.getElementById('screen')).imageRendering,
                    };""")
                self.assertFalse(shown['scrolls'], 'the page scrolls sideways')
                self.assertEqual(shown['sampling'], 'pixelated')
                device_width = shown['width'] * shown['ratio']
                self.assertAlmostEqual(shown['height'] * shown['ratio'], device_width * 3 / 4, delta=1)
                if touch:
                    self.assertEqual((shown['left'], shown['right']), (0, shown['page']))
                    self.assertGreaterEqual(shown['smallest'], 44)
                else:
                    self.assertEqual(device_width % FRAME_WIDTH, 0, 'a whole scale')
                    self.assertGreater(device_width, FRAME_WIDTH)
                self.doCleanups()

    def test_a_notice_never_moves_the_screen(self):
        for name, metrics, touch in (('phone', PHONE, True), ('desktop', DESKTOP, False)):
            with self.subTest(name):
                self.emulate(metrics, touch)
                self.open_page()
                before = self.canvas_box()
                field = self.driver.find_element(By.ID, 'picture-number')
                field.send_keys('x')
                self.driver.find_element(By.ID, 'start-viewer').click()
                wait_until(lambda: 'whole number' in self.text_of('notice'), what='the notice')
                self.assertEqual(self.canvas_box(), before)
                self.doCleanups()


    def test_a_notice_is_shown_whole_at_every_size(self):
        for name, metrics, touch in (('portrait phone', PHONE, True),
                                     ('landscape phone', LANDSCAPE_PHONE, True),
                                     ('200 % zoom', ZOOMED, False)):
            for text in ('Kaboomer shows a picture from 0 to 150.', LONG_NOTICE):
                with self.subTest(name, text=text[:20]):
                    self.emulate(metrics, touch)
                    self.open_page()
                    self.driver.execute_script(
                        "document.getElementById('notice').textContent = arguments[0]", text)
                    self.canvas_fitted()
                    box = self.driver.execute_script("""
                        const notice = document.getElementById('notice');
                        const box = notice.getBoundingClientRect();
                        return { top: box.top, bottom: box.bottom, height: box.height,
                                 scrolled: notice.scrollHeight, shown: notice.clientHeight,
                                 view: innerHeight };""")
                    self.assertGreater(box['height'], 0)
                    self.assertGreaterEqual(box['top'], 0)
                    self.assertLessEqual(box['bottom'], box['view'])
                    self.assertLessEqual(box['scrolled'], box['shown'], 'the notice is cut')
                    self.doCleanups()

    def test_the_refusal_of_a_picture_is_seen_on_a_phone_on_its_side(self):
        self.emulate(LANDSCAPE_PHONE, True)
        self.open_page()
        field = self.driver.find_element(By.ID, 'picture-number')
        field.send_keys('151', Keys.ENTER)
        wait_until(lambda: 'from 0 to 150' in self.text_of('notice'), what='the refusal')
        self.assertTrue(self.driver.find_element(By.ID, 'notice').is_displayed())
        self.assertGreater(self.driver.find_element(By.ID, 'notice').size['height'], 0)


class FocusTest(ScreenTest):
    def focused(self):
        return self.driver.execute_script('return document.activeElement.id')

    def ring(self):
        return self.driver.execute_script(
            "const style = getComputedStyle(document.getElementById('screen'));"
            'return [style.outlineStyle, style.outlineWidth, style.outlineColor];')

    def test_ctrl_f6_leaves_the_screen_for_the_page_and_the_program_never_sees_it(self):
        self.open_page()
        self.driver.execute_script("""
            window.given = [];
            const queue = qrbPage.screen.queue;
            const push = queue.push;
            queue.push = function (...inputs) { window.given.push(...inputs); return push.apply(this, inputs); };
            document.getElementById('record').focus();""")
        self.assertEqual(self.ring()[0], 'none')
        # Tab from the last button reaches the screen, which shows its ring;
        # there Tab is the program's key, and the focus stays.
        for _ in range(2):
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            self.assertEqual(self.focused(), 'screen')
        style, width, colour = self.ring()
        self.assertEqual((style, width), ('solid', '3px'))
        self.assertEqual(colour, 'rgb(255, 208, 128)')
        wait_until(lambda: self.driver.execute_script(
            'return window.given.some((input) => input[1] === 0x2b)'), what='Tab given to the program')
        self.driver.execute_script('window.given.length = 0')
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.F6).key_up(Keys.CONTROL).perform()
        self.assertEqual(self.focused(), 'start-editor')
        self.assertEqual(self.ring()[0], 'none')
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(self.focused(), 'start-viewer')
        self.assertEqual(self.driver.execute_script('return window.given'), [])
        self.assertEqual(self.driver.execute_script('return qrbPage.running'), 'EditQRB')

    def test_the_click_that_gives_the_keyboard_does_not_paint_and_the_next_does(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        self.driver.find_element(By.ID, 'picture-number').click()
        first, second = self.pixels_not_coloured(2, (0, 0, 0))

        def click(x, y):
            px, py = self.client_point(x, y)
            for kind in ('mousePressed', 'mouseReleased'):
                self.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
                    'type': kind, 'x': px, 'y': py, 'button': 'left', 'clickCount': 1})

        def focused():
            return self.driver.execute_script(
                "return document.activeElement === document.getElementById('screen')")

        self.assertFalse(focused())
        click(*first)
        self.assertTrue(focused())
        click(*second)
        # The program takes its input in order: once the second click's
        # dot is there, the first click has been taken too.
        wait_until(lambda: self.colour_at(*second) == (0, 0, 0), what='the dot')
        self.assertNotEqual(self.colour_at(*first), (0, 0, 0))


class TouchTest(ScreenTest):
    def setUp(self):
        super().setUp()
        self.emulate(PHONE, True)
        self.store_file(page_fixture.sample)
        self.open_page()

    def test_a_tap_paints_with_the_left_button(self):
        x, y = self.pixel_not_coloured((0, 0, 0))
        self.tap(x, y)
        wait_until(lambda: self.colour_at(x, y) == (0, 0, 0), what='the dot')
        self.assertEqual(self.buttons_held(), 0)

    def test_a_finger_moved_at_once_draws_and_is_never_the_right_button(self):
        x, y = self.pixel_not_coloured((0, 0, 0))
        start = self.client_point(x, y)
        self.touch('touchStart', start)
        # A timer of the page's due after the long press's: the browser
        # runs timers in the order they fall due, so once it has run, the
        # long press would have come.
        self.driver.execute_script(
            'window.pastLongPress = false; setTimeout(() => { window.pastLongPress = true; }, 450)')
        self.touch('touchMove', (start[0] + 30, start[1]))
        wait_until(lambda: self.buttons_held() == 1, what='the left button')
        wait_until(lambda: self.driver.execute_script('return window.pastLongPress'),
                   what='the time of a long press')
        self.assertEqual(self.buttons_held(), 1)
        self.touch('touchEnd')
        wait_until(lambda: self.buttons_held() == 0, what='the release')

    def test_the_right_button_picks_a_colour_by_long_press_second_finger_or_pen(self):
        def long_press(point):
            self.touch('touchStart', point)
            wait_until(lambda: self.buttons_held() == 2, what='the long press')
            self.touch('touchEnd')

        def second_finger(point):
            self.touch('touchStart', point)
            self.touch('touchStart', point, (point[0] + 40, point[1] + 40))
            wait_until(lambda: self.buttons_held() == 2, what='the second finger')
            self.touch('touchEnd')

        def pen_barrel(point):
            x, y = point
            for kind, buttons in (('mousePressed', 3), ('mouseReleased', 0)):
                self.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
                    'type': kind, 'x': x, 'y': y, 'button': 'right', 'buttons': buttons,
                    'clickCount': 1, 'pointerType': 'pen'})

        painted = [(0, 0, 0)]
        for name, right_press in (('long press', long_press), ('second finger', second_finger),
                                  ('pen barrel', pen_barrel)):
            with self.subTest(name):
                source = self.pixel_not_coloured(*painted)
                colour = self.colour_at(*source)
                right_press(self.client_point(*source))
                target = self.pixel_not_coloured(colour, *painted)
                if name == 'pen barrel':
                    self.pen_tap(target)
                else:
                    self.tap(*target)
                wait_until(lambda: self.colour_at(*target) == colour,
                           what=f'the colour picked by {name}')
                painted.append(colour)
                self.assertEqual(self.buttons_held(), 0)

    def pen_tap(self, target):
        px, py = self.client_point(*target)
        for kind, buttons in (('mousePressed', 1), ('mouseReleased', 0)):
            self.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
                'type': kind, 'x': px, 'y': py, 'button': 'left', 'buttons': buttons,
                'clickCount': 1, 'pointerType': 'pen'})

    def watch_inputs(self):
        """Notes every input the page queues for the program."""
        self.driver.execute_script("""
            window.queued = [];
            const queue = qrbPage.screen.queue;
            const push = queue.push;
            queue.push = function (...inputs) {
              window.queued.push(...inputs.map((input) => [...input]));
              return push.apply(this, inputs);
            };""")

    def test_a_tap_is_a_key_for_the_viewer_and_a_finger_dragged_is_none(self):
        self.driver.execute_script("qrbPage.startProgram('Kaboomer', ['7'])")
        self.wait_for_frame('Kaboomer')
        self.watch_inputs()
        start = self.client_point(160, 100)
        for name, moves, keys in (('tap', [], 1), ('drag', [(start[0] + 30, start[1])], 0)):
            with self.subTest(name):
                self.driver.execute_script('window.queued = []')
                self.touch('touchStart', start)
                for point in moves:
                    self.touch('touchMove', point)
                self.touch('touchEnd')
                # The finger's key comes before its release.
                wait_until(lambda: [4, 1, 0] in self.driver.execute_script('return window.queued'),
                           what='the release')
                queued = self.driver.execute_script('return window.queued')
                self.assertEqual([input for input in queued if input[0] == 2], [[2, 32]] * keys)

    def test_a_pointercancel_lets_go_of_the_buttons_held(self):
        # On no control, so nothing is painted.
        point = self.client_point(10, 195)

        def finger():
            self.touch('touchStart', point)
            self.touch('touchMove', (point[0] + 30, point[1]))

        def mouse():
            self.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
                'type': 'mousePressed', 'x': point[0], 'y': point[1], 'button': 'left',
                'buttons': 1, 'clickCount': 1})
            self.addCleanup(self.driver.execute_cdp_cmd, 'Input.dispatchMouseEvent', {
                'type': 'mouseReleased', 'x': point[0], 'y': point[1], 'button': 'left',
                'buttons': 0, 'clickCount': 1})

        # The browser cancels a finger itself; a mouse's cancel no test can
        # make the browser send, so the page is given one.
        def mouse_cancel():
            self.driver.execute_script("""
                document.getElementById('screen').dispatchEvent(new PointerEvent('pointercancel',
                  { bubbles: true, pointerId: 1, pointerType: 'mouse' }));""")

        for name, press, cancel in (('finger', finger, lambda: self.touch('touchCancel')),
                                    ('mouse', mouse, mouse_cancel)):
            with self.subTest(name):
                self.driver.execute_script("document.getElementById('screen').focus()")
                press()
                wait_until(lambda: self.buttons_held() == 1, what='the left button')
                cancel()
                wait_until(lambda: self.buttons_held() == 0, what='the button let go')

    def test_taps_are_keys_for_the_viewer(self):
        self.driver.execute_script("qrbPage.startProgram('Kaboomer', ['7'])")
        self.wait_for_frame('Kaboomer')
        for _ in range(3):
            if self.driver.find_element(By.ID, 'ended').is_displayed():
                break
            self.tap(160, 100)
            time.sleep(0.3)
        wait_until(lambda: self.driver.find_element(By.ID, 'ended').is_displayed(), timeout=30,
                   what='the end of the show')
        self.assertEqual(self.text_of('ended-text'), 'Kaboomer has ended.')


class HiddenTabTest(ScreenTest):
    """A show hidden in a background tab (throttled as in a person's
    browser) holds where it was and goes on from there when shown again."""

    HIDDEN_SECONDS = 3
    RETRACE_MS = 1000 / 70

    def watch_titles(self):
        self.driver.execute_script("""
            window.titles = [];
            new MutationObserver(() => titles.push(
              [document.title, qrbPage.pageClock.now(), performance.now()]))
              .observe(document.querySelector('title'), { childList: true, characterData: true,
                                                          subtree: true });""")

    def title_times(self, picture):
        """Page clock and real time, in ms, at which the picture's title came."""
        name = f'Kaboomer - picture {picture} - EditQRB and Kaboomer'
        return wait_until(lambda: next(([clock, real] for title, clock, real in self.driver.execute_script(
            'return window.titles') if title == name), None), timeout=60, what=f'the title of {picture}')

    def show_until_second_title(self, hide):
        self.store_file(page_fixture.sample)
        self.open_page()
        self.watch_titles()
        self.driver.execute_script("qrbPage.startProgram('Kaboomer', [])")
        first = self.title_times(0)
        if hide:
            time.sleep(1)
            shown = self.driver.current_window_handle
            hides = self.driver.execute_script('return qrbPage.pageClock.hides')
            self.driver.switch_to.new_window('tab')
            time.sleep(self.HIDDEN_SECONDS)
            self.driver.close()
            self.driver.switch_to.window(shown)
            self.driver.execute_cdp_cmd('Page.bringToFront', {})
            self.assertEqual(self.driver.execute_script('return qrbPage.pageClock.hides'), hides + 1)
        second = self.title_times(1)
        return [(b - a) / self.RETRACE_MS for a, b in zip(first, second)]

    def test_a_hidden_show_resumes_where_it_was(self):
        clock, real = self.show_until_second_title(hide=False)
        self.assertAlmostEqual(clock, real, delta=2)
        hidden_clock, hidden_real = self.show_until_second_title(hide=True)
        # On the page's clock the hidden show took as long as the one
        # watched throughout; the hidden seconds came on top in real time.
        self.assertAlmostEqual(hidden_clock, clock, delta=10)
        self.assertGreater(hidden_real - hidden_clock, self.HIDDEN_SECONDS * 70 * 0.8)


class OfflineTest(ScreenTest):
    def test_the_site_opens_with_no_network_and_says_once_that_a_new_build_came(self):
        site = page_fixture.PageServer(page_fixture.SITE)
        stopped = False
        try:
            self.driver.get(site.url)
            wait_until(lambda: self.driver.execute_script(
                'return !!navigator.serviceWorker.controller'), timeout=60, what='the kept site')
            wait_until(lambda: self.stored_file() is not None, what='the sample to be stored')
            self.assertEqual(self.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {}),
                             {'installabilityErrors': []})
            # A first visit has no last visit to have been updated since.
            self.driver.refresh()
            self.wait_for_frame()
            wait_until(lambda: self.driver.execute_script(
                "return localStorage.getItem('qrb-site-version') !== null"), what='the version to be seen')
            self.assertNotIn('updated', self.text_of('notice'))
            self.driver.execute_script("localStorage.setItem('qrb-site-version', 'an older build')")
            site.stop()
            stopped = True
            for says in (True, False):
                self.driver.refresh()
                self.wait_for_frame()
                wait_until(lambda: self.driver.execute_script(
                    "return localStorage.getItem('qrb-site-version') !== 'an older build'"),
                    what='the version to be seen')
                self.assertEqual('updated' in self.text_of('notice'), says)
                self.assertEqual(self.stored_file(), page_fixture.sample)
                self.assertEqual(self.text_of('output'), '')
        finally:
            if not stopped:
                site.stop()

    def test_a_new_build_is_taken_whole_at_the_next_visit(self):
        """A new build, served while the browser's HTTP cache still holds the
        files of the one before (a day old, so the cache takes them as
        fresh), comes whole on the visit after the old pages closed."""
        site = tempfile.mkdtemp(prefix='qrb-site-')
        self.addCleanup(shutil.rmtree, site, ignore_errors=True)
        shutil.copytree(page_fixture.SITE, site, dirs_exist_ok=True)
        a_day_ago = time.time() - 86400
        for name in os.listdir(site):
            os.utime(os.path.join(site, name), (a_day_ago, a_day_ago))
        server = page_fixture.PageServer(site)
        self.addCleanup(server.stop)
        self.driver.get(server.url)
        wait_until(lambda: self.driver.execute_script(
            'return !!navigator.serviceWorker.controller'), timeout=60, what='the kept site')
        self.driver.refresh()
        self.wait_for_frame()
        wait_until(lambda: self.driver.execute_script(
            "return localStorage.getItem('qrb-site-version') !== null"), what='the version to be seen')

        # The new build: another page and another worker.
        for name, old, new in (('index.html', 'Pictures you save stay in this browser.', 'A new build.'),
                               ('service_worker.js', r"kVersion = '[0-9a-f]+'", "kVersion = 'a-new-build'")):
            path = os.path.join(site, name)
            with open(path, encoding='utf-8') as file:
                text = file.read()
            with open(path, 'w', encoding='utf-8') as file:
                file.write(re.sub(old, new, text))
        # A visit finds the new worker, which waits for this page to close.
        self.driver.refresh()
        self.wait_for_frame()
        wait_until(lambda: self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            navigator.serviceWorker.getRegistration().then((r) => done(Boolean(r && r.waiting)));"""),
            timeout=60, what='the new worker')
        self.assertNotIn('A new build.', self.driver.find_element(By.CSS_SELECTOR, '.help').text)
        # The new worker takes over once the old page has gone; until then
        # a visit may still be the old worker's, so the page is left and
        # visited again until the new build shows.

        def new_build_shown():
            self.driver.get('about:blank')
            self.driver.get(server.url)
            self.wait_for_frame()
            return 'A new build.' in self.driver.find_element(By.CSS_SELECTOR, '.help').text

        wait_until(new_build_shown, timeout=60, what='the new build')
        self.assertEqual(self.text_of('output'), '')


if __name__ == '__main__':
    unittest.main(verbosity=2)
