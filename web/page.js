// The page that shows EditQRB and Kaboomer: it keeps the person's
// Resource.qrb in IndexedDB, starts one program at a time on a copy of it,
// shows the program's screen on the canvas and hands it the keyboard and
// the mouse. Each program is its own WebAssembly module (EditQRB.js,
// Kaboomer.js), loaded when first started.
'use strict';

const kRecordSize = 5537;
const kFrameWidth = 320;
const kFrameHeight = 200;
// The VGA monitor showed the 200 rows as tall as 240 square pixels.
const kShownHeight = 240;
// Where a program finds the file: the editor and the viewer are given the
// directory, as on the desktop.
const kPictureDirectory = '/pictures';
const kPicturePath = kPictureDirectory + '/Resource.qrb';
const kHighestPicture = 150;

// The person's file, kept between visits.
const storage = {
  database: null,
  refused: false,

  open() {
    if (this.database) return Promise.resolve(this.database);
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = indexedDB.open('qrb-pictures', 1);
      } catch (error) {
        reject(error);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => {
        this.database = request.result;
        resolve(this.database);
      };
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the storage is in use by another page'));
    });
  },

  // The stored file, or null when there is none (or no storage at all).
  async load() {
    let database;
    try {
      database = await this.open();
    } catch (error) {
      this.refused = true;
      return null;
    }
    return new Promise((resolve, reject) => {
      const request = database.transaction('files').objectStore('files').get('Resource.qrb');
      request.onsuccess = () => resolve(request.result ? new Uint8Array(request.result) : null);
      request.onerror = () => reject(request.error);
    });
  },

  // Runs work(store, fail) in one transaction; resolves with what work
  // returned once every change is stored for good, rejects when any is not
  // (fail(error) undoes them all). Strict: on the disk itself before it
  // counts, as a save is flushed; relaxed: handed to the system, which
  // outlives a killed browser but not a power cut, and costs less.
  async change(work, durability = 'strict') {
    const database = await this.open();
    return new Promise((resolve, reject) => {
      const transaction = database.transaction('files', 'readwrite', { durability });
      let result;
      let failure = null;
      const fail = (error) => {
        failure = error;
        transaction.abort();
      };
      transaction.oncomplete = () => resolve(result);
      transaction.onerror = () => reject(failure || transaction.error);
      transaction.onabort = () => reject(failure || transaction.error || new Error('storing was refused'));
      try {
        result = work(transaction.objectStore('files'), fail);
      } catch (error) {
        fail(error);
      }
    });
  },

  // Replaces the whole stored file.
  save(bytes) {
    return this.change((files) => { files.put(new Uint8Array(bytes), 'Resource.qrb'); });
  },

  // A run's save: the records of bytes that differ from base (what the run
  // last loaded or stored) go over the stored file as it is now, so that
  // another tab's saves of other pictures stay. A record that another tab
  // changed since base is not overwritten: the whole store is refused with
  // a SavedElsewhere naming the pictures.
  saveChanges(base, bytes) {
    return this.change((files, fail) => {
      const request = files.get('Resource.qrb');
      request.onsuccess = () => {
        const stored = request.result ? new Uint8Array(request.result) : new Uint8Array(0);
        const changed = changedRecords(base, bytes);
        const taken = changed.filter((n) => !sameRecord(stored, base, n));
        if (taken.length) {
          fail(new SavedElsewhere(taken));
          return;
        }
        const merged = new Uint8Array(Math.max(stored.length, bytes.length));
        merged.set(stored);
        for (const n of changed) {
          merged.set(bytes.subarray(n * kRecordSize, (n + 1) * kRecordSize), n * kRecordSize);
        }
        try {
          files.put(merged, 'Resource.qrb');
        } catch (error) {
          fail(error);
        }
      };
    });
  },
};

// Record n of a file, zeros where the file ends before it.
function recordOf(bytes, n) {
  const record = new Uint8Array(kRecordSize);
  record.set(bytes.subarray(Math.min(n * kRecordSize, bytes.length), (n + 1) * kRecordSize));
  return record;
}

