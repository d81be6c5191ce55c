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

  keep(path, bytes) {
    return keeping(storage.change((files) => { files.put(new Uint8Array(bytes), this.keyOf(path)); }));
  },

  move(from, to, bytes) {
    return keeping(storage.change((files) => {
      if (this.holds(to)) files.put(new Uint8Array(bytes), this.keyOf(to));
      if (this.holds(from)) files.delete(this.keyOf(from));
    }));
  },

  drop(path) {
    return keeping(storage.change((files) => { files.delete(this.keyOf(path)); }));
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
