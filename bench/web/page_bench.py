"""The page's figures in headless Chromium, served from 127.0.0.1: the
editor's first frame after navigation starts (a first visit, so the sample
file is made too), the size of each program's module and script as served
and gzip-compressed, the viewer's 151-picture show on the headless clock
inside the page, what one present to the canvas costs, and what a waiting
program costs (percent of a core, all of Chromium's processes, the median
of three rounds) beside a static page in the same rounds. scripts/bench.sh
runs it and prints one line per figure: name and median.

    /usr/bin/python3 bench/web/page_bench.py SITE RUNS"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                                'tests', 'web'))
from browser import Browser, PageServer  # noqa: E402

# The show of the 151 sample pictures ends before this retrace
# (scripts/bench.sh checks the same figure natively).
SHOW_RETRACES = 73000


def wait_for(driver, script, timeout=30):
    deadline = time.monotonic() + timeout
    while not driver.execute_script(script):
        if time.monotonic() > deadline:
            raise RuntimeError(f'timed out: {script}')
        time.sleep(0.01)


def first_frame(server):
    """Milliseconds from navigation to the editor's first frame, first visit."""
    browser = Browser()
    try:
        browser.driver.get(server.url)
        wait_for(browser.driver, 'return window.qrbPage && qrbPage.screen.firstFrame !== null')
        return browser.driver.execute_script('return qrbPage.screen.firstFrame')
    finally:
        browser.quit()


def show_in_page(driver):
    """Milliseconds of the viewer's 151-picture show, headless, in the page."""
    result = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        qrbPage.storage.load().then((bytes) => qrbPage.runHeadless({
          name: 'Kaboomer', script: `wait ${arguments[0]}\\nkey Space\\n`, file: bytes,
        })).then((result) => done([result.code, result.console, result.milliseconds]));""",
        SHOW_RETRACES)
    code, console, milliseconds = result
    if code != 0 or console:
        raise RuntimeError(f'the show ended with {code}: {console}')
    return milliseconds


def present_cost(driver, seconds=6):
    """Milliseconds a present costs, over the explosions of a shown viewer."""
    driver.execute_script("""
        qrbPage.startProgram('Kaboomer', ['34']);
        qrbPage.screen.presents = 0;
        qrbPage.screen.presentTime = 0;""")
    time.sleep(seconds)
    presents, total = driver.execute_script(
        'return [qrbPage.screen.presents, qrbPage.screen.presentTime]')
    return total / presents, presents


def process_tree(root):
    """root's descendants, by the parent of every process in /proc."""
    children = {}
    for name in os.listdir('/proc'):
        if not name.isdigit():
            continue
        try:
            with open(f'/proc/{name}/stat') as file:
                stat = file.read()
        except OSError:
            continue
        parent = int(stat[stat.rindex(')') + 2:].split()[1])
        children.setdefault(parent, []).append(int(name))
    found, todo = [], list(children.get(root, []))
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo += children.get(pid, [])
    return found


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open(f'/proc/{pid}/stat') as file:
                stat = file.read()
        except OSError:
            continue
        fields = stat[stat.rindex(')') + 2:].split()
        total += int(fields[11]) + int(fields[12])
    return total / os.sysconf('SC_CLK_TCK')


# Chromium's own work after a page loads (compiling, collecting garbage)
# goes on for some seconds; every page is left this long before it is
# measured.
IDLE_SETTLE_SECONDS = 30
# Rounds of the three waiting pages, one after the other; the median of each.
IDLE_ROUNDS = 3


def idle_percent(server, what, seconds=16):
    """Percent of a core Chromium spends while the page waits: a static
    page, the editor with nothing to do, or the viewer's title screen (each
    title lasts 241 retraces, so several are measured in turn)."""
    browser = Browser()
    try:
        driver = browser.driver
        if what == 'static':
            driver.get('data:text/html,<p>A page with nothing to do.</p>')
        else:
            driver.get(server.url)
            wait_for(driver, 'return window.qrbPage && qrbPage.screen.firstFrame !== null')
        time.sleep(IDLE_SETTLE_SECONDS)
        windows = [(0, seconds)] if what != 'viewer' else [(0.3, 2.8)] * round(seconds / 2.8)
        used = spent = 0.0
        for settle, window in windows:
            if what == 'viewer':
                driver.execute_script("qrbPage.startProgram('Kaboomer', ['7'])")
                wait_for(driver, "return qrbPage.running === 'Kaboomer'")
            time.sleep(settle)
            pids = process_tree(browser.driver.service.process.pid)
            before, started = cpu_seconds(pids), time.monotonic()
            time.sleep(window)
            used += cpu_seconds(pids) - before
            spent += time.monotonic() - started
        return 100 * used / spent
    finally:
        browser.quit()


def main():
    site, runs = sys.argv[1], int(sys.argv[2])
    for program in ('EditQRB', 'Kaboomer'):
        served = b''.join(open(os.path.join(site, f'{program}{ext}'), 'rb').read()
                          for ext in ('.js', '.wasm'))
        print(f'{program}_bytes {len(served)}')
        print(f'{program}_gzip_bytes {len(gzip.compress(served, 9))}')
    server = PageServer(site)
    try:
        idle = {what: [] for what in ('static', 'editor', 'viewer')}
        for _ in range(IDLE_ROUNDS):
            for what, figures in idle.items():
                figures.append(idle_percent(server, what))
        for what, figures in idle.items():
            print(f'idle_{what}_percent {statistics.median(figures):.2f}')
        print(f'first_frame_ms {statistics.median(first_frame(server) for _ in range(runs)):.1f}')
        browser = Browser()
        try:
            driver = browser.driver
            driver.get(server.url)
            wait_for(driver, 'return window.qrbPage && qrbPage.screen.firstFrame !== null')
            # The sample is stored while the editor starts.
            wait_for(driver, 'qrbPage.storage.load().then((bytes) => { window.benchFile = bytes; });'
                             'return window.benchFile != null')
            show = statistics.median(show_in_page(driver) for _ in range(runs))
            print(f'show_ms {show:.1f}')
            print(f'show_times_real_time {SHOW_RETRACES / 70 / (show / 1000):.0f}')
            costs = [present_cost(driver) for _ in range(3)]
            print(f'present_ms {statistics.median(cost for cost, _ in costs):.4f}')
            print(f'presents_counted {sum(count for _, count in costs)}')
        finally:
            browser.quit()
    finally:
        server.stop()


if __name__ == '__main__':
    main()
