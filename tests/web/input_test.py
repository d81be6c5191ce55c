"""The page's own edges of input in headless Chromium: the smallest file it
opens, the highest picture its viewer field takes, the Alt and Num Lock
states that go with a key, and a held F12. Runs with the other page tests
(see page_fixture.py), on the same helpers."""
import os
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_fixture  # noqa: E402
from page_fixture import RECORD_SIZE, PageTest, wait_until  # noqa: E402


# The fixture's server, browser and sample, for this file's tests.
setUpModule = page_fixture.setUpModule
tearDownModule = page_fixture.tearDownModule


class InputEdgeTest(PageTest):
    def press(self, **init):
        """A keydown on the screen as the browser would send it, with states
        (Num Lock, a held key's repeats) a test cannot set on the keyboard."""
        self.driver.execute_script("""
            document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown',
                Object.assign({ bubbles: true, cancelable: true }, arguments[0])));""", init)

    def open_editor_on_picture_0(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        wait_until(lambda: ' - picture 0 - dot' in self.driver.title, what='the editor on picture 0')

    def test_a_file_of_one_record_is_stored_and_shown(self):
        self.store_file(page_fixture.sample)
        self.open_page()
        chosen = page_fixture.sample[:RECORD_SIZE]
        self.open_from_disk(chosen, 'one-record.qrb')
        self.answer_question(True)
        wait_until(lambda: self.stored_file() == chosen, what='the one-record file to be stored')
        wait_until(lambda: ' - picture 0 - ' in self.driver.title, what='the editor on it')
        self.assertIn('1 picture.', self.text_of('notice'))

    def test_picture_150_starts_the_viewer_and_151_is_refused(self):
        self.open_editor_on_picture_0()
        field = self.driver.find_element(By.ID, 'picture-number')
        field.send_keys('151', Keys.ENTER)
        wait_until(lambda: 'from 0 to 150' in self.text_of('notice'), what='the refusal')
        self.assertEqual(self.driver.execute_script('return qrbPage.running'), 'EditQRB')
        field.clear()
        field.send_keys('150', Keys.ENTER)
        self.wait_for_frame('Kaboomer')
        self.assertEqual(self.text_of('notice'), '')

    def test_the_picture_field_takes_what_the_viewer_takes(self):
        # The viewer's own table of arguments (tests/viewer): a number the
        # viewer shows alone starts it on that picture; any other is refused
        # and the program running goes on.
        cases = [('7', 7), ('$96', 150), ('007', 7), ('-0', 0), ('+7', 7), ('$0096', 150),
                 ('$a', 10), ('151', None), ('-1', None), ('$97', None), ('$fF', None),
                 ('0x10', None), ('1e1', None), ('7x', None), ('7.0', None), ('$', None),
                 ('+', None), ('96$', None), ('- 1', None), ('2147483648', None)]
        self.open_editor_on_picture_0()
        field = self.driver.find_element(By.ID, 'picture-number')
        for text, picture in cases:
            with self.subTest(text):
                self.driver.execute_script(
                    "document.title = ''; document.getElementById('notice').textContent = ''")
                before = self.driver.execute_script('return qrbPage.running')
                field.clear()
                field.send_keys(text, Keys.ENTER)
                if picture is None:
                    wait_until(lambda: 'from 0 to 150' in self.text_of('notice'), what='the refusal')
                    self.assertEqual(self.driver.execute_script('return qrbPage.running'), before)
                else:
                    wait_until(lambda: self.driver.title.startswith(f'Kaboomer - picture {picture} - '),
                               what=f'the viewer on picture {picture}')
                    self.assertEqual(self.text_of('notice'), '')

    def test_keypad_3_with_num_lock_off_and_alt_held_is_page_down(self):
        # Page Down quits the editor; Alt held does not make it another key.
        self.open_editor_on_picture_0()
        self.press(code='Numpad3', key='PageDown', altKey=True)
        wait_until(lambda: self.driver.find_element(By.ID, 'ended').is_displayed(),
                   what='the editor to quit')
        self.assertEqual(self.text_of('ended-text'), 'EditQRB has ended.')

    def test_keypad_navigation_with_num_lock_on_gives_the_program_nothing(self):
        self.open_editor_on_picture_0()
        self.press(code='Numpad3', key='PageDown', modifierNumLock=True)
        # A key after it shows that the one before was taken, and did not quit.
        self.press(code='Digit5', key='5')
        wait_until(lambda: ' - fill' in self.driver.title, what='the fill tool')
        self.assertEqual(self.driver.execute_script('return qrbPage.running'), 'EditQRB')

    def test_holding_f12_takes_one_shot(self):
        self.open_editor_on_picture_0()
        self.driver.execute_script("""
            window.shotsTaken = 0;
            const encode = HTMLCanvasElement.prototype.toBlob;
            HTMLCanvasElement.prototype.toBlob = function (...args) {
              window.shotsTaken += 1;
              return encode.apply(this, args);
            };""")
        self.press(code='F12', key='F12')
        for _ in range(3):
            self.press(code='F12', key='F12', repeat=True)
        self.assertEqual(self.driver.execute_script('return window.shotsTaken'), 1)
        self.press(code='F12', key='F12')
        self.assertEqual(self.driver.execute_script('return window.shotsTaken'), 2)
        self.assertEqual(self.driver.execute_script('return qrbPage.running'), 'EditQRB')


if __name__ == '__main__':
    unittest.main(verbosity=2)
