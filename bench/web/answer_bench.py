"""How fast the page answers a person, and what it costs while it waits, for
two builds of the page side by side in one run (each in a headless Chromium
of its own, served from 127.0.0.1, the same inputs at the same moments):

- input to screen: a real click on the editor's canvas to the frame with
  the dot drawn on the canvas, and a real `+` to the frame of the next
  picture, after the editor was left alone 0.2, 2, 5 and 30 s (and a
  random part of a quarter second more), and while painting: the pointer
  moved with the button held, to the frame with the stroke at its new
  place. From the input's event time to the end of the canvas's drawing of
  that frame; median and 95th percentile of the trials. Beside it the
  program's own reaction, from headless runs of the native build: the
  retraces from the input to the changed frame.
- waiting: percent of a core, all of Chromium's processes, for a static
  page, the editor left waiting and the viewer's title wait of each build
  (page_bench.py's measure), median of the rounds.

    /usr/bin/python3 bench/web/answer_bench.py BEFORE_SITE AFTER_SITE [TRIALS] [ROUNDS]

TRIALS (20) trials at each idle length but 30 s, which gets a third of them,
at least 3; ROUNDS (3) rounds of the waiting pages. Needs build/bin (the
native EditQRB and qrb)."""
import concurrent.futures
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))
sys.path.insert(0, HERE)
from browser import Browser, PageServer  # noqa: E402
from page_bench import idle_percent, wait_for  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

NATIVE = os.path.join(ROOT, 'build', 'bin')
RETRACE_MS = 1000 / 70
IDLE_SECONDS = [0.2, 2, 5, 30]
# Where dots go: picture pixels of the editor's canvas (72..295, 8..193 on
# the screen), a new one for every trial.
DOTS = [(x, y) for y in range(14, 190, 8) for x in range(78, 292, 8)]

# Each present noted with its time, and each input event with its own.
HOOK = """
  const screen = qrbPage.screen;
  const present = screen.present;
  window.benchPresents = [];
  window.benchInputs = [];
  screen.present = function (...values) {
    present.apply(screen, values);
    benchPresents.push(performance.now());
  };
  const canvas = document.getElementById('screen');
  for (const type of ['pointerdown', 'pointermove', 'keydown']) {
    canvas.addEventListener(type, (event) => benchInputs.push([type, event.timeStamp]), true);
  }
"""


def reaction(script_before, action):
    """Retraces from an input at a retrace to the first dump that shows its
    answer, in a headless run of the native editor on the sample."""
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([os.path.join(NATIVE, 'qrb'), 'sample', os.path.join(work, 'pictures')],
                       check=True, stdout=subprocess.DEVNULL)
        lines = [script_before, 'wait 20', 'dump 0.dump', action]
        lines += [f'wait 1\ndump {n}.dump' for n in range(1, 6)]
        with open(os.path.join(work, 'script.txt'), 'w') as out:
            out.write('\n'.join(lines) + '\n')
        # Stopped once the dumps are written, whatever it asks then.
        env = dict(os.environ, QRB_DISPLAY='headless', QRB_INPUT='script.txt', QRB_RECOVERY='off',
                   QRB_MAX_FRAMES='100')
        subprocess.run([os.path.join(NATIVE, 'EditQRB'), 'pictures'], cwd=work, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        dumps = []
        for n in range(6):
            with open(os.path.join(work, f'{n}.dump'), 'rb') as dump:
                dumps.append(dump.read())
    return next(n for n in range(1, 6) if dumps[n] != dumps[0])


class Session:
    """One build's page in a browser of its own, the editor on the sample."""

    def __init__(self, site):
        self.server = PageServer(site)
        self.browser = Browser()
        self.driver = self.browser.driver
        self.driver.get(self.server.url)
        wait_for(self.driver, 'return window.qrbPage && qrbPage.running === "EditQRB" && '
                              'qrbPage.screen.firstFrame !== null')
        self.driver.execute_script(HOOK)
        self.canvas = self.driver.find_element(By.ID, 'screen')
        self.width, self.height = self.driver.execute_script(
            'const box = arguments[0].getBoundingClientRect(); return [box.width, box.height];',
            self.canvas)

    def close(self):
        try:
            self.browser.quit()
        finally:
            self.server.stop()

    def offset(self, x, y):
        return (round((x + 0.5) * self.width / 320 - self.width / 2),
                round((y + 0.5) * self.height / 200 - self.height / 2))

    def pixel(self, x, y):
        return self.driver.execute_script(
            "return [...document.getElementById('screen').getContext('2d')"
            '.getImageData(arguments[0], arguments[1], 1, 1).data.slice(0, 3)]', x, y)

    def move_to(self, x, y):
        ActionChains(self.driver).move_to_element_with_offset(self.canvas, *self.offset(x, y)).perform()

    def answered(self, kind):
        """Milliseconds from the last input of kind to the first present after it."""
        def latest():
            return self.driver.execute_script(
                'const input = benchInputs.filter((entry) => entry[0] === arguments[0]).pop();'
                'const shown = input && benchPresents.find((at) => at >= input[1]);'
                'return shown === undefined ? null : shown - input[1];', kind)
        deadline = time.monotonic() + 10
        while (answer := latest()) is None:
            if time.monotonic() > deadline:
                raise RuntimeError(f'no frame after the {kind}')
            time.sleep(0.01)
        return answer

    def clear(self):
        self.driver.execute_script('benchInputs.length = 0; benchPresents.length = 0;')

    def click_after(self, quiet, dot):
        self.move_to(*dot)
        time.sleep(quiet)
        self.clear()
        ActionChains(self.driver).click().perform()
        return self.answered('pointerdown')

    def key_after(self, quiet):
        time.sleep(quiet)
        self.clear()
        ActionChains(self.driver).send_keys('+').perform()
        return self.answered('keydown')

    def painting(self, dots, pauses):
        """A stroke through the dots: the answer to each move after the first."""
        self.move_to(*dots[0])
        ActionChains(self.driver).click_and_hold().perform()
        answers = []
        for dot, pause in zip(dots[1:], pauses):
            time.sleep(pause)
            self.clear()
            self.move_to(*dot)
            answers.append(self.answered('pointermove'))
        ActionChains(self.driver).release().perform()
        return answers


def next_dot(sessions, dots):
    """The next place where a dot changes what every page shows: a pixel of
    the picture not yet painted the colour a dot has (black)."""
    return next(dot for dot in dots if all(session.pixel(*dot) != [0, 0, 0] for session in sessions))


def p95(values):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, round(0.95 * (len(ordered) - 1)))]


