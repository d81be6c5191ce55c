// Recover: the pictures the editor kept, newest first, each drawn small,
// to put back into the stored file, download as a PNG or drop. The folder
// is read by the keeping code in a module of the editor's own
// (web/kept_pictures_page.cpp); the page only shows what it answers.
import { download } from './downloads.js';
import { kRecoveryFolder } from './keeping.js';
import { notice } from './page_lines.js';
import { instance } from './programs.js';
import { kFileKey } from './storage.js';
import { kHighestPicture, kPictureHeight, kPictureWidth, kRecordSize } from './page_constants.js';

// The page's storage and kept folder (web/storage.js, keeping.js) and its
// runs (web/runs.js), set by setUpRecover.
let storage = null;
let keptFolder = null;
let runs = null;

// A module of the editor, not started, with the stored folder in its files
// and its changes to the folder stored as a run's are.
async function folderModule() {
  const files = await keptFolder.files();
  let module = null;
  module = await instance('EditQRB', {
    print() {},
    printErr() {},
    ...keptFolder.moduleOptions(() => module),
  }, (made) => keptFolder.fill(made, files));
  return module;
}

// The kept pictures, oldest first: { number, indexed, time, picture (or
// null), cause, standing, source, record, rgb }, and the module that read
// them, to change the folder as read (a change may wait for the folder's
// lock, so its call is async).
async function readKeptFolder() {
  const module = await folderModule();
  const count = module.ccall('qrb_kept_read', 'number', ['string'], [kRecoveryFolder]);
  if (count < 0) throw new Error(module.ccall('qrb_kept_problem', 'string', [], []));
  const kept = [];
  for (let number = 0; number < count; ++number) {
    const fields = module.ccall('qrb_kept_fields', 'string', ['number'], [number]).split('\t');
    const record = module.ccall('qrb_kept_record', 'number', ['number'], [number]);
    const rgb = module.ccall('qrb_kept_rgb', 'number', ['number'], [number]);
    kept.push({
      number,
      indexed: fields[0] === '1',
      time: fields[1],
      picture: fields[2] === '' ? null : Number(fields[2]),
      cause: fields[3],
      standing: fields[4] === '1',
      source: fields.slice(5).join('\t'),
      record: module.HEAPU8.slice(record, record + kRecordSize),
      rgb: module.HEAPU8.slice(rgb, rgb + kPictureWidth * kPictureHeight * 3),
    });
  }
  return { module, kept };
}

export async function readKeptPictures() {
  return (await readKeptFolder()).kept;
}

const sameBytes = (one, other) => one.length === other.length && one.every((byte, i) => byte === other[i]);

// Drops a kept picture for good, when it is still there as shown.
async function dropKept(picture) {
  if (!window.confirm(`Drop kept picture ${picture.number}? It cannot be got back.`)) return;
  try {
    const { module, kept } = await readKeptFolder();
    const now = kept[picture.number];
    if (!now || !sameBytes(now.record, picture.record) ||
        !await module.ccall('qrb_kept_drop', 'number', ['string', 'number'],
                            [kRecoveryFolder, picture.number], { async: true })) {
      throw new Error(module.ccall('qrb_kept_problem', 'string', [], []) ||
                      'the kept pictures changed since they were shown');
    }
  } catch (error) {
    notice(`Kept picture ${picture.number} was not dropped: ${error.message || error}.`);
  }
  await showRecover();
}

// A kept picture on a canvas of its own size.
function keptCanvas(picture) {
  const drawn = document.createElement('canvas');
  drawn.width = kPictureWidth;
  drawn.height = kPictureHeight;
  const image = new ImageData(kPictureWidth, kPictureHeight);
  for (let i = 0; i < kPictureWidth * kPictureHeight; ++i) {
    image.data.set(picture.rgb.subarray(i * 3, i * 3 + 3), i * 4);
    image.data[i * 4 + 3] = 255;
  }
  drawn.getContext('2d').putImageData(image, 0, 0);
  return drawn;
}

function keptName(picture) {
  return picture.picture === null ? `kept-${picture.number}.png`
    : `kept-${picture.number}-picture-${picture.picture}.png`;
}

function downloadKept(picture) {
  keptCanvas(picture).toBlob((blob) => {
    if (blob) download(blob, keptName(picture));
  }, 'image/png');
}

// Writes the kept record as picture `number` of the stored file, as
// `qrb recover N FILE PICTURE` does: the file must be there, a number
// beyond its end fills the gap with zero records, and the file changes
// only when the whole write is stored. The program running ends first (its
// unsaved picture is kept) and starts again on the changed file.
async function putBack(picture, number) {
  await runs.whileStopped(async () => {
    try {
      await storage.change((files, fail) => {
        const request = files.get(kFileKey);
        request.onsuccess = () => {
          if (!request.result) {
            fail(new Error('there is no stored file to put it into'));
            return;
          }
          const stored = new Uint8Array(request.result);
          const file = new Uint8Array(Math.max(stored.length, (number + 1) * kRecordSize));
          file.set(stored);
          file.set(picture.record, number * kRecordSize);
          try {
            files.put(file, kFileKey);
          } catch (error) {
            fail(error);
          }
        };
      });
      notice(`Kept picture ${picture.number} is picture ${number} of the stored file now.`);
    } catch (error) {
      notice(`Kept picture ${picture.number} could not be put back: ${error.message || error}. ` +
             'The stored file is unchanged.');
    }
  });
}

