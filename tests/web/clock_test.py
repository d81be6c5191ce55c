"""The page's clock (web/clock.js) on a clock of the test's own
(clock_driver.js, in Node): when each of a program's sleeps ends, to the
millisecond, and how many times the page woke for it. A sleep ends at its
deadline, never before it, on one timer however long it is; input ends a
wait for input at once and leaves a wait for a retrace alone; a hidden
page holds the clock. Needs no browser; runs with the page's tests:

    /usr/bin/python3 tests/web/run_parallel.py
"""
import json
import os
import shutil
import subprocess
import unittest

DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'clock_driver.js')
NODE = shutil.which('node') or shutil.which('nodejs')
RETRACE = 1000 / 70


def run(steps):
    done = subprocess.run([NODE, DRIVER], input=json.dumps(steps), capture_output=True, text=True,
                          timeout=60)
    if done.returncode != 0:
        raise AssertionError(done.stderr)
    return json.loads(done.stdout)


def retrace(n):
    return n * RETRACE


# (what, steps, when each sleep ends, timers that fired). Times in ms.
SLEEPS = [
    ('a long sleep ends at its deadline, on one timer',
     [['sleep', 'a', 30000, False], ['to', 29999], ['to', 60000]], {'a': 30000}, 1),
    ('a deadline inside a millisecond ends within the millisecond after it, on one timer',
     [['to', 0.3], ['sleep', 'a', 100.2, False], ['to', 1000]], {'a': 100.3}, 1),
    ('a deadline passed ends the sleep at once',
     [['to', 500], ['sleep', 'a', 100, False]], {'a': 500}, 0),
    ('input ends a wait for input at once',
     [['sleep', 'a', 30000, True], ['to', 4321.5], ['input'], ['to', 60000]], {'a': 4321.5}, 0),
    ('input waiting ends a wait for input as it starts',
     [['input'], ['to', 7], ['sleep', 'a', 30000, True]], {'a': 7}, 0),
    ('input taken before the wait leaves it to its deadline',
     [['input'], ['take'], ['sleep', 'a', 200, True], ['to', 1000]], {'a': 200}, 1),
    ('input leaves a wait for a retrace to its deadline',
     [['sleep', 'a', 100, False], ['to', 50], ['input'], ['to', 1000]], {'a': 100}, 1),
    ('each of two sleepers ends at its own time',
     [['sleep', 'a', 100, False], ['sleep', 'b', 5000, True], ['to', 20], ['input'],
      ['to', 1000]], {'a': 100, 'b': 20}, 1),
    ('a hidden page holds the clock, and no timer wakes it',
     [['sleep', 'a', 1000, False], ['to', 400], ['hide'], ['to', 60000], ['show'],
      ['to', 200000]], {'a': 60600}, 1),
    ('input still ends a wait for input while the page is hidden',
     [['sleep', 'a', 30000, True], ['hide'], ['to', 5000], ['input']], {'a': 5000}, 0),
    ('while a keep asked for is under way a hidden page keeps its clock, then holds it',
     [['keepPending', True], ['sleep', 'a', 1000, False], ['hide'], ['to', 1500],
      ['keepPending', False], ['sleep', 'b', 2000, False], ['to', 10000], ['show'],
      ['to', 20000]], {'a': 1000, 'b': 10500}, 2),
]


class SleepTest(unittest.TestCase):
    def test_each_sleep_ends_when_it_is_due_and_costs_one_wakeup_at_most(self):
        for what, steps, ended, wakeups in SLEEPS:
            with self.subTest(what):
                result = run(steps)
                self.assertEqual(result['ended'], ended)
                self.assertEqual(result['wakeups'], wakeups)

    def test_the_clock_stands_still_while_the_page_is_hidden(self):
        result = run([['to', 400], ['hide'], ['to', 60000], ['show'], ['to', 61000]])
        self.assertEqual(result['now'], 1400)

    def test_a_wait_for_a_retrace_after_the_one_due_is_counted_as_late(self):
        cases = [
            ('each retrace in turn', [1, 2, 3], [], 0),
            ('one retrace lost', [1, 2, 4], [], 1),
            ('a wait for input between', [1, 5], [0], 0),
        ]
        for what, retraces, input_after, late in cases:
            with self.subTest(what):
                steps = []
                for n, at in enumerate(retraces):
                    steps += [['sleep', f'r{n}', retrace(at), False], ['to', retrace(at) + 1]]
                    if n in input_after:
                        steps += [['sleep', f'i{n}', retrace(at) + 5, True], ['to', retrace(at) + 6]]
                self.assertEqual(run(steps)['late'], late)


if __name__ == '__main__':
    unittest.main(verbosity=2)
