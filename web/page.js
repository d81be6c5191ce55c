// The page that shows EditQRB and Kaboomer: it keeps the person's
// Resource.qrb in IndexedDB, starts one program at a time on a copy of it,
// shows the program's screen on the canvas and hands it the keyboard and
// the mouse. Each program is its own WebAssembly module (EditQRB.js,
// Kaboomer.js), loaded when first started. This module puts the page's
// parts together and gives its buttons their work.
import { PageClock } from './clock.js';
import { download } from './downloads.js';
import { takeInput } from './input.js';
import { KeepBeforeHold, KeptFolder, keepWhenLeaving, lasting } from './keeping.js';
import { notice, showOutput } from './page_lines.js';
import { makeSample, program, runHeadless } from './programs.js';
import { lookForKeptWork, readKeptPictures, setUpRecover } from './recover.js';
import { Runs } from './runs.js';
import { canvas, keepCanvasFitted, PageScreen, takeShot, toggleFullScreen } from './screen.js';
import { Storage, whyNotAResourceFile } from './storage.js';
import { kInput, kRecordSize } from './page_constants.js';

const element = (id) => document.getElementById(id);

const storage = new Storage();
const keptFolder = new KeptFolder(storage);
// The parts ask each other once the page runs, so each is named before it
// is made.
let screen = null;
let keepBeforeHold = null;
let runs = null;
const pageClock = new PageClock({
  now: () => performance.now(),
  setTimer: (callback, ms) => setTimeout(callback, ms),
  clearTimer: (timer) => clearTimeout(timer),
  hidden: () => document.hidden,
  inputWaiting: () => screen.queue.length > 0,
  holdWaits: () => keepBeforeHold.pending(),
});
screen = new PageScreen(pageClock, () => runs.retrace());
keepBeforeHold = new KeepBeforeHold(screen.queue, () => pageClock.visibilityChanged());
runs = new Runs({ storage, keptFolder, screen, pageClock, keepBeforeHold });

// The keep asked for as the page hides comes first, so that the clock's
// own listener sees it pending.
keepWhenLeaving(screen.queue, () => runs.unsavedWork());
document.addEventListener('visibilitychange', () => pageClock.visibilityChanged());
takeInput(screen, () => Boolean(runs.running && runs.running.name === 'Kaboomer'));
setUpRecover(storage, keptFolder, runs);

// The Record button starts and ends a recording, as F11 does in the
// window; the finished GIF is downloaded.
function toggleRecording() {
  if (!runs.running || runs.running.done) return;
  screen.queue.push([kInput.Record]);
  canvas.focus();
}

function viewerArguments() {
  const text = element('picture-number').value.trim();
  return text === '' ? [] : [text];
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
  await runs.whileStopped(async () => {
    try {
      await storage.save(bytes);
      const pictures = bytes.length / kRecordSize;
      notice(`Opened "${file.name}": ${pictures.toLocaleString('en-US')} ` +
             `picture${pictures === 1 ? '' : 's'}.`);
    } catch (error) {
      notice(`"${file.name}" could not be stored: ${error.message || error}. The stored file is unchanged.`);
    }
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
  await runs.whileStopped(async () => {
    try {
      await storage.save(await makeSample());
      notice('The stored file is the sample file again.');
    } catch (error) {
      notice(`The sample file could not be stored: ${error.message || error}`);
    }
  });
}

const startProgram = (name, args) => runs.startProgram(name, args);

element('start-editor').addEventListener('click', () => startProgram('EditQRB', []));
element('start-viewer').addEventListener('click', () => runs.startViewer(viewerArguments()));
element('picture-number').addEventListener('keydown', (event) => {
  if (event.key === 'Enter') element('start-viewer').click();
});
element('restart').addEventListener('click', () => startProgram(runs.chosen.name, runs.chosen.args));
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
  get running() { return runs.running && !runs.running.done ? runs.running.name : null; },
  get unsaved() { return runs.unsavedWork(); },
  startProgram,
  storage,
  keptFolder,
  readKeptPictures,
  lasting,
};

keepCanvasFitted();
keepTheSite();
// The editor's module loads while the stored file is looked for.
program('EditQRB').catch(() => {});
// Pictures kept by a run that never ended are looked for before the editor
// starts and keeps its own. The viewer's module is fetched once the editor
// runs, so that nothing the page does later needs the network.
runs.queued(lookForKeptWork);
startProgram('EditQRB', []).then(() => program('Kaboomer')).catch(() => {});