// The picture number a kept picture goes back as: its own, or the one the
// person gives when it has none; null when none is given.
function putBackNumber(picture) {
  if (picture.picture !== null && picture.picture <= kHighestPicture) return picture.picture;
  const text = window.prompt(`Kept picture ${picture.number} has no picture number of its own. ` +
                             `Put it back as picture (0 to ${kHighestPicture}):`, '');
  if (text === null) return null;
  const number = Number(text.trim());
  if (text.trim() === '' || !Number.isInteger(number) || number < 0 || number > kHighestPicture) {
    notice(`The picture number is a whole number from 0 to ${kHighestPicture}.`);
    return null;
  }
  return number;
}

// One line of the list: the picture small, what it is, what can be done.
function keptItem(picture) {
  const item = document.createElement('li');
  item.append(keptCanvas(picture));
  const about = document.createElement('span');
  about.className = 'kept-about';
  const what = picture.indexed
    ? `picture ${picture.picture === null ? '?' : picture.picture}, ${picture.cause}, ` +
      picture.time.replace('T', ' ')
    : 'not in the index';
  about.textContent = `Kept picture ${picture.number}: ${what}`;
  item.append(about);
  const actions = [
    ['Put back', async () => {
      const number = putBackNumber(picture);
      if (number === null) return;
      if (!window.confirm(`Put kept picture ${picture.number} back as picture ${number} of ` +
                          'the stored file? The picture saved there now is replaced.')) return;
      closeRecover();
      await putBack(picture, number);
    }],
    ['Download', () => downloadKept(picture)],
    ['Drop', () => dropKept(picture)],
  ];
  for (const [label, act] of actions) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.dataset.action = label;
    button.addEventListener('click', act);
    item.append(button);
  }
  return item;
}

const recoverPanel = document.getElementById('recover');

async function showRecover() {
  const list = document.getElementById('kept-list');
  const status = document.getElementById('kept-status');
  list.replaceChildren();
  status.textContent = 'Reading the kept pictures…';
  if (!recoverPanel.open) recoverPanel.showModal();
  let kept;
  try {
    kept = await readKeptPictures();
  } catch (error) {
    status.textContent = `The kept pictures could not be read: ${error.message || error}`;
    return;
  }
  status.textContent = kept.length === 0
    ? 'No pictures are kept. The editor keeps a picture here when it drops unsaved changes.'
    : `${kept.length} ${kept.length === 1 ? 'picture' : 'pictures'} kept, newest first.`;
  list.replaceChildren(...kept.reverse().map(keptItem));
}

function closeRecover() {
  if (recoverPanel.open) recoverPanel.close();
}


// This tab, while it is open: a lock the browser lets go when the tab goes,
// however it goes, so a tab can tell whether any other one is open.
const tabLock = `qrb-tab-${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
const tabLockHeld = navigator.locks
  ? new Promise((held) => {
    navigator.locks.request(tabLock, () => {
      held(true);
      return new Promise(() => {});
    }).catch(() => held(false));
  })
  : Promise.resolve(false);

// Whether another tab of the page may be open (when the browser cannot
// say, it may).
async function otherTabOpen() {
  if (!(await tabLockHeld)) return true;
  const { held } = await navigator.locks.query();
  return held.some((lock) => lock.name.startsWith('qrb-tab-') && lock.name !== tabLock);
}

// The line under the buttons, with Recover at its end.
function keptLine(text) {
  notice(text);
  const recover = document.createElement('button');
  recover.type = 'button';
  recover.textContent = 'Recover';
  recover.addEventListener('click', () => {
    notice('');
    showRecover();
  });
  document.getElementById('notice').append(' ', recover);
}

// On opening: the pictures a run kept while it had unsaved changes, left
// there because it never ended (a killed browser, a discarded tab). With no
// other tab open, no run of the page is alive to own them.
export async function lookForKeptWork() {
  let folder;
  try {
    // Most visits find nothing kept, and need no module for it.
    if ((await keptFolder.files()).length === 0) return;
    folder = await readKeptFolder();
  } catch (error) {
    return;
  }
  const left = folder.kept.filter((picture) => picture.standing);
  if (left.length === 0 || await otherTabOpen()) return;
  // Ordinary kept pictures from now on, so that this is said once.
  for (const picture of left) {
    await folder.module.ccall('qrb_kept_settle', 'number', ['string', 'number'],
                              [kRecoveryFolder, picture.number], { async: true });
  }
  const pictures = left.map((picture) => picture.picture).join(', ');
  keptLine(left.length === 1
    ? `EditQRB did not end last time: picture ${pictures}, with unsaved changes, was kept.`
    : `EditQRB did not end last time: pictures ${pictures}, with unsaved changes, were kept.`);
}

// Recover's buttons, on the page's storage, kept folder and runs.
export function setUpRecover(pageStorage, pageKeptFolder, pageRuns) {
  storage = pageStorage;
  keptFolder = pageKeptFolder;
  runs = pageRuns;
  document.getElementById('recover-file').addEventListener('click', showRecover);
  document.getElementById('recover-close').addEventListener('click', closeRecover);
}
