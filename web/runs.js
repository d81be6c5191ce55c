// The program the page runs: one at a time, each run on a copy of the
// stored file, its saves stored over the file as it is then. Whatever
// starts or ends a program runs one after the other.
import { RunClock } from './clock.js';
import { askForLastingStorage, kRecoveryFolder } from './keeping.js';
import { clearOutput, notice, showOutput } from './page_lines.js';
import { instance, kPictureDirectory, kPicturePath, makeSample, viewerPicture } from './programs.js';
import { RunScreen } from './run_screen.js';
import { canvas, showRecording } from './screen.js';
import { SavedElsewhere } from './storage.js';
import { kHighestPicture, kInput } from './page_constants.js';

const element = (id) => document.getElementById(id);

export class Runs {
  // The page's storage, kept folder, screen, clock and keep before a hold
  // (web/storage.js, keeping.js, screen.js, clock.js).
  constructor({ storage, keptFolder, screen, pageClock, keepBeforeHold }) {
    Object.assign(this, { storage, keptFolder, screen, pageClock, keepBeforeHold });
    // The program running now: { name, args, module, ended (a promise),
    // done, base (the file as the run last loaded or stored it), unsaved
    // (its title says so) }.
    this.running = null;
    // The program a restart, a new file or a reset starts again.
    this.chosen = { name: 'EditQRB', args: [] };
    this.queue = Promise.resolve();
  }

  unsavedWork() {
    return Boolean(this.running && !this.running.done && this.running.unsaved);
  }

  // The retrace the running program's clock is in, for the tests.
  retrace() {
    const run = this.running;
    return run && run.module ? run.module._qrb_page_retrace() : null;
  }

  // A start asked for while another is under way waits for it.
  queued(task) {
    this.queue = this.queue.then(task, task);
    return this.queue;
  }

  startProgram(name, args) {
    return this.queued(() => this.startNow(name, args));
  }

  // task() with no program running; the chosen program starts again after.
  whileStopped(task) {
    return this.queued(async () => {
      await this.stopProgram();
      await task();
      await this.startNow(this.chosen.name, this.chosen.args);
    });
  }

  // Starts the viewer on the field's picture, or on every picture when the
  // field is empty; a number the viewer would not show alone is refused. A
  // module that cannot be loaded is left for the start to report.
  startViewer(args) {
    return this.queued(async () => {
      if (args.length && await viewerPicture(args[0]).then((number) => number === null, () => false)) {
        notice(`The picture number is a whole number from 0 to ${kHighestPicture} ` +
               `($0 to $${kHighestPicture.toString(16).toUpperCase()} in hexadecimal), or empty for all.`);
        return;
      }
      notice('');
      await this.startNow('Kaboomer', args);
    });
  }

  programEnded(run, text) {
    run.done = true;
    if (run !== this.running) return;
    canvas.classList.add('ended');
    element('ended-text').textContent = text;
    element('restart').textContent = `Start ${run.name} again`;
    element('ended').hidden = false;
  }

  // Ends the running program: it is asked to close as its window would be
  // (the editor keeps its unsaved picture then), and is left behind if it
  // does not end soon.
  async stopProgram() {
    const run = this.running;
    if (!run || run.done) return;
    this.screen.queue.push([kInput.Close]);
    await Promise.race([run.ended, new Promise((resolve) => setTimeout(resolve, 10000))]);
    run.done = true;
  }

  // A run's save: only what it changed, over the stored file as it is now.
  async saveRun(run, bytes) {
    askForLastingStorage();
    try {
      await this.storage.saveChanges(run.base, bytes);
    } catch (error) {
      if (error instanceof SavedElsewhere) {
        notice(`Not saved: ${error.message}, which this save would undo. Start ${run.name} again ` +
               'to see that save; the picture shown here is then kept in Recover.');
      }
      throw error;
    }
    run.base = bytes;
  }

  // The stored file; on a first visit (or with no storage) the sample,
  // which is stored for the next visit.
  async storedFile() {
    const stored = await this.storage.load();
    if (stored) return stored;
    const sample = await makeSample();
    if (this.storage.refused) {
      notice('This browser keeps no files for this page: pictures saved here are lost when it closes.');
      return sample;
    }
    // Stored before the program starts, so that its saves go over it.
    await this.storage.save(sample).catch((error) => {
      notice(`The sample file could not be stored: ${error.message || error}`);
    });
    return sample;
  }

  async startNow(name, args) {
    await this.stopProgram();
    this.chosen = { name, args };
    element('ended').hidden = true;
    canvas.classList.remove('ended');
    clearOutput();
    this.screen.reset();
    showRecording(false);
    let bytes;
    try {
      bytes = await this.storedFile();
    } catch (error) {
      showOutput(`The file could not be read: ${error.message || error}`);
      return;
    }
    const kept = name === 'EditQRB' ? await this.keptFolder.files().catch(() => []) : [];
    const run = { name, args, done: false, base: bytes, unsaved: false };
    let ended;
    run.ended = new Promise((resolve) => { ended = resolve; });
    this.running = run;
    const keptFiles = this.keptFolder.moduleOptions(() => run.module);
    try {
      run.module = await instance(name, {
        ...keptFiles,
        qrbScreen: new RunScreen({
          run,
          // The screen and the storage answer only the run that is current.
          current: () => this.running === run,
          screen: this.screen,
          pageClock: this.pageClock,
          runClock: new RunClock(this.pageClock, () => this.keepBeforeHold.slept()),
          keepBeforeHold: this.keepBeforeHold,
        }),
        qrbKeepFile: (path, contents) => {
          if (path === kPicturePath) return this.saveRun(run, contents);
          return this.keptFolder.holds(path) ? keptFiles.qrbKeepFile(path, contents) : Promise.resolve();
        },
        qrbKeepsPath: (path) => path === kPicturePath || this.keptFolder.holds(path),
        print: (line) => showOutput(line),
        printErr: (line) => showOutput(line),
        onExit: (code) => {
          ended();
          this.programEnded(run, code === 0 ? `${name} has ended.` : `${name} has ended with exit code ${code}.`);
        },
        onAbort: (what) => {
          ended();
          showOutput(`${name} stopped with an error: ${what}`);
          this.programEnded(run, `${name} stopped with an error.`);
        },
      }, (module) => {
        module.FS.mkdir(kPictureDirectory);
        module.FS.writeFile(kPicturePath, bytes);
        this.keptFolder.fill(module, kept);
        module.ENV.QRB_RECOVERY = kRecoveryFolder;
      });
    } catch (error) {
      ended();
      showOutput(`${name} could not be started: ${error.message || error}`);
      this.programEnded(run, `${name} could not be started.`);
      return;
    }
    if (this.running !== run) return;
    canvas.focus();
    run.module.callMain([kPictureDirectory, ...args]);
  }
}
