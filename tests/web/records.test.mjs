// A run's save across tabs (web/storage.js) on a store of the test's own:
// each save stores only the records its run changed, over the stored file
// as it is then, and is refused whole when another tab saved one of them
// since the run loaded it.
import assert from 'node:assert/strict';
import test from 'node:test';
import { siteModule } from './es_modules.mjs';

const { Storage, SavedElsewhere, kFileKey } = await siteModule('storage.js');
const { kRecordSize } = await siteModule('page_constants.js');

// One stored file shared by every tab's Storage. Its transactions run one
// after the other, as IndexedDB's that write one store do; a get answers
// later, and nothing is stored when the work fails.
class FakeFiles {
  constructor(bytes) {
    this.stored = new Map([[kFileKey, bytes]]);
    this.turn = Promise.resolve();
  }

  change(work) {
    const done = this.turn.then(() => new Promise((resolve, reject) => {
      const writes = new Map(this.stored);
      let failure = null;
      let waiting = 0;
      const finish = () => {
        if (waiting > 0) return;
        if (failure) {
          reject(failure);
        } else {
          this.stored = writes;
          resolve();
        }
      };
      const files = {
        get: (key) => {
          const request = { result: writes.get(key) };
          waiting += 1;
          setImmediate(() => {
            waiting -= 1;
            if (request.onsuccess) request.onsuccess();
            finish();
          });
          return request;
        },
        put: (value, key) => writes.set(key, new Uint8Array(value)),
        delete: (key) => writes.delete(key),
      };
      work(files, (error) => { failure = failure || error; });
      finish();
    }));
    this.turn = done.catch(() => {});
    return done;
  }

  file() { return this.stored.get(kFileKey); }
}

// A tab's storage on the shared files.
class Tab extends Storage {
  constructor(files) {
    super();
    this.files = files;
  }

  change(work) { return this.files.change(work); }
}

// A file of the given records, each filled with its one byte value (0: a
// record of zeros).
const fileOf = (...fills) => {
  const bytes = new Uint8Array(fills.length * kRecordSize);
  fills.forEach((fill, n) => bytes.fill(fill, n * kRecordSize, (n + 1) * kRecordSize));
  return bytes;
};

// [what, stored at first, each tab's [base, bytes] saves in turn (null for
// a save refused), the stored file at the end, the pictures refused].
const kSaves = [
  ['two tabs saving different pictures keep both',
    fileOf(1, 2, 3), [[fileOf(1, 2, 3), fileOf(9, 2, 3)], [fileOf(1, 2, 3), fileOf(1, 8, 3)]],
    fileOf(9, 8, 3), []],
  ['a save of a picture another tab saved since is refused, and stores nothing',
    fileOf(1, 2, 3), [[fileOf(1, 2, 3), fileOf(9, 2, 3)], [fileOf(1, 2, 3), fileOf(7, 6, 3)]],
    fileOf(9, 2, 3), [[0]]],
  ['a tab saves its own picture again over its last save',
    fileOf(1, 2), [[fileOf(1, 2), fileOf(9, 2)], [fileOf(9, 2), fileOf(8, 2)]],
    fileOf(8, 2), []],
  ['a picture saved beyond the end fills the gap with zeros',
    fileOf(1), [[fileOf(1), fileOf(1, 0, 5)]],
    fileOf(1, 0, 5), []],
  ['zeros before a picture saved beyond the end leave another tab\'s pictures there',
    fileOf(1), [[fileOf(1), fileOf(1, 4)], [fileOf(1), fileOf(1, 0, 5)]],
    fileOf(1, 4, 5), []],
  ['a file another tab made longer stays whole',
    fileOf(1, 2), [[fileOf(1, 2), fileOf(1, 2, 0, 6)], [fileOf(1, 2), fileOf(9, 2)]],
    fileOf(9, 2, 0, 6), []],
];

test('a run\'s save stores only what it changed, over the stored file as it is', async (t) => {
  for (const [what, first, saves, last, refused] of kSaves) {
    await t.test(what, async () => {
      const files = new FakeFiles(first);
      const taken = [];
      for (const [base, bytes] of saves) {
        try {
          await new Tab(files).saveChanges(base, bytes);
        } catch (error) {
          assert.ok(error instanceof SavedElsewhere, String(error));
          taken.push(error.pictures);
        }
      }
      assert.deepEqual(files.file(), last);
      assert.deepEqual(taken, refused);
    });
  }
});

test('two tabs saving the same picture at once: the one stored first wins', async () => {
  const files = new FakeFiles(fileOf(1, 2));
  const saves = [new Tab(files).saveChanges(fileOf(1, 2), fileOf(9, 2)),
    new Tab(files).saveChanges(fileOf(1, 2), fileOf(8, 2))];
  const [first, second] = await Promise.allSettled(saves);
  assert.equal(first.status, 'fulfilled');
  assert.ok(second.reason instanceof SavedElsewhere);
  assert.deepEqual(second.reason.pictures, [0]);
  assert.match(second.reason.message, /^picture 0 saved meanwhile in another tab$/);
  assert.deepEqual(files.file(), fileOf(9, 2));
});
