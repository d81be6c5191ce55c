// Runs web/clock.js on a clock of its own: the browser's time, timers,
// visibility and input queue stood in for, so a sleep's end is read to the
// millisecond without waiting for anything. Reads a list of steps (JSON)
// on standard input and writes what happened (JSON):
//   ["sleep", name, until, wakeOnInput]  a run's sleep from now
//   ["to", ms]                           time passes to ms, timers fire
//   ["input"]                            input for the program is queued
//   ["take"]                             the program takes the oldest input
//   ["hide"], ["show"]                   the page is hidden, shown again
//   ["keepPending", true|false]          a keep asked for is under way, or
//                                        done (keeping.js then tells the clock)
// Out: { ended: { name: ms }, wakeups: timers that fired, now: the page's
// clock at the end, late: pageClock.late }.
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const steps = JSON.parse(fs.readFileSync(0, 'utf8'));
// More timers than any case needs: a sleep that keeps waking for nothing.
const kMostWakeups = 1000;
let time = 0;
let keepPending = false;
const timers = new Map();
let nextTimer = 1;
let wakeups = 0;
const listeners = [];
const host = {
  performance: { now: () => time },
  // A browser's timer takes whole milliseconds, cut.
  setTimeout: (callback, ms) => {
    timers.set(nextTimer, { due: time + Math.max(0, Math.trunc(ms)), callback });
    return nextTimer++;
  },
  clearTimeout: (id) => timers.delete(id),
  document: { hidden: false, addEventListener: (type, listener) => listeners.push(listener) },
  screen: { queue: [] },
  keepBeforeHold: { pending: () => keepPending, slept() {} },
};
const context = vm.createContext(host);
vm.runInContext(fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'clock.js'), 'utf8'), context);
const pageClock = vm.runInContext('pageClock', context);
const run = vm.runInContext('new RunClock()', context);

const settled = () => new Promise((resolve) => setImmediate(resolve));

async function passTo(ms) {
  for (;;) {
    const due = [...timers].filter(([, timer]) => timer.due <= ms)
      .sort(([a, one], [b, other]) => one.due - other.due || a - b)[0];
    if (!due) break;
    const [id, timer] = due;
    timers.delete(id);
    time = Math.max(time, timer.due);
    if (++wakeups > kMostWakeups) throw new Error(`more than ${kMostWakeups} wakeups`);
    timer.callback();
    await settled();
  }
  time = Math.max(time, ms);
}

async function main() {
  const ended = {};
  for (const [what, ...values] of steps) {
    if (what === 'sleep') {
      const [name, until, wakeOnInput] = values;
      run.sleep(until, wakeOnInput).then(() => { ended[name] = time; });
    } else if (what === 'to') {
      await passTo(values[0]);
    } else if (what === 'input') {
      host.screen.queue.push(['key']);
      pageClock.wakeAll();
    } else if (what === 'take') {
      host.screen.queue.shift();
    } else if (what === 'hide' || what === 'show') {
      host.document.hidden = what === 'hide';
      for (const listener of listeners) listener();
    } else if (what === 'keepPending') {
      keepPending = values[0];
      if (!keepPending) pageClock.visibilityChanged();
    } else {
      throw new Error(`unknown step ${what}`);
    }
    await settled();
  }
  process.stdout.write(JSON.stringify({ ended, wakeups, now: pageClock.now(), late: pageClock.late }));
}

main().catch((error) => {
  process.stderr.write(`${error.stack}\n`);
  process.exit(1);
});
