// The program's screen on the page: the canvas it is drawn on, at the
// size that fits, and the input queued for the program until the machine
// next polls.
import { download, nextNumberedName } from './downloads.js';
import { notice } from './page_lines.js';
import { kFrameHeight, kFrameWidth, kInput } from './page_constants.js';

// The VGA monitor showed the 200 rows as tall as 240 square pixels.
const kShownHeight = 240;
// Pointer positions go as whole numbers: 1/64 of a CSS pixel.
const kPointerUnits = 64;

export const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');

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

// The canvas keeps its fit as the stage changes size with the window, full
// screen, and the lines shown under it.
export function keepCanvasFitted() {
  new ResizeObserver(fitCanvas).observe(stage);
  touchScreen.addEventListener('change', fitCanvas);
  fitCanvas();
}

export function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (stage.requestFullscreen) {
    stage.requestFullscreen().catch(() => notice('This browser refuses to show the screen full size.'));
  }
  canvas.focus();
}

// The shown frame as a PNG, named as the window names its shots.
export function takeShot() {
  canvas.toBlob((blob) => {
    if (blob) download(blob, nextNumberedName('qrb-shot', 'png'));
  }, 'image/png');
}

// The Record button says whether a recording is on.
export function showRecording(on) {
  const button = document.getElementById('record');
  button.textContent = on ? 'Stop recording' : 'Record';
  button.setAttribute('aria-pressed', on ? 'true' : 'false');
}

export function recordingWritten(bytes) {
  const name = nextNumberedName('qrb-rec', 'gif');
  download(new Blob([bytes], { type: 'image/gif' }), name);
  notice(`The recording is downloaded as ${name}.`);
}

// The input for the program, in the order it came; came(inputs) is told
// of whatever is added (it wakes a program waiting for input).
class InputQueue extends Array {
  static get [Symbol.species]() { return Array; }

  constructor(came) {
    super();
    this.came = came;
  }

  push(...inputs) {
    const length = super.push(...inputs);
    this.came(inputs);
    return length;
  }
}

// The screen of the program running now. clock: the page's clock (a frame
// drawn is logged at its time); retrace() -> the running program's retrace
// (an input is logged with it).
export class PageScreen {
  constructor(clock, retrace) {
    this.clock = clock;
    this.retrace = retrace;
    this.context = canvas.getContext('2d', { alpha: false });
    this.image = new ImageData(kFrameWidth, kFrameHeight);
    this.queue = new InputQueue((inputs) => this.inputsCame(inputs));
    this.buttons = 0;
    // When the running program's first frame was drawn, null until then.
    this.firstFrame = null;
    this.presents = 0;
    this.presentTime = 0;
    // Lists when the tests ask for them: each frame drawn (log()), and each
    // input with the program's retrace when it came and when it was taken.
    this.shown = null;
    this.inputs = null;
  }

  inputsCame(inputs) {
    if (this.inputs) {
      for (const input of inputs) this.inputs.push({ input, came: this.retrace(), taken: null });
    }
    this.clock.wakeAll();
  }

  // The input the program takes next, or null.
  take() {
    const input = this.queue.shift() || null;
    const logged = input && this.inputs && this.inputs.find((entry) => entry.input === input);
    if (logged) logged.taken = this.retrace();
    return input;
  }

  // A new run's screen: black, no input, no buttons held, no frame shown.
  reset() {
    this.queue.length = 0;
    this.buttons = 0;
    this.firstFrame = null;
    this.context.fillStyle = '#000';
    this.context.fillRect(0, 0, kFrameWidth, kFrameHeight);
  }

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
  }

  // [retrace, page clock when drawn, SHA-256 of the RGB bytes (16 hex
  // digits, filled in shortly after)] of a frame.
  log(rgba, retrace) {
    const entry = [retrace, this.clock.now(), null];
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
  }

  pointer(event) {
    const box = canvas.getBoundingClientRect();
    this.queue.push([kInput.Pointer, Math.round((event.clientX - box.left) * kPointerUnits),
                     Math.round((event.clientY - box.top) * kPointerUnits),
                     Math.round(box.width * kPointerUnits), Math.round(box.height * kPointerUnits)]);
  }

  // The buttons held now, against those last reported: left 1, right 2,
  // middle 4 in both the browser and the mouse driver.
  buttonsNow(held) {
    for (const bit of [1, 2, 4]) {
      if ((held & bit) !== (this.buttons & bit)) this.queue.push([kInput.Button, bit, (held & bit) ? 1 : 0]);
    }
    this.buttons = held;
  }
}
