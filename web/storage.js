// The person's file and the page's other kept files, in IndexedDB (store
// "files" of database "qrb-pictures"; the file is "Resource.qrb"), and what
// a run's save stores of its file.
import { kRecordSize } from './page_constants.js';

export const kFileKey = 'Resource.qrb';

// The files kept between visits. change() is the one way anything is
// written; a test stands in a store of its own for it and for load().
export class Storage {
  constructor() {
    this.database = null;
    this.refused = false;
  }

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
  }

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
      const request = database.transaction('files').objectStore('files').get(kFileKey);
      request.onsuccess = () => resolve(request.result ? new Uint8Array(request.result) : null);
      request.onerror = () => reject(request.error);
    });
  }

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
  }

  // Replaces the whole stored file.
  save(bytes) {
    return this.change((files) => { files.put(new Uint8Array(bytes), kFileKey); });
  }

  // A run's save: the records of bytes that differ from base (what the run
  // last loaded or stored) go over the stored file as it is now, so that
  // another tab's saves of other pictures stay. A record that another tab
  // changed since base is not overwritten: the whole store is refused with
  // a SavedElsewhere naming the pictures.
  saveChanges(base, bytes) {
    return this.change((files, fail) => {
      const request = files.get(kFileKey);
      request.onsuccess = () => {
        try {
          const stored = request.result ? new Uint8Array(request.result) : new Uint8Array(0);
          files.put(mergedSave(stored, base, bytes), kFileKey);
        } catch (error) {
          fail(error);
        }
      };
    });
  }
}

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
export class SavedElsewhere extends Error {
  constructor(pictures) {
    super(`${pictures.length === 1 ? 'picture' : 'pictures'} ${pictures.join(', ')} ` +
          'saved meanwhile in another tab');
    this.pictures = pictures;
  }
}

// The file a run's save stores: the stored one with the records the run
// changed from base put over it. Throws SavedElsewhere when a record the
// run changed is no longer the one it had in base.
export function mergedSave(stored, base, bytes) {
  const changed = changedRecords(base, bytes);
  const taken = changed.filter((n) => !sameRecord(stored, base, n));
  if (taken.length) throw new SavedElsewhere(taken);
  const merged = new Uint8Array(Math.max(stored.length, bytes.length));
  merged.set(stored);
  for (const n of changed) {
    merged.set(bytes.subarray(n * kRecordSize, (n + 1) * kRecordSize), n * kRecordSize);
  }
  return merged;
}

// The largest file Open file takes: more than 12,000 pictures, far beyond
// any real Resource.qrb, and small enough that the page, which holds the
// stored file whole and copies it into each run, stays usable on a phone.
export const kLargestFile = 64 * 1024 * 1024;

// Why a file of that size is not a resource file the page takes, or null
// when it is one. Only the size is looked at, so nothing is read first.
export function whyNotAResourceFile(name, size) {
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
