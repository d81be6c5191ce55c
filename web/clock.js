// The machine's clock in the page, and a program's sleep on it. A sleep
// is one timer for its deadline, ended at once by input when the program
// waits for input: the program is never ahead of the page's clock and
// never woken for nothing.

export const kRetraceMs = 1000 / 70;

// What the clock is told of the browser; the page hands it the browser's
// own, a test a clock of its own:
//   now() -> ms, setTimer(callback, ms) -> id, clearTimer(id),
//   hidden() -> whether the page is hidden,
//   inputWaiting() -> whether the program has input it has not taken,
//   holdWaits() -> whether a hidden page is to keep its clock running yet
//                  (a keep asked for as it hid is under way).

// The page's clock: the time the page has been shown. A browser lets a
// hidden page's timers crawl, so a show hidden in a background tab would
// fall behind and never catch up; instead a hidden page holds the clock
// and the show goes on from where it was when shown again. Input still
// wakes a program waiting for it while hidden, so the editor can keep its
// work when told the page is going away.
export class PageClock {
  constructor(host) {
    this.host = host;
    this.hiddenSince = host.hidden() ? host.now() : null;
    this.hiddenFor = 0;
    this.hides = host.hidden() ? 1 : 0;
    this.sleepers = new Set();
    // Waits for a retrace that began after the retrace they would have
    // waited for (the program lost a retrace: it was woken late or was
    // slow), for the tests to tell a busy machine.
    this.late = 0;
  }

  now() {
    return (this.hiddenSince === null ? this.host.now() : this.hiddenSince) - this.hiddenFor;
  }

  // Resolves once now() reaches until; with wakeOnInput, as soon as the
  // program has input waiting.
  sleep(until, wakeOnInput) {
    return new Promise((resolve) => {
      const sleeper = { until, wakeOnInput, resolve, timer: null };
      this.sleepers.add(sleeper);
      this.wake(sleeper);
    });
  }

  // Wakes the sleeper when it is due; else sets its timer for when it will
  // be. A hidden page's clock stands still, so only input (or the page
  // shown again) can end a sleep then, and no timer is set.
  wake(sleeper) {
    this.host.clearTimer(sleeper.timer);
    const now = this.now();
    if (now >= sleeper.until || (sleeper.wakeOnInput && this.host.inputWaiting())) {
      this.sleepers.delete(sleeper);
      sleeper.resolve();
    } else if (this.hiddenSince === null) {
      // Whole milliseconds, rounded up: a timer that came a fraction early
      // would cost a second wakeup.
      sleeper.timer = this.host.setTimer(() => this.wake(sleeper), Math.ceil(sleeper.until - now));
    }
  }

  wakeAll() {
    for (const sleeper of [...this.sleepers]) this.wake(sleeper);
  }

  visibilityChanged() {
    const hidden = this.host.hidden();
    if (hidden && this.hiddenSince === null && !this.host.holdWaits()) {
      this.hiddenSince = this.host.now();
      this.hides += 1;
    } else if (!hidden && this.hiddenSince !== null) {
      this.hiddenFor += this.host.now() - this.hiddenSince;
      this.hiddenSince = null;
    }
    this.wakeAll();
  }
}

// One run's sleeps on the page's clock, counting the retraces it lost;
// slept() is told of each sleep (the keep before a hold counts them).
export class RunClock {
  constructor(pageClock, slept = () => {}) {
    this.pageClock = pageClock;
    this.slept = slept;
    this.lastRetrace = null;  // when the last wait for a retrace ended
  }

  sleep(until, wakeOnInput) {
    this.slept();
    if (!wakeOnInput && this.lastRetrace !== null && until - this.lastRetrace > 1.5 * kRetraceMs) {
      this.pageClock.late += 1;
    }
    this.lastRetrace = wakeOnInput ? null : until;
    return this.pageClock.sleep(until, wakeOnInput);
  }
}
