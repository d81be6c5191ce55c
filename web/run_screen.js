// What a run's module is handed as its screen (qrbScreen,
// platform/web/page_bridge.js): the page's screen, clock and title while
// the run is the current one; a run that is no longer current draws
// nothing and is told to close.
import { kInput } from './page_constants.js';
import { showRecording, recordingWritten } from './screen.js';

export class RunScreen {
  // run: the run ({ name, unsaved }); current() -> whether it is the one
  // the page shows; screen: the page's (web/screen.js); pageClock and
  // runClock: web/clock.js; keepBeforeHold: web/keeping.js.
  constructor({ run, current, screen, pageClock, runClock, keepBeforeHold }) {
    this.run = run;
    this.current = current;
    this.screen = screen;
    this.pageClock = pageClock;
    this.runClock = runClock;
    this.keepBeforeHold = keepBeforeHold;
  }

  open(title) {
    if (!this.current()) return false;
    this.setTitle(title);
    return true;
  }

  // The last frame stays on the canvas, under the line saying the program
  // has ended.
  close() {}

  setTitle(title) {
    if (!this.current()) return;
    document.title = `${title} - EditQRB and Kaboomer`;
    // The editor's title marks unsaved changes with " *" after the tool.
    this.run.unsaved = this.run.name === 'EditQRB' && / \*( - |$)/.test(title);
  }

  present(rgba, started, retrace) {
    if (this.current()) this.screen.present(rgba, started, retrace);
  }

  showRecording(on) {
    if (this.current()) showRecording(on);
  }

  // A recording ended by the program's end is kept even when another
  // program has started meanwhile.
  recordingWritten(bytes) {
    recordingWritten(bytes);
  }

  nextInput() {
    if (!this.current()) return [kInput.Close];
    const input = this.screen.take();
    this.keepBeforeHold.taken(input);
    return input;
  }

  now() {
    return this.pageClock.now();
  }

  sleep(until, wakeOnInput) {
    return this.runClock.sleep(until, wakeOnInput);
  }
}
