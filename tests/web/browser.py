"""Headless Chromium driven through WebDriver, and a local server of the
page, for the page's tests and its benchmark. Both are started by the
caller and stopped by it."""
import functools
import http.server
import os
import re
import shutil
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def site_policy(directory):
    """The Content-Security-Policy that the site's index.html states."""
    with open(os.path.join(directory, 'index.html'), encoding='utf-8') as page:
        found = re.search(r'http-equiv="Content-Security-Policy"\s+content="([^"]+)"', page.read())
    return found.group(1) if found else None


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json'}
    policy = None

    def end_headers(self):
        if self.policy:
            self.send_header('Content-Security-Policy', self.policy)
        super().end_headers()

    def log_message(self, *args):
        pass


class PageServer:
    """Serves a directory on 127.0.0.1 on a free port, every file with the
    page's own Content-Security-Policy as a header too, as a server that
    can send headers would: the service worker, which no page's meta
    reaches, then runs under it as well."""

    def __init__(self, directory):
        policy = type('PolicyHandler', (QuietHandler,), {'policy': site_policy(directory)})
        handler = functools.partial(policy, directory=directory)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}/'
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


class Browser:
    """A fresh headless Chromium with its own profile and download folder,
    or one started again on the profile another left (which it then owns).
    A hidden tab is throttled as in a person's browser: chromedriver's
    switches that turn the throttling off are left out."""

    def __init__(self, window_size='1280,1024', profile=None):
        self.profile = profile or tempfile.mkdtemp(prefix='qrb-chromium-')
        self.downloads = os.path.join(self.profile, 'downloads')
        os.makedirs(self.downloads, exist_ok=True)
        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        for flag in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update',
                     '--disable-sync', f'--window-size={window_size}',
                     f'--user-data-dir={self.profile}'):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        options.add_experimental_option('excludeSwitches', [
            'disable-background-timer-throttling', 'disable-backgrounding-occluded-windows'])
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        options.add_experimental_option('prefs', {
            'download.default_directory': self.downloads,
            'download.prompt_for_download': False,
        })
        self.driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
        self.driver.set_script_timeout(120)
        self.driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                    {'behavior': 'allow', 'downloadPath': self.downloads})

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