function sameRecord(one, other, n) {
  const a = recordOf(one, n);
  const b = recordOf(other, n);
  return a.every((byte, i) => byte === b[i]);
}

// The records of bytes that differ from base's. Beyond base's end only
// records that are not all zeros count: zeros there fill the gap up to a
// picture saved beyond the end, and the stored file may hold more.
function changedRecords(base, bytes) {
  const changed = [];
  for (let n = 0; n * kRecordSize < bytes.length; ++n) {
    if (!sameRecord(base, bytes, n)) changed.push(n);
  }
  return changed;
}

// A save refused because another tab saved the same pictures since.
class SavedElsewhere extends Error {
  constructor(pictures) {
    super(`${pictures.length === 1 ? 'picture' : 'pictures'} ${pictures.join(', ')} ` +
          'saved meanwhile in another tab');
    this.pictures = pictures;
  }
}

// The largest file Open file takes: more than 12,000 pictures, far beyond
// any real Resource.qrb, and small enough that the page, which holds the
// stored file whole and copies it into each run, stays usable on a phone.
const kLargestFile = 64 * 1024 * 1024;

// Why a file of that size is not a resource file the page takes, or null
// when it is one. Only the size is looked at, so nothing is read first.
function whyNotAResourceFile(name, size) {
  const bytes = size.toLocaleString('en-US');
  if (size > kLargestFile) {
    const pictures = Math.floor(kLargestFile / kRecordSize).toLocaleString('en-US');
    return `"${name}" is ${bytes} bytes, more than the ${kLargestFile.toLocaleString('en-US')} ` +
           `bytes (64 MB, ${pictures} pictures) this page takes for a Resource.qrb.`;
  }
  if (size >= kRecordSize && size % kRecordSize === 0) return null;
  if (size === 0) return `"${name}" is empty: a Resource.qrb holds at least one 5,537-byte record.`;
  return `"${name}" is ${bytes} bytes, which is not a whole number of 5,537-byte records, ` +
         'so it is not a Resource.qrb.';
}

const element = (id) => document.getElementById(id);
const canvas = element('screen');
const stage = element('stage');

// A line under the buttons for what the page itself has to say. Its space
// is kept when it is empty.
function notice(text) {
  element('notice').textContent = text || '';
}

// What the running program writes on its console, and errors it meets.
function showOutput(text) {
  const output = element('output');
  output.hidden = false;
  output.textContent += text + '\n';
  output.scrollTop = output.scrollHeight;
}

function clearOutput() {
  const output = element('output');
  output.textContent = '';
  output.hidden = true;
}

// A screen worked with fingers: a phone or a tablet.
const touchScreen = window.matchMedia('(pointer: coarse)');

// The canvas in 4:3 at the largest whole scale that fits the stage, in the
// screen's own pixels. A touch screen is filled instead (on a phone, its
// whole width), and a stage too small for scale 1 gets what fits: then the
// scale is the nearest to filling it, sampled without smoothing.
function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const width = stage.clientWidth * ratio;
  const height = stage.clientHeight * ratio;
  const fits = Math.min(width / kFrameWidth, height / kShownHeight);
  const whole = Math.floor(fits);
  const scale = whole >= 1 && !touchScreen.matches ? whole : fits;
  const shownWidth = Math.floor(kFrameWidth * scale);
  canvas.style.width = `${shownWidth / ratio}px`;
  canvas.style.height = `${Math.floor((shownWidth * 3) / 4) / ratio}px`;
}

function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (stage.requestFullscreen) {
    stage.requestFullscreen().catch(() => notice('This browser refuses to show the screen full size.'));
  }
  canvas.focus();
}

// Shots and recordings are numbered on, visit after visit, as the window
// numbers its files in the folder it runs in.
const taken = {};
function nextNumberedName(prefix, extension) {
  let number = 0;
  try {
    number = Number(localStorage.getItem(`${prefix}-number`)) || 0;
    localStorage.setItem(`${prefix}-number`, String((number + 1) % 10000));
  } catch (error) {
    number = taken[prefix] || 0;
  }
  taken[prefix] = number + 1;
  return `${prefix}-${String(number % 10000).padStart(4, '0')}.${extension}`;
}

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The shown frame as a PNG, named as the window names its shots.
function takeShot() {
  canvas.toBlob((blob) => {
    if (blob) download(blob, nextNumberedName('qrb-shot', 'png'));
  }, 'image/png');
}

