"""Makes docs/images/web-page.png: the page as headless Chromium shows it,
the editor on picture 0 of the sample file; and docs/images/web-recover.png:
Recover after two pictures painted on and left unsaved. Needs the page
built (./web.sh).

    /usr/bin/python3 docs/make-web-image.py"""
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))
from browser import Browser, PageServer  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402


def wait_for(driver, script, what):
    deadline = time.monotonic() + 30
    while not driver.execute_script(script):
        if time.monotonic() > deadline:
            raise RuntimeError(f'timed out waiting for {what}')
        time.sleep(0.05)


def paint_and_leave(driver, stroke):
    """A stroke of the large brush across the canvas, then the next picture."""
    canvas = driver.find_element(By.ID, 'screen')
    box = canvas.rect

    def at(x, y):
        return (round((x + 0.5) * box['width'] / 320 - box['width'] / 2),
                round((y + 0.5) * box['height'] / 200 - box['height'] / 2))

    ActionChains(driver).send_keys('9').perform()
    actions = ActionChains(driver).move_to_element_with_offset(canvas, *at(*stroke[0])).click_and_hold()
    for (x0, y0), (x1, y1) in zip(stroke, stroke[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0)) // 2
        for step in range(1, steps + 1):
            actions.move_to_element_with_offset(
                canvas, *at(x0 + (x1 - x0) * step // steps, y0 + (y1 - y0) * step // steps))
    actions.release().perform()
    wait_for(driver, 'return qrbPage.unsaved', 'the stroke')
    ActionChains(driver).send_keys('+').perform()
    wait_for(driver, 'return !qrbPage.unsaved', 'the next picture')


def recover_image(server):
    browser = Browser(window_size='1100,760')
    try:
        driver = browser.driver
        driver.get(server.url)
        wait_for(driver, 'return window.qrbPage && qrbPage.screen.firstFrame !== null',
                 'the first frame')
        driver.execute_script("document.getElementById('screen').focus()")
        paint_and_leave(driver, [(100, 40), (140, 60), (180, 50), (220, 70)])
        paint_and_leave(driver, [(120, 150), (160, 130), (200, 150)])
        driver.find_element(By.ID, 'recover-file').click()
        wait_for(driver, "return document.querySelectorAll('#kept-list li').length === 2",
                 'the kept pictures')
        time.sleep(0.5)
        driver.save_screenshot(os.path.join(ROOT, 'docs', 'images', 'web-recover.png'))
    finally:
        browser.quit()


def main():
    server = PageServer(os.path.join(ROOT, 'build-web', 'site'))
    browser = Browser(window_size='1100,760')
    try:
        driver = browser.driver
        driver.get(server.url)
        deadline = time.monotonic() + 30
        while not driver.execute_script(
                'return window.qrbPage && qrbPage.screen.firstFrame !== null'):
            if time.monotonic() > deadline:
                raise RuntimeError('the editor showed no frame')
            time.sleep(0.05)
        time.sleep(0.5)
        driver.save_screenshot(os.path.join(ROOT, 'docs', 'images', 'web-page.png'))
    finally:
        browser.quit()
    try:
        recover_image(server)
    finally:
        server.stop()


if __name__ == '__main__':
    main()
