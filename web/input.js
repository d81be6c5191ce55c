// The keyboard, the mouse, pens and fingers over the canvas, handed to the
// program as the machine's input.
import { kInput } from './page_constants.js';
import { canvas, takeShot, toggleFullScreen } from './screen.js';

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
// finger is. The first finger moves the pointer. Where the mouse does
// nothing (tapIsKey(): the viewer's screen), a tap is a key.
const kLongPressMs = 400;
// How far (CSS pixels) a finger may wander and still be held still.
const kTouchSlop = 10;
class Fingers {
  constructor(screen, tapIsKey) {
    this.screen = screen;
    this.tapIsKey = tapIsKey;
    this.down = new Set();
    this.first = null;  // { id, x, y, timer, moved }
    this.pending = false;
  }

  start(event) {
    this.down.add(event.pointerId);
    if (this.down.size === 1) {
      this.first = { id: event.pointerId, x: event.clientX, y: event.clientY, moved: false };
      this.first.timer = setTimeout(() => this.press(2), kLongPressMs);
      this.pending = true;
      this.screen.pointer(event);
    } else {
      this.press(2);
    }
  }

  move(event) {
    if (!this.first || event.pointerId !== this.first.id) return;
    this.screen.pointer(event);
    if (Math.hypot(event.clientX - this.first.x, event.clientY - this.first.y) > kTouchSlop) {
      this.first.moved = true;
      if (this.pending) this.press(1);
    }
  }

  end(event) {
    if (!this.down.delete(event.pointerId)) return;
    if (this.first && event.pointerId === this.first.id) {
      this.screen.pointer(event);
      if (this.pending) this.press(1);
      if (!this.first.moved && this.tapIsKey()) this.screen.queue.push([kInput.Text, 32]);
    }
    if (this.down.size === 0) this.cancel();
  }

  // The buttons the fingers hold from now on.
  press(held) {
    if (this.first) clearTimeout(this.first.timer);
    this.pending = false;
    this.screen.buttonsNow(held);
  }

  cancel() {
    if (this.first) clearTimeout(this.first.timer);
    this.down.clear();
    this.first = null;
    this.pending = false;
    this.screen.buttonsNow(0);
  }
}

// The canvas hands what it is given to the screen's queue.
export function takeInput(screen, tapIsKey) {
  const fingers = new Fingers(screen, tapIsKey);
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
    // Ctrl+F6 gives the keyboard back to the page, so that Tab and Esc,
    // the programs' own keys, never trap it here: the focus goes to the
    // page's first button, and Tab goes on from there.
    if (event.ctrlKey && event.code === 'F6') {
      event.preventDefault();
      document.getElementById('start-editor').focus();
      return;
    }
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
      screen.queue.push([kInput.Text, event.key.charCodeAt(0)]);
      event.preventDefault();
      return;
    }
    const usage = kUsages[event.code];
    if (usage === undefined) return;
    screen.queue.push([kInput.Key, usage, event.altKey ? 1 : 0,
                       event.getModifierState('NumLock') ? 1 : 0]);
    event.preventDefault();
  });
}