// The Record button starts and ends a recording, as F11 does in the
// window; the finished GIF is downloaded.
function toggleRecording() {
  if (!running || running.done) return;
  screen.queue.push([kInputRecord]);
  canvas.focus();
}

function showRecording(on) {
  const button = element('record');
  button.textContent = on ? 'Stop recording' : 'Record';
  button.setAttribute('aria-pressed', on ? 'true' : 'false');
}

function recordingWritten(bytes) {
  const name = nextNumberedName('qrb-rec', 'gif');
  download(new Blob([bytes], { type: 'image/gif' }), name);
  notice(`The recording is downloaded as ${name}.`);
}

// The keys that type no text, by their place on the keyboard, as USB
// keyboard usages (the numbers the window's key table uses).
const kUsages = {
  Enter: 0x28, Escape: 0x29, Backspace: 0x2a, Tab: 0x2b,
  F1: 0x3a, F2: 0x3b, F3: 0x3c, F4: 0x3d, F5: 0x3e, F6: 0x3f, F7: 0x40, F8: 0x41,
  F9: 0x42, F10: 0x43, Insert: 0x49, Home: 0x4a, PageUp: 0x4b, Delete: 0x4c, End: 0x4d,
  PageDown: 0x4e, ArrowRight: 0x4f, ArrowLeft: 0x50, ArrowDown: 0x51, ArrowUp: 0x52,
  NumpadEnter: 0x58, Numpad1: 0x59, Numpad2: 0x5a, Numpad3: 0x5b, Numpad4: 0x5c,
  Numpad5: 0x5d, Numpad6: 0x5e, Numpad7: 0x5f, Numpad8: 0x60, Numpad9: 0x61,
  Numpad0: 0x62, NumpadDecimal: 0x63,
};

// Kinds of input handed to the machine (platform/web/page_bridge.h).
const kInputKey = 1;
const kInputText = 2;
const kInputPointer = 3;
const kInputButton = 4;
const kInputClose = 5;
const kInputKeepNow = 6;
const kInputRecord = 7;
// Pointer positions go as whole numbers: 1/64 of a CSS pixel.
const kPointerUnits = 64;

// The input for the program, in the order it came; whatever is added wakes
// a program waiting for input.
class InputQueue extends Array {
  push(...inputs) {
    const length = super.push(...inputs);
    if (screen.inputs) {
      for (const input of inputs) screen.inputs.push({ input, came: programRetrace(), taken: null });
    }
    pageClock.wakeAll();
    return length;
  }
}

