"""Makes docs/images/web-page.png: the page as headless Chromium shows it,
the editor on picture 0 of the sample file. Needs the page built (./web.sh).

    /usr/bin/python3 docs/make-web-image.py"""
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))
from browser import Browser, PageServer  # noqa: E402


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
        server.stop()


if __name__ == '__main__':
    main()
