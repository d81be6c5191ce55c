// The machine's clock in the page, and a program's sleep on it. A sleep
// is one timer for its deadline, ended at once by input when the program
// waits for input: the program is never ahead of the page's clock and
// never woken for nothing.
'use strict';

const kRetraceMs = 1000 / 70;

// The page's clock: the time the page has been shown. A browser lets a
// hidden page's timers crawl, so a show hidden in a background tab would
// fall behind and never catch up; instead a hidden page holds the clock
// and the show goes on from where it was when shown again. Input still
// wakes a program waiting for it while hidden, so the editor can keep its
// work when told the page is going away.
const pageClock = {
  hiddenSince: document.hidden ? performance.now() : null,
  hiddenFor: 0,
  hides: document.hidden ? 1 : 0,
  sleepers: new Set(),
  // Waits for a retrace that began after the retrace they would have
  // waited for (the program lost a retrace: it was woken late or was
  // slow), for the tests to tell a busy machine.
  late: 0,

  now() {
    return (this.hiddenSince === null ? performance.now() : this.hiddenSince) - this.hiddenFor;
  },

  // Resolves once now() reaches until; with wakeOnInput, as soon as the
  // program has input waiting.
  sleep(until, wakeOnInput) {
    return new Promise((resolve) => {
      const sleeper = { until, wakeOnInput, resolve, timer: null };
      this.sleepers.add(sleeper);
      this.wake(sleeper);
    });
  },

  // Wakes the sleeper when it is due; else sets its timer for when it will
  // be. A hidden page's clock stands still, so only input (or the page
  // shown again) can end a sleep then, and no timer is set.
  wake(sleeper) {
    clearTimeout(sleeper.timer);
    const now = this.now();
    if (now >= sleeper.until || (sleeper.wakeOnInput && screen.queue.length > 0)) {
      this.sleepers.delete(sleeper);
      sleeper.resolve();
    } else if (this.hiddenSince === null) {
      // Whole milliseconds, rounded up: a timer that came a fraction early
      // would cost a second wakeup.
      sleeper.timer = setTimeout(() => this.wake(sleeper), Math.ceil(sleeper.until - now));
    }
  },

  wakeAll() {
    for (const sleeper of [...this.sleepers]) this.wake(sleeper);
  },

  visibilityChanged() {
    if (document.hidden && this.hiddenSince === null && !keepBeforeHold.pending()) {
      this.hiddenSince = performance.now();
      this.hides += 1;
    } else if (!document.hidden && this.hiddenSince !== null) {
      this.hiddenFor += performance.now() - this.hiddenSince;
      this.hiddenSince = null;
    }
    this.wakeAll();
  },
};
// After keeping.js's own listener (its script comes first), so that the
// keep it asks for as the page hides is seen pending here.
document.addEventListener('visibilitychange', () => pageClock.visibilityChanged());

// One run's sleeps on the page's clock, counting the retraces it lost.
class RunClock {
  constructor() {
    this.lastRetrace = null;  // when the last wait for a retrace ended
  }

  sleep(until, wakeOnInput) {
    keepBeforeHold.slept();
    if (!wakeOnInput && this.lastRetrace !== null && until - this.lastRetrace > 1.5 * kRetraceMs) {
      pageClock.late += 1;
    }
    this.lastRetrace = wakeOnInput ? null : until;
    return pageClock.sleep(until, wakeOnInput);
  }
}