// The screen of the program running now: the canvas, and the input queued
// for it until the machine next polls.
const screen = {
  context: canvas.getContext('2d', { alpha: false }),
  image: new ImageData(kFrameWidth, kFrameHeight),
  queue: new InputQueue(),
  buttons: 0,
  firstFrame: null,
  presents: 0,
  presentTime: 0,
  // Lists when the tests ask for them: each frame drawn (log()), and each
  // input with the program's retrace when it came and when it was taken.
  shown: null,
  inputs: null,

  clear() {
    this.context.fillStyle = '#000';
    this.context.fillRect(0, 0, kFrameWidth, kFrameHeight);
  },

  // The frame of a retrace; started: when the program began presenting it
  // (performance.now()).
  present(rgba, started, retrace) {
    this.image.data.set(rgba);
    this.context.putImageData(this.image, 0, 0);
    const now = performance.now();
    if (this.firstFrame === null) this.firstFrame = now;
    this.presents += 1;
    this.presentTime += now - started;
    if (this.shown) this.log(rgba, retrace);
  },

  // [retrace, page clock when drawn, SHA-256 of the RGB bytes (16 hex
  // digits, filled in shortly after)] of a frame.
  log(rgba, retrace) {
    const entry = [retrace, pageClock.now(), null];
    this.shown.push(entry);
    const rgb = new Uint8Array(kFrameWidth * kFrameHeight * 3);
    for (let i = 0, o = 0; o < rgb.length; i += 4, o += 3) {
      rgb[o] = rgba[i];
      rgb[o + 1] = rgba[i + 1];
      rgb[o + 2] = rgba[i + 2];
    }
    crypto.subtle.digest('SHA-256', rgb).then((digest) => {
      entry[2] = [...new Uint8Array(digest)].slice(0, 8).map((b) => b.toString(16).padStart(2, '0')).join('');
    });
  },

  pointer(event) {
    const box = canvas.getBoundingClientRect();
    this.queue.push([kInputPointer, Math.round((event.clientX - box.left) * kPointerUnits),
                     Math.round((event.clientY - box.top) * kPointerUnits),
                     Math.round(box.width * kPointerUnits), Math.round(box.height * kPointerUnits)]);
  },

  // The buttons held now, against those last reported: left 1, right 2,
  // middle 4 in both the browser and the mouse driver.
  buttonsNow(held) {
    for (const bit of [1, 2, 4]) {
      if ((held & bit) !== (this.buttons & bit)) this.queue.push([kInputButton, bit, (held & bit) ? 1 : 0]);
    }
    this.buttons = held;
  },
};

// The mouse and the pen, the buttons as the mouse driver numbers them. A
// pen's tip is the left button, its barrel button the right one.
function buttonsOf(event) {
  if (event.pointerType === 'pen') return (event.buttons & 2) ? 2 : (event.buttons & 1);
  return event.buttons & 7;
}

// A press that gives the screen the keyboard is only that: the buttons it
// held reach the program from their next press on.
const focusing = {
  held: 0,

  // True when the press only brought the focus.
  take(event) {
    const had = document.activeElement === canvas;
    canvas.focus();
    if (had) return false;
    this.held = buttonsOf(event);
    return true;
  },

  buttons(event) {
    const held = buttonsOf(event);
    this.held &= held;
    return held & ~this.held;
  },
};

// Fingers: one is the left button, pressed once it moves or lifts; held
// still for kLongPressMs it is the right button instead, as a second
// finger is. The first finger moves the pointer. On the viewer's screen,
// where the mouse does nothing, a tap is a key.
const kLongPressMs = 400;
// How far (CSS pixels) a finger may wander and still be held still.
const kTouchSlop = 10;
const fingers = {
  down: new Set(),
  first: null,  // { id, x, y, timer, moved }
  pending: false,

  start(event) {
    this.down.add(event.pointerId);
    if (this.down.size === 1) {
      this.first = { id: event.pointerId, x: event.clientX, y: event.clientY, moved: false };
      this.first.timer = setTimeout(() => this.press(2), kLongPressMs);
      this.pending = true;
      screen.pointer(event);
    } else {
      this.press(2);
    }
  },

  move(event) {
    if (!this.first || event.pointerId !== this.first.id) return;
    screen.pointer(event);
    if (Math.hypot(event.clientX - this.first.x, event.clientY - this.first.y) > kTouchSlop) {
      this.first.moved = true;
      if (this.pending) this.press(1);
    }
  },

  end(event) {
    if (!this.down.delete(event.pointerId)) return;
    if (this.first && event.pointerId === this.first.id) {
      screen.pointer(event);
      if (this.pending) this.press(1);
      if (!this.first.moved && running && running.name === 'Kaboomer') {
        screen.queue.push([kInputText, 32]);
      }
    }
    if (this.down.size === 0) this.cancel();
  },

  // The buttons the fingers hold from now on.
  press(held) {
    if (this.first) clearTimeout(this.first.timer);
    this.pending = false;
    screen.buttonsNow(held);
  },

  cancel() {
    if (this.first) clearTimeout(this.first.timer);
    this.down.clear();
    this.first = null;
    this.pending = false;
    screen.buttonsNow(0);
  },
};

