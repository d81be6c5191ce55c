// What the page keeps of the editor's unsaved work (docs/web.md): the
// editor's recovery folder lives in IndexedDB beside the stored file, under
// keys "recovery/NAME". A run finds it in its own files as /recovery, filled
// before it starts; every file the keeping code writes there, renames or
// removes is stored before the call returns (platform/web/page_bridge.js).
// Loaded before page.js, whose storage, notice and run it uses.
'use strict';

const kRecoveryFolder = '/recovery';
const kRecoveryKey = 'recovery/';

const keptFolder = {
  // The key a file of the folder is stored under, or null for any other.
  keyOf(path) {
    const prefix = `${kRecoveryFolder}/`;
    return path.startsWith(prefix) && path.length > prefix.length
      ? kRecoveryKey + path.slice(prefix.length) : null;
  },

  holds(path) { return this.keyOf(path) !== null; },

  // Every stored file of the folder: [[name, bytes]].
  async files() {
    const database = await storage.open();
    return new Promise((resolve, reject) => {
      const files = database.transaction('files').objectStore('files');
      const range = IDBKeyRange.bound(kRecoveryKey, `${kRecoveryKey}\uffff`);
      const keys = files.getAllKeys(range);
      const values = files.getAll(range);
      values.onsuccess = () => resolve(keys.result.map((key, i) =>
        [key.slice(kRecoveryKey.length), new Uint8Array(values.result[i])]));
      values.onerror = () => reject(values.error);
    });
  },

  // Puts the files in a module's own files, before it starts.
  fill(module, files) {
    module.FS.mkdirTree(kRecoveryFolder);
    for (const [name, bytes] of files) {
      const path = `${kRecoveryFolder}/${name}`;
      module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      module.FS.writeFile(path, bytes);
    }
  },

  // The folder's lock file: opening it takes the page's lock of the
  // folder, held by one run of any tab at a time, and brings the run's copy
  // of the folder up to date; a lock not had in 10 s fails the keep.
  lockFor(moduleOf) {
    return {
      guards: (path) => path === `${kRecoveryFolder}/lock`,
      take: () => this.lock(moduleOf()),
    };
  },

  lock(module) {
    const refresh = async () => this.refresh(module, await this.files());
    if (!navigator.locks) return refresh().then(() => () => {});
    return new Promise((resolve, reject) => {
      const options = AbortSignal.timeout ? { signal: AbortSignal.timeout(10000) } : {};
      navigator.locks.request('qrb-recovery-folder', options, async () => {
        let release;
        const held = new Promise((done) => { release = done; });
        try {
          await refresh();
        } catch (error) {
          reject(error);
          return;
        }
        resolve(release);
        await held;
      }).catch(reject);
    });
  },

  // A module's copy of the folder made the stored one.
  refresh(module, files) {
    const names = new Set(files.map(([name]) => name));
    for (const name of module.FS.readdir(kRecoveryFolder)) {
      const path = `${kRecoveryFolder}/${name}`;
      if (name === 'lock' || names.has(name) || !module.FS.isFile(module.FS.stat(path).mode)) continue;
      module.FS.unlink(path);
    }
    this.fill(module, files);
  },

  // The editor waits for each change of the folder, and a standing keep
  // makes six while a person paints, so they go relaxed (page.js).
  keep(path, bytes) {
    return keeping(storage.change((files) => {
      files.put(new Uint8Array(bytes), this.keyOf(path));
    }, 'relaxed'));
  },

  move(from, to, bytes) {
    return keeping(storage.change((files) => {
      if (this.holds(to)) files.put(new Uint8Array(bytes), this.keyOf(to));
      if (this.holds(from)) files.delete(this.keyOf(from));
    }, 'relaxed'));
  },

  drop(path) {
    return keeping(storage.change((files) => { files.delete(this.keyOf(path)); }, 'relaxed'));
  },
};

// The first save or keep asks the browser to keep this page's storage
// instead of clearing it when space runs short; the answer is in lasting.
const lasting = { asked: false, granted: null };

function askForLastingStorage() {
  if (lasting.asked || !navigator.storage || !navigator.storage.persist) return;
  lasting.asked = true;
  navigator.storage.persist().then((granted) => { lasting.granted = granted; },
                                   () => { lasting.granted = false; });
}

// A change to the folder, with the line a failure gets. The stored file is
// another key, so a failed keep never touches it.
function keeping(stored) {
  askForLastingStorage();
  return stored.catch((error) => {
    const why = error && error.name === 'QuotaExceededError'
      ? 'the browser has no room left for this page' : (error && error.message) || String(error);
    notice(`A picture with unsaved changes could not be kept for Recover: ${why}. ` +
           'The stored file is unchanged.');
    throw error;
  });
}

// The page being hidden or left: the editor keeps its unsaved picture at
// once, since a hidden tab may be discarded without another word.
function keepNow() {
  if (unsavedWork()) screen.queue.push([kInputKeepNow]);
}

// A hidden page holds its clock (page.js), and a program asleep on the
// clock would never get to the keep asked for. So the hold waits while
// the request is queued, and for a few of the program's sleeps after it
// takes it: it keeps within one or two.
const keepBeforeHold = {
  kSleeps: 4,
  sleepsLeft: 0,

  pending() {
    return this.sleepsLeft > 0 || screen.queue.some((input) => input[0] === kInputKeepNow);
  },

  taken(input) {
    if (input && input[0] === kInputKeepNow) this.sleepsLeft = this.kSleeps;
  },

  slept() {
    if (this.sleepsLeft > 0 && --this.sleepsLeft === 0) pageClock.visibilityChanged();
  },
};

document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') keepNow();
});
window.addEventListener('pagehide', keepNow);
// Leaving with unsaved changes asks the browser's own question; nothing
// asks otherwise.
window.addEventListener('beforeunload', (event) => {
  if (!unsavedWork()) return;
  keepNow();
  event.preventDefault();
  event.returnValue = '';
});
