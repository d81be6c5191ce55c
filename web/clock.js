// The machine's clock in the page, and how a program's time runs against
// it. Each wakeup of a sleeping program costs the browser about as much as
// the program's own work, so a program that shows the same frame retrace
// after retrace is let run ahead of the clock instead of being woken 70
// times a second: what it gives (a frame, a title) is held until the clock
// reaches the retrace it belongs to.
'use strict';

const kRetraceMs = 1000 / 70;
// How far ahead a program may run while nothing it shows changes: it is
// also the longest the first input after a quiet second waits for its answer.
const kRunAheadMs = 250;
// A program running ahead is woken this long before the clock reaches it,
// so a wakeup that comes a little late costs it no retrace.
const kWakeEarlyMs = 50;
// A program runs ahead only once a person has given it no input for this
// long: while someone works with it, each input is answered at the next
// retrace.
const kQuietMs = 1000;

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
  // When a person last gave input (performance.now()).
  lastInput: -Infinity,
  // Waits for a retrace that began after the retrace they would have
  // waited for (the program lost a retrace: it was woken late or was
  // slow), for the tests to tell a busy machine.
  late: 0,

  now() {
    return (this.hiddenSince === null ? performance.now() : this.hiddenSince) - this.hiddenFor;
  },

  quietFor() {
    return performance.now() - this.lastInput;
  },

  // Resolves once now() reaches until. A program's sleep (run given) ends
  // earlier when it may run ahead to until, and on input: at once with
  // wakeOnInput, else by being let on to until.
  sleep(run, until, wakeOnInput) {
    return new Promise((resolve) => {
      const sleeper = { run, until, wakeOnInput, resolve, timer: null };
      this.sleepers.add(sleeper);
      this.wake(sleeper);
    });
  },

  // Wakes the sleeper when it is due; else looks again when it will be
  // (hidden, when input may have come).
  wake(sleeper) {
    clearTimeout(sleeper.timer);
    const { run, until } = sleeper;
    const now = this.now();
    const inputWaiting = run && screen.queue.length > 0;
    const early = run ? Math.min(kWakeEarlyMs, run.leadAllowed()) : 0;
    let due = now >= until || (sleeper.wakeOnInput && inputWaiting);
    if (!due && run && ((inputWaiting && run.mayGoOn()) || now >= until - early)) {
      run.goOnTo(until);
      due = true;
    }
    if (due) {
      this.sleepers.delete(sleeper);
      sleeper.resolve();
    } else if (this.hiddenSince === null) {
      // Whole milliseconds, rounded up: a timer that came a fraction early
      // would cost a second wakeup.
      sleeper.timer = setTimeout(() => this.wake(sleeper), Math.ceil(until - early - now));
    } else if (sleeper.wakeOnInput) {
      sleeper.timer = setTimeout(() => this.wake(sleeper), 1000);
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

// One run's time: the page's clock, or the retrace it has been let run
// ahead to, and what it gave that waits for its time to be shown.
class RunClock {
  constructor() {
    this.reached = -Infinity;
    this.held = [];
    this.lastRetrace = null;  // when the last wait for a retrace ended
  }

  now() {
    return Math.max(pageClock.now(), this.reached);
  }

  // True while what the run gives now would have to wait for its time.
  holding() {
    return this.held.length > 0 || this.reached > pageClock.now();
  }

  // How far ahead of the page's clock the run may go now: nowhere while
  // something it gave waits to be shown (the first change ends a run
  // ahead), while the page is hidden, or soon after a person's input.
  leadAllowed() {
    if (!this.mayGoOn() || document.hidden || pageClock.quietFor() < kQuietMs) return 0;
    return kRunAheadMs;
  }

  // Whether input may let the run on to the retrace it waits for.
  mayGoOn() {
    return this.held.length === 0 && pageClock.hiddenSince === null;
  }

  goOnTo(until) {
    this.reached = Math.max(this.reached, until);
  }

  // The program's sleep until `until` on its clock: null when it goes on
  // at once, else a promise resolved when it may.
  sleep(until, wakeOnInput) {
    keepBeforeHold.slept();
    if (!wakeOnInput && this.lastRetrace !== null && until - this.lastRetrace > 1.5 * kRetraceMs) {
      pageClock.late += 1;
    }
    this.lastRetrace = wakeOnInput ? null : until;
    if (until - pageClock.now() <= this.leadAllowed()) {
      this.goOnTo(until);
      return null;
    }
    return pageClock.sleep(this, until, wakeOnInput);
  }

  // Shows what the run gave now, or once the page's clock reaches the
  // run's time, after whatever it gave before.
  show(output) {
    if (!this.holding()) {
      output();
      return;
    }
    this.held.push({ at: this.now(), output });
    if (this.held.length === 1) this.showHeld();
  }

  showHeld() {
    pageClock.sleep(null, this.held[0].at, false).then(() => {
      while (this.held.length > 0 && this.held[0].at <= pageClock.now()) this.held.shift().output();
      if (this.held.length > 0) this.showHeld();
    });
  }
}