canvas.addEventListener('pointerdown', (event) => {
  event.preventDefault();
  canvas.setPointerCapture(event.pointerId);
  if (event.pointerType === 'touch') {
    canvas.focus();
    fingers.start(event);
    return;
  }
  screen.pointer(event);
  if (focusing.take(event)) return;
  screen.buttonsNow(focusing.buttons(event));
});
canvas.addEventListener('pointermove', (event) => {
  if (event.pointerType === 'touch') {
    fingers.move(event);
    return;
  }
  screen.pointer(event);
  screen.buttonsNow(focusing.buttons(event));
});
canvas.addEventListener('pointerup', (event) => {
  if (event.pointerType === 'touch') {
    fingers.end(event);
    return;
  }
  screen.pointer(event);
  screen.buttonsNow(focusing.buttons(event));
});
canvas.addEventListener('pointercancel', (event) => {
  if (event.pointerType === 'touch') fingers.cancel();
  else screen.buttonsNow(0);
});
canvas.addEventListener('contextmenu', (event) => event.preventDefault());
canvas.addEventListener('keydown', (event) => {
  if (event.code === 'F12') {
    event.preventDefault();
    if (!event.repeat) takeShot();
    return;
  }
  if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
    event.preventDefault();
    if (!event.repeat) toggleFullScreen();
    return;
  }
  if (event.key.length === 1 && !event.ctrlKey && !event.metaKey) {
    screen.queue.push([kInputText, event.key.charCodeAt(0)]);
    event.preventDefault();
    return;
  }
  const usage = kUsages[event.code];
  if (usage === undefined) return;
  screen.queue.push([kInputKey, usage, event.altKey ? 1 : 0,
                     event.getModifierState('NumLock') ? 1 : 0]);
  event.preventDefault();
});

// Each program's module: its script loaded once, its WebAssembly compiled
// once, an instance made for every run.
const programs = {};