def side_by_side(sessions, work):
    """work(session) for each session at once; their results in order."""
    barrier = threading.Barrier(len(sessions))

    def run(session):
        barrier.wait()
        return work(session)
    with concurrent.futures.ThreadPoolExecutor(len(sessions)) as pool:
        return list(pool.map(run, sessions))


def input_to_screen(sites, trials):
    sessions = [Session(site) for site in sites]
    figures = {}
    try:
        chance = random.Random(29)
        for kind in ('key', 'click'):
            dots = iter(DOTS)
            for quiet in IDLE_SECONDS:
                times = trials if quiet < 30 else max(3, trials // 3)
                for _ in range(times):
                    wait = quiet + chance.uniform(0, 0.25)
                    if kind == 'key':
                        answers = side_by_side(sessions, lambda s: s.key_after(wait))
                    else:
                        dot = next_dot(sessions, dots)
                        answers = side_by_side(sessions, lambda s: s.click_after(wait, dot))
                    for site, answer in zip(sites, answers):
                        figures.setdefault((kind, quiet, site), []).append(answer)
        stroke = [next_dot(sessions, dots) for _ in range(trials + 1)]
        pauses = [chance.uniform(0.05, 0.1) for _ in range(trials)]
        for site, answers in zip(sites, side_by_side(sessions, lambda s: s.painting(stroke, pauses))):
            figures[('stroke', 0, site)] = answers
    finally:
        for session in sessions:
            session.close()
    return figures


def waiting_cost(sites, rounds):
    servers = [PageServer(site) for site in sites]
    figures = {}
    try:
        for _ in range(rounds):
            figures.setdefault(('static', None), []).append(idle_percent(None, 'static'))
            for what in ('editor', 'viewer'):
                for site, server in zip(sites, servers):
                    figures.setdefault((what, site), []).append(idle_percent(server, what))
    finally:
        for server in servers:
            server.stop()
    return figures


def main():
    sites = sys.argv[1:3]
    trials = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    names = {sites[0]: 'before', sites[1]: 'after'}
    dot = reaction('move 180 100\nwait 5', 'down left')
    key = reaction('wait 5', 'key +')
    print(f'reaction_dot_retraces {dot}  goal {(dot + 1) * RETRACE_MS:.1f} ms plus a present')
    print(f'reaction_key_retraces {key}  goal {(key + 1) * RETRACE_MS:.1f} ms plus a present')
    figures = input_to_screen(sites, trials)
    for (kind, quiet, site), answers in sorted(figures.items(), key=lambda item: (
            item[0][0], item[0][1], names[item[0][2]])):
        what = 'painting' if kind == 'stroke' else f'after_{quiet}s'
        print(f'{kind}_{what}_{names[site]}_ms median {statistics.median(answers):.1f} '
              f'p95 {p95(answers):.1f} max {max(answers):.1f} trials {len(answers)}')
    costs = waiting_cost(sites, rounds)
    for (what, site), percents in costs.items():
        name = what if site is None else f'{what}_{names[site]}'
        print(f'idle_{name}_percent median {statistics.median(percents):.2f} '
              f'rounds {" ".join(f"{p:.2f}" for p in percents)}')


if __name__ == '__main__':
    main()
