// The page's clock (web/clock.js) on a clock of the test's own: when each
// of a program's sleeps ends, to the millisecond, and how many times the
// page woke for it. A sleep ends at its deadline, never before it, on one
// timer however long it is; input ends a wait for input at once and leaves
// a wait for a retrace alone; a hidden page holds the clock.
import assert from 'node:assert/strict';
import test from 'node:test';
import { siteModule } from './es_modules.mjs';

const { PageClock, RunClock, kRetraceMs } = await siteModule('clock.js');

// More timers than any case needs: a sleep that keeps waking for nothing.
const kMostWakeups = 1000;
const settled = () => new Promise((resolve) => setImmediate(resolve));

// The browser stood in for: its time, its timers (whole milliseconds, cut,
// as a browser's), visibility and the program's input queue.
class FakeBrowser {
  constructor() {
    this.time = 0;
    this.timers = new Map();
    this.nextTimer = 1;
    this.wakeups = 0;
    this.hidden = false;
    this.queue = [];
    this.keepPending = false;
    this.clock = new PageClock({
      now: () => this.time,
      setTimer: (callback, ms) => {
        this.timers.set(this.nextTimer, { due: this.time + Math.max(0, Math.trunc(ms)), callback });
        return this.nextTimer++;
      },
      clearTimer: (id) => this.timers.delete(id),
      hidden: () => this.hidden,
      inputWaiting: () => this.queue.length > 0,
      holdWaits: () => this.keepPending,
    });
    this.run = new RunClock(this.clock);
  }

  // Time passes to ms; the timers due meanwhile fire in turn.
  async passTo(ms) {
    for (;;) {
      const due = [...this.timers].filter(([, timer]) => timer.due <= ms)
        .sort(([a, one], [b, other]) => one.due - other.due || a - b)[0];
      if (!due) break;
      const [id, timer] = due;
      this.timers.delete(id);
      this.time = Math.max(this.time, timer.due);
      if (++this.wakeups > kMostWakeups) throw new Error(`more than ${kMostWakeups} wakeups`);
      timer.callback();
      await settled();
    }
    this.time = Math.max(this.time, ms);
  }
}

// Plays the steps; what happened:
//   ['sleep', name, until, wakeOnInput]  a run's sleep from now
//   ['to', ms]                           time passes to ms, timers fire
//   ['input'], ['take']                  input queued; the oldest taken
//   ['hide'], ['show']                   the page is hidden, shown again
//   ['keepPending', true|false]          a keep asked for is under way, or done
async function play(steps) {
  const browser = new FakeBrowser();
  const ended = {};
  for (const [what, ...values] of steps) {
    if (what === 'sleep') {
      const [name, until, wakeOnInput] = values;
      browser.run.sleep(until, wakeOnInput).then(() => { ended[name] = browser.time; });
    } else if (what === 'to') {
      await browser.passTo(values[0]);
    } else if (what === 'input') {
      browser.queue.push(['key']);
      browser.clock.wakeAll();
    } else if (what === 'take') {
      browser.queue.shift();
    } else if (what === 'hide' || what === 'show') {
      browser.hidden = what === 'hide';
      browser.clock.visibilityChanged();
    } else if (what === 'keepPending') {
      browser.keepPending = values[0];
      if (!browser.keepPending) browser.clock.visibilityChanged();
    } else {
      throw new Error(`unknown step ${what}`);
    }
    await settled();
  }
  return { ended, wakeups: browser.wakeups, now: browser.clock.now(), late: browser.clock.late };
}

const retrace = (n) => n * kRetraceMs;

// [what, steps, when each sleep ends, timers that fired]. Times in ms.
const kSleeps = [
  ['a long sleep ends at its deadline, on one timer',
    [['sleep', 'a', 30000, false], ['to', 29999], ['to', 60000]], { a: 30000 }, 1],
  ['a deadline inside a millisecond ends within the millisecond after it, on one timer',
    [['to', 0.3], ['sleep', 'a', 100.2, false], ['to', 1000]], { a: 100.3 }, 1],
  ['a deadline passed ends the sleep at once',
    [['to', 500], ['sleep', 'a', 100, false]], { a: 500 }, 0],
  ['input ends a wait for input at once',
    [['sleep', 'a', 30000, true], ['to', 4321.5], ['input'], ['to', 60000]], { a: 4321.5 }, 0],
  ['input waiting ends a wait for input as it starts',
    [['input'], ['to', 7], ['sleep', 'a', 30000, true]], { a: 7 }, 0],
  ['input taken before the wait leaves it to its deadline',
    [['input'], ['take'], ['sleep', 'a', 200, true], ['to', 1000]], { a: 200 }, 1],
  ['input leaves a wait for a retrace to its deadline',
    [['sleep', 'a', 100, false], ['to', 50], ['input'], ['to', 1000]], { a: 100 }, 1],
  ['each of two sleepers ends at its own time',
    [['sleep', 'a', 100, false], ['sleep', 'b', 5000, true], ['to', 20], ['input'],
      ['to', 1000]], { a: 100, b: 20 }, 1],
  ['a hidden page holds the clock, and no timer wakes it',
    [['sleep', 'a', 1000, false], ['to', 400], ['hide'], ['to', 60000], ['show'],
      ['to', 200000]], { a: 60600 }, 1],
  ['input still ends a wait for input while the page is hidden',
    [['sleep', 'a', 30000, true], ['hide'], ['to', 5000], ['input']], { a: 5000 }, 0],
  ['while a keep asked for is under way a hidden page keeps its clock, then holds it',
    [['keepPending', true], ['sleep', 'a', 1000, false], ['hide'], ['to', 1500],
      ['keepPending', false], ['sleep', 'b', 2000, false], ['to', 10000], ['show'],
      ['to', 20000]], { a: 1000, b: 10500 }, 2],
];

test('each sleep ends when it is due and costs one wakeup at most', async (t) => {
  for (const [what, steps, ended, wakeups] of kSleeps) {
    await t.test(what, async () => {
      const result = await play(steps);
      assert.deepEqual(result.ended, ended);
      assert.equal(result.wakeups, wakeups);
    });
  }
});

test('the clock stands still while the page is hidden', async () => {
  const result = await play([['to', 400], ['hide'], ['to', 60000], ['show'], ['to', 61000]]);
  assert.equal(result.now, 1400);
});

test('a wait for a retrace after the one due is counted as late', async (t) => {
  const cases = [
    ['each retrace in turn', [1, 2, 3], [], 0],
    ['one retrace lost', [1, 2, 4], [], 1],
    ['a wait for input between', [1, 5], [0], 0],
  ];
  for (const [what, retraces, inputAfter, late] of cases) {
    await t.test(what, async () => {
      const steps = [];
      retraces.forEach((at, n) => {
        steps.push(['sleep', `r${n}`, retrace(at), false], ['to', retrace(at) + 1]);
        if (inputAfter.includes(n)) {
          steps.push(['sleep', `i${n}`, retrace(at) + 5, true], ['to', retrace(at) + 6]);
        }
      });
      assert.equal((await play(steps)).late, late);
    });
  }
});
