// What the page keeps of the editor's unsaved work (docs/web.md): the
// editor's recovery folder lives in IndexedDB beside the stored file, under
// keys "recovery/NAME". A run finds it in its own files as /recovery, filled
// before it starts; every file the keeping code writes there, renames or
// removes is stored before the call returns (platform/web/page_bridge.js).
import { notice } from './page_lines.js';
import { kInput } from './page_constants.js';

export const kRecoveryFolder = '/recovery';
const kRecoveryKey = 'recovery/';

// The first save or keep asks the browser to keep this page's storage
// instead of clearing it when space runs short; the answer is in lasting.
export const lasting = { asked: false, granted: null };

export function askForLastingStorage() {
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

// The recovery folder in the page's storage (web/storage.js).
export class KeptFolder {
  constructor(storage) {
    this.storage = storage;
  }

  // The key a file of the folder is stored under, or null for any other.
  keyOf(path) {
    const prefix = `${kRecoveryFolder}/`;
    return path.startsWith(prefix) && path.length > prefix.length
      ? kRecoveryKey + path.slice(prefix.length) : null;
  }

  holds(path) { return this.keyOf(path) !== null; }

  // Every stored file of the folder: [[name, bytes]].
  async files() {
    const database = await this.storage.open();
    return new Promise((resolve, reject) => {
      const files = database.transaction('files').objectStore('files');
      const range = IDBKeyRange.bound(kRecoveryKey, `${kRecoveryKey}\uffff`);
      const keys = files.getAllKeys(range);
      const values = files.getAll(range);
      values.onsuccess = () => resolve(keys.result.map((key, i) =>
        [key.slice(kRecoveryKey.length), new Uint8Array(values.result[i])]));
      values.onerror = () => reject(values.error);
    });
  }

  // Puts the files in a module's own files, before it starts.
  fill(module, files) {
    module.FS.mkdirTree(kRecoveryFolder);
    for (const [name, bytes] of files) {
      const path = `${kRecoveryFolder}/${name}`;
      module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      module.FS.writeFile(path, bytes);
    }
  }

  // What a module is handed to keep the folder (platform/web/page_bridge.js):
  // every change of a file of it stored, and the folder's lock file, whose
  // opening takes the page's lock of the folder, held by one run of any
  // tab at a time, and brings the run's copy of the folder up to date; a
  // lock not had in 10 s fails the keep. moduleOf() is the module.
  moduleOptions(moduleOf) {
    return {
      qrbKeepFile: (path, contents) => this.keep(path, contents),
      qrbKeepsPath: (path) => this.holds(path),
      qrbMoveFile: (from, to, contents) => this.move(from, to, contents),
      qrbDropFile: (path) => this.drop(path),
      qrbFolderLock: {
        guards: (path) => path === `${kRecoveryFolder}/lock`,
        take: () => this.lock(moduleOf()),
      },
    };
  }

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
  }

  // A module's copy of the folder made the stored one.
  refresh(module, files) {
    const names = new Set(files.map(([name]) => name));
    for (const name of module.FS.readdir(kRecoveryFolder)) {
      const path = `${kRecoveryFolder}/${name}`;
      if (name === 'lock' || names.has(name) || !module.FS.isFile(module.FS.stat(path).mode)) continue;
      module.FS.unlink(path);
    }
    this.fill(module, files);
  }

  // The editor waits for each change of the folder, and a standing keep
  // makes six while a person paints, so they go relaxed.
  keep(path, bytes) {
    return keeping(this.storage.change((files) => {
      files.put(new Uint8Array(bytes), this.keyOf(path));
    }, 'relaxed'));
  }

  move(from, to, bytes) {
    return keeping(this.storage.change((files) => {
      if (this.holds(to)) files.put(new Uint8Array(bytes), this.keyOf(to));
      if (this.holds(from)) files.delete(this.keyOf(from));
    }, 'relaxed'));
  }

  drop(path) {
    return keeping(this.storage.change((files) => { files.delete(this.keyOf(path)); }, 'relaxed'));
  }
}

// A hidden page holds its clock (web/clock.js), and a program asleep on
// the clock would never get to the keep asked for. So the hold waits while
// the request is queued, and for a few of the program's sleeps after it
// takes it: it keeps within one or two. holdMayBegin() is called once the
// wait is over.
export class KeepBeforeHold {
  constructor(queue, holdMayBegin) {
    this.queue = queue;
    this.holdMayBegin = holdMayBegin;
    this.kSleeps = 4;
    this.sleepsLeft = 0;
  }

  pending() {
    return this.sleepsLeft > 0 || this.queue.some((input) => input[0] === kInput.KeepNow);
  }

  taken(input) {
    if (input && input[0] === kInput.KeepNow) this.sleepsLeft = this.kSleeps;
  }

  slept() {
    if (this.sleepsLeft > 0 && --this.sleepsLeft === 0) this.holdMayBegin();
  }
}

// The page being hidden or left: the editor keeps its unsaved picture at
// once (queue gets the request), since a hidden tab may be discarded
// without another word. Leaving with unsaved changes asks the browser's
// own question; nothing asks otherwise. Listens before the page's clock
// does (web/page.js), so that the keep asked for as the page hides is
// seen pending there.
export function keepWhenLeaving(queue, unsavedWork) {
  const keepNow = () => {
    if (unsavedWork()) queue.push([kInput.KeepNow]);
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepNow();
  });
  window.addEventListener('pagehide', keepNow);
  window.addEventListener('beforeunload', (event) => {
    if (!unsavedWork()) return;
    keepNow();
    event.preventDefault();
    event.returnValue = '';
  });
}