function loadScript(source) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = source;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${source} could not be loaded`));
    document.head.appendChild(script);
  });
}

function program(name) {
  if (!programs[name]) {
    programs[name] = Promise.all([
      loadScript(`${name}.js`),
      fetch(`${name}.wasm`).then((response) => {
        if (!response.ok) throw new Error(`${name}.wasm could not be loaded`);
        return response.arrayBuffer();
      }).then((bytes) => WebAssembly.compile(bytes)),
    ]).then(([, compiled]) => ({ factory: window[name], compiled }));
    programs[name].catch(() => delete programs[name]);
  }
  return programs[name];
}

// A new instance of a program's module, its main not started. setup(module)
// runs before the module's own start-up (files and settings go there).
async function instance(name, options, setup) {
  const { factory, compiled } = await program(name);
  return factory(Object.assign({
    noInitialRun: true,
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(compiled, imports).then((made) => done(made));
      return {};
    },
    preRun: [(module) => setup(module)],
  }, options));
}

// The sample file, drawn by the same code as `qrb sample`.
async function makeSample() {
  const module = await instance('EditQRB', { print() {}, printErr() {} },
                                (m) => m.FS.mkdir(kPictureDirectory));
  if (!module.ccall('qrb_make_sample', 'number', ['string'], [kPicturePath])) {
    throw new Error('the sample file could not be made');
  }
  return module.FS.readFile(kPicturePath);
}

// The stored file; on a first visit (or with no storage) the sample, which
// is stored for the next visit.
async function storedFile() {
  const stored = await storage.load();
  if (stored) return stored;
  const sample = await makeSample();
  if (storage.refused) {
    notice('This browser keeps no files for this page: pictures saved here are lost when it closes.');
    return sample;
  }
  // Stored before the program starts, so that its saves go over it.
  await storage.save(sample).catch((error) => {
    notice(`The sample file could not be stored: ${error.message || error}`);
  });
  return sample;
}

// The retrace the running program's clock is in, for the tests.
function programRetrace() {
  return running && running.module ? running.module._qrb_page_retrace() : null;
}

// The program running now: { name, args, module, ended (a promise), done,
// base (the file as the run last loaded or stored it), unsaved (its title
// says so) }.
let running = null;

function unsavedWork() {
  return Boolean(running && !running.done && running.unsaved);
}
// The program a restart, a new file or a reset starts again.
let chosen = { name: 'EditQRB', args: [] };

function programEnded(run, text) {
  run.done = true;
  if (run !== running) return;
  canvas.classList.add('ended');
  element('ended-text').textContent = text;
  element('restart').textContent = `Start ${run.name} again`;
  element('ended').hidden = false;
}

// Ends the running program: it is asked to close as its window would be
// (the editor keeps its unsaved picture then), and is left behind if it
// does not end soon.
async function stopProgram() {
  const run = running;
  if (!run || run.done) return;
  screen.queue.push([kInputClose]);
  await Promise.race([run.ended, new Promise((resolve) => setTimeout(resolve, 10000))]);
  run.done = true;
}

// A run's save: only what it changed, over the stored file as it is now.
async function saveRun(run, bytes) {
  askForLastingStorage();
  try {
    await storage.saveChanges(run.base, bytes);
  } catch (error) {
    if (error instanceof SavedElsewhere) {
      notice(`Not saved: ${error.message}, which this save would undo. Start ${run.name} again ` +
             'to see that save; the picture shown here is then kept in Recover.');
    }
    throw error;
  }
  run.base = bytes;
}

// Whatever starts or ends a program runs one after the other: a start
// asked for while another is under way waits for it, then ends what it
// started.
let queue = Promise.resolve();
function queued(task) {
  queue = queue.then(task, task);
  return queue;
}

function startProgram(name, args) {
  return queued(() => startNow(name, args));
}

async function startNow(name, args) {
  await stopProgram();
  chosen = { name, args };
  element('ended').hidden = true;
  canvas.classList.remove('ended');
  clearOutput();
  screen.queue.length = 0;
  screen.buttons = 0;
  screen.clear();
  showRecording(false);
  let bytes;
  try {
    bytes = await storedFile();
  } catch (error) {
    showOutput(`The file could not be read: ${error.message || error}`);
    return;
  }
  const kept = name === 'EditQRB' ? await keptFolder.files().catch(() => []) : [];
  const run = { name, args, done: false, base: bytes, unsaved: false };
  let ended;
  run.ended = new Promise((resolve) => { ended = resolve; });
  running = run;
  const clock = new RunClock();
  // The screen and the storage answer only the run that is current.
  const showTitle = (title) => {
    if (running !== run) return;
    document.title = `${title} - EditQRB and Kaboomer`;
    // The editor's title marks unsaved changes with " *" after the tool.
    run.unsaved = name === 'EditQRB' && / \*( - |$)/.test(title);
  };
  const runScreen = {
    open: (title) => {
      if (running !== run) return false;
      showTitle(title);
      return true;
    },
    // The last frame stays on the canvas, under the line saying the
    // program has ended.
    close: () => {},
    setTitle: showTitle,
    present: (rgba, started, retrace) => {
      if (running === run) screen.present(rgba, started, retrace);
    },
    showRecording: (on) => { if (running === run) showRecording(on); },
    // A recording ended by the program's end is kept even when another
    // program has started meanwhile.
    recordingWritten,
    nextInput: () => {
      if (running !== run) return [kInputClose];
      const input = screen.queue.shift() || null;
      keepBeforeHold.taken(input);
      const logged = input && screen.inputs && screen.inputs.find((entry) => entry.input === input);
      if (logged) logged.taken = programRetrace();
      return input;
    },
    now: () => pageClock.now(),
    sleep: (until, wakeOnInput) => clock.sleep(until, wakeOnInput),
  };
  try {
    run.module = await instance(name, {
      qrbScreen: runScreen,
      qrbKeepFile: (path, contents) => {
        if (path === kPicturePath) return saveRun(run, contents);
        return keptFolder.holds(path) ? keptFolder.keep(path, contents) : Promise.resolve();
      },
      qrbKeepsPath: (path) => path === kPicturePath || keptFolder.holds(path),
      qrbMoveFile: (from, to, contents) => keptFolder.move(from, to, contents),
      qrbDropFile: (path) => keptFolder.drop(path),
      qrbFolderLock: keptFolder.lockFor(() => run.module),
      print: (line) => showOutput(line),
      printErr: (line) => showOutput(line),
      onExit: (code) => {
        ended();
        programEnded(run, code === 0 ? `${name} has ended.` : `${name} has ended with exit code ${code}.`);
      },
      onAbort: (what) => {
        ended();
        showOutput(`${name} stopped with an error: ${what}`);
        programEnded(run, `${name} stopped with an error.`);
      },
    }, (module) => {
      module.FS.mkdir(kPictureDirectory);
      module.FS.writeFile(kPicturePath, bytes);
      keptFolder.fill(module, kept);
      module.ENV.QRB_RECOVERY = kRecoveryFolder;
    });
  } catch (error) {
    ended();
    showOutput(`${name} could not be started: ${error.message || error}`);
    programEnded(run, `${name} could not be started.`);
    return;
  }
  if (running !== run) return;
  canvas.focus();
  run.module.callMain([kPictureDirectory, ...args]);
}

function viewerArguments() {
  const text = element('picture-number').value.trim();
  return text === '' ? [] : [text];
}

// The picture the viewer shows alone when given the argument, read by the
// viewer's own code (web/viewer_picture_page.cpp), so the field takes what
// the viewer takes: null when the viewer would show every picture.
async function viewerPicture(argument) {
  const module = await instance('Kaboomer', { print() {}, printErr() {} }, () => {});
  const number = module.ccall('qrb_viewer_picture', 'number', ['string', 'string'],
                              [kPictureDirectory, argument]);
  return number < 0 ? null : number;
}

// Starts the viewer on the field's picture, or on every picture when the
// field is empty; a number the viewer would not show alone is refused. A
// module that cannot be loaded is left for the start to report.
function startViewer(args) {
  return queued(async () => {
    if (args.length && await viewerPicture(args[0]).then((number) => number === null, () => false)) {
      notice(`The picture number is a whole number from 0 to ${kHighestPicture} ` +
             `($0 to $${kHighestPicture.toString(16).toUpperCase()} in hexadecimal), or empty for all.`);
      return;
    }
    notice('');
    await startNow('Kaboomer', args);
  });
}

// Runs one program with no screen on the virtual clock, driven by a script
// of the harness, and hands back what it left: the exit code, the console,
// the final frame dump, the file, and any other files named in outputs
// (written by the script, relative to the run's directory). The tests
// compare these with a native run's. Nothing of the person's file is
// touched.
async function runHeadless({ name, args = [], script = '', file, outputs = [] }) {
  const console = [];
  let finished;
  const done = new Promise((resolve) => { finished = resolve; });
  const module = await instance(name, {
    print: (line) => console.push(line),
    printErr: (line) => console.push(line),
    onExit: (code) => finished({ code }),
    onAbort: (what) => finished({ code: null, error: String(what) }),
  }, (m) => {
    m.FS.mkdir('/run');
    m.FS.mkdir('/run/pictures');
    m.FS.chdir('/run');
    m.FS.writeFile('/run/script.txt', script);
    if (file) m.FS.writeFile('/run/pictures/Resource.qrb', file);
    Object.assign(m.ENV, {
      QRB_DISPLAY: 'headless', QRB_INPUT: '/run/script.txt', QRB_DUMP: '/run/final.dump',
      QRB_RECOVERY: 'off',
    });
  });
  const started = performance.now();
  module.callMain(['pictures', ...args]);
  const result = await done;
  result.milliseconds = performance.now() - started;
  result.console = console;
  const read = (path) => (module.FS.analyzePath(path).exists ? module.FS.readFile(path) : null);
  result.dump = read('/run/final.dump');
  result.file = read('/run/pictures/Resource.qrb');
  result.outputs = Object.fromEntries(outputs.map((path) => [path, read(`/run/${path}`)]));
  return result;
}

async function openFile(file) {
  const why = whyNotAResourceFile(file.name, file.size);
  if (why) {
    notice(`${why} The stored file is unchanged.`);
    return;
  }
  if (!window.confirm(`Replace the stored Resource.qrb with "${file.name}"? ` +
                      'Every picture saved in this browser is replaced.')) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  await queued(async () => {
    await stopProgram();
    try {
      await storage.save(bytes);
      const pictures = bytes.length / kRecordSize;
      notice(`Opened "${file.name}": ${pictures.toLocaleString('en-US')} ` +
             `picture${pictures === 1 ? '' : 's'}.`);
    } catch (error) {
      notice(`"${file.name}" could not be stored: ${error.message || error}. The stored file is unchanged.`);
    }
    await startNow(chosen.name, chosen.args);
  });
}

async function downloadFile() {
  const bytes = await storage.load();
  if (!bytes) {
    notice('There is no stored file to download.');
    return;
  }
  download(new Blob([bytes], { type: 'application/octet-stream' }), 'Resource.qrb');
}

async function resetFile() {
  if (!window.confirm('Replace the stored Resource.qrb with the sample file? ' +
                      'Every picture saved in this browser is lost.')) return;
  await queued(async () => {
    await stopProgram();
    try {
      await storage.save(await makeSample());
      notice('The stored file is the sample file again.');
    } catch (error) {
      notice(`The sample file could not be stored: ${error.message || error}`);
    }
    await startNow(chosen.name, chosen.args);
  });
}

element('start-editor').addEventListener('click', () => startProgram('EditQRB', []));
element('start-viewer').addEventListener('click', () => startViewer(viewerArguments()));
element('picture-number').addEventListener('keydown', (event) => {
  if (event.key === 'Enter') element('start-viewer').click();
});
element('restart').addEventListener('click', () => startProgram(chosen.name, chosen.args));
element('open-file').addEventListener('click', () => element('file-input').click());
element('file-input').addEventListener('change', (event) => {
  const [file] = event.target.files;
  event.target.value = '';
  if (file) openFile(file);
});
element('download-file').addEventListener('click', downloadFile);
element('reset-file').addEventListener('click', resetFile);
element('full-screen').addEventListener('click', toggleFullScreen);
element('take-shot').addEventListener('click', takeShot);
element('record').addEventListener('click', toggleRecording);
// The stage changes size with the window, full screen, and the lines
// shown under it.
new ResizeObserver(fitCanvas).observe(stage);
touchScreen.addEventListener('change', fitCanvas);
window.addEventListener('error', (event) => showOutput(`Error: ${event.message}`));
window.addEventListener('unhandledrejection', (event) => showOutput(`Error: ${event.reason}`));

// The site kept by a service worker, so the page opens with no network.
// A new build is taken on the next visit, and the page then says so once.
function keepTheSite() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('message', (event) => {
    const { version } = event.data || {};
    if (!version) return;
    try {
      const before = localStorage.getItem('qrb-site-version');
      localStorage.setItem('qrb-site-version', version);
      if (before && before !== version) notice('This page has been updated since your last visit.');
    } catch (error) {
      // A browser that keeps nothing for the page has no last visit.
    }
  });
  if (navigator.serviceWorker.controller) navigator.serviceWorker.controller.postMessage('version');
  navigator.serviceWorker.register('service_worker.js').catch(() => {});
}

// What the tests and the benchmark look at.
window.qrbPage = {
  runHeadless,
  screen,
  pageClock,
  get running() { return running && !running.done ? running.name : null; },
  get unsaved() { return unsavedWork(); },
  startProgram,
  storage,
  keptFolder,
  readKeptPictures,
  lasting,
};

fitCanvas();
keepTheSite();
// The editor's module loads while the stored file is looked for.
program('EditQRB').catch(() => {});
// The viewer's module is fetched once the editor runs, so that nothing the
// page does later needs the network.
// Pictures kept by a run that never ended are looked for before the editor
// starts and keeps its own.
queued(lookForKeptWork);
startProgram('EditQRB', []).then(() => program('Kaboomer')).catch(() => {});
