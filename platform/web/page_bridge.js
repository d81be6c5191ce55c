// The machine's side of the web page. The page hands each program's module
// these objects when it starts it:
//   qrbScreen: open(title) -> bool, close(), setTitle(title),
//              present(rgbaBytes, started, retrace),
//              nextInput() -> [kind, field, field, field, field] or null,
//              showRecording(on), recordingWritten(gifBytes),
//              now() -> ms, the page's clock,
//              sleep(until, wakeOnInput) -> Promise, resolved once now()
//              reaches until (or input came, with wakeOnInput)
//   qrbKeepFile(path, bytes) -> Promise: keeps a file where it lasts after
//              the page closes (IndexedDB); rejects when it cannot.
//   qrbKeepsPath(path) -> bool: whether the page keeps that file at all.
//   qrbMoveFile(from, to, bytes) -> Promise, qrbDropFile(path) -> Promise:
//              a kept file renamed or removed, stored before the file
//              layer does it, so the stored files follow the run's own.
//   qrbFolderLock: guards(path) -> bool, take(path) -> Promise of a
//              release function: a lock file whose opening takes the
//              page's own lock of a kept folder, across every tab, and
//              closing lets it go.
// A run without a screen (headless) needs none of them.
mergeInto(LibraryManager.library, {
  qrb_page_open_screen: function(title) {
    var screen = Module['qrbScreen'];
    return screen && screen.open(UTF8ToString(title)) ? 1 : 0;
  },

  qrb_page_close_screen: function() {
    var screen = Module['qrbScreen'];
    if (screen) screen.close();
  },

  qrb_page_set_title: function(title) {
    Module['qrbScreen'].setTitle(UTF8ToString(title));
  },

  qrb_page_present: function(rgba, started, retrace) {
    Module['qrbScreen'].present(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4), started, retrace >>> 0);
  },

  // A run without a screen has no page clock and goes by the browser's.
  qrb_page_now: function() {
    var screen = Module['qrbScreen'];
    return screen ? screen.now() : performance.now();
  },

  qrb_page_sleep__deps: ['$callUserCallback'],
  qrb_page_sleep: function(until, wakeOnInput) {
    return Asyncify.handleSleep(function(wakeUp) {
      var wake = function() { callUserCallback(function() { wakeUp(0); }); };
      var screen = Module['qrbScreen'];
      if (screen) {
        screen.sleep(until, wakeOnInput !== 0).then(wake);
      } else {
        setTimeout(wake, Math.max(0, until - performance.now()));
      }
    });
  },

  qrb_page_next_input: function(fields) {
    var input = Module['qrbScreen'].nextInput();
    if (!input) return 0;
    for (var i = 0; i < 4; ++i) HEAP32[(fields >> 2) + i] = input[i + 1] | 0;
    return input[0];
  },

  qrb_page_show_recording: function(on) {
    var screen = Module['qrbScreen'];
    if (screen && screen.showRecording) screen.showRecording(on !== 0);
  },

  qrb_page_hand_over_recording__deps: ['$FS'],
  qrb_page_hand_over_recording: function(path) {
    var screen = Module['qrbScreen'];
    if (!screen || !screen.recordingWritten) return 0;
    try {
      var name = UTF8ToString(path);
      screen.recordingWritten(FS.readFile(name));
      FS.unlink(name);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  qrb_page_write_png__deps: ['$FS'],
  qrb_page_write_png: function(path, rgba) {
    try {
      var canvas = document.createElement('canvas');
      canvas.width = 320;
      canvas.height = 200;
      var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4)),
                                 320, 200);
      canvas.getContext('2d').putImageData(pixels, 0, 0);
      var text = atob(canvas.toDataURL('image/png').split(',')[1]);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      FS.writeFile(UTF8ToString(path), bytes);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // fsync is where the file layer asks for what it wrote to be kept: in a
  // browser, the page keeps the file in IndexedDB, and a file it cannot
  // keep (storage full, storage refused) fails as a write does on a full
  // disk. Any other file (an output, a folder) has nothing to keep and
  // returns at once. fd_sync is one of the imports the program may sleep in.
  fd_sync__deps: ['$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    var keep = Module['qrbKeepFile'];
    var keeps = Module['qrbKeepsPath'];
    if (!keep || (keeps && !keeps(stream.path))) return 0;
    return Asyncify.handleSleep(function(wakeUp) {
      var bytes;
      try {
        bytes = FS.readFile(stream.path);
      } catch (e) {
        wakeUp({{{ cDefine('EIO') }}});
        return;
      }
      Promise.resolve()
        .then(function() { return keep(stream.path, bytes); })
        .then(function() { wakeUp(0); }, function() { wakeUp({{{ cDefine('EIO') }}}); });
    });
  },

  // A rename or a removal of a file the page keeps is stored first, then
  // done in the run's files; when it cannot be stored, neither happens and
  // the call fails as a write does. Both are imports the program may sleep
  // in (platform/web/CMakeLists.txt).
  $qrbKeptChange__deps: ['$FS'],
  $qrbKeptChange: function(paths, store, change) {
    var keeps = Module['qrbKeepsPath'];
    if (!keeps || !paths.some(function(path) { return keeps(path); })) {
      change();
      return 0;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      Promise.resolve()
        .then(store)
        .then(function() {
          change();
          wakeUp(0);
        })
        .catch(function(e) {
          wakeUp(e instanceof FS.ErrnoError ? -e.errno : -{{{ cDefine('EIO') }}});
        });
    });
  },

  __syscall_rename__deps: ['$FS', '$PATH_FS', '$SYSCALLS', '$qrbKeptChange'],
  __syscall_rename: function(oldPath, newPath) {
    try {
      var from = PATH_FS.resolve(SYSCALLS.getStr(oldPath));
      var to = PATH_FS.resolve(SYSCALLS.getStr(newPath));
      return qrbKeptChange([from, to], function() {
        return Module['qrbMoveFile'](from, to, FS.readFile(from));
      }, function() { FS.rename(from, to); });
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
  },

  __syscall_unlink__deps: ['$FS', '$PATH_FS', '$SYSCALLS', '$qrbKeptChange'],
  __syscall_unlink: function(path) {
    try {
      var name = PATH_FS.resolve(SYSCALLS.getStr(path));
      return qrbKeptChange([name], function() {
        FS.stat(name);
        return Module['qrbDropFile'](name);
      }, function() { FS.unlink(name); });
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
  },

  // The lock file of a kept folder (resource/recovery/folder_lock.cpp): the open
  // waits for the page's lock, which also brings the run's copy of the
  // folder up to date; a lock not had in time fails the open.
  $qrbHeldLocks: {},
  __syscall_open__deps: ['$FS', '$PATH_FS', '$SYSCALLS', '$qrbHeldLocks'],
  __syscall_open: function(path, flags, varargs) {
    SYSCALLS.varargs = varargs;
    try {
      var name = PATH_FS.resolve(SYSCALLS.getStr(path));
      var mode = varargs ? SYSCALLS.get() : 0;
      var locks = Module['qrbFolderLock'];
      if (!locks || !locks.guards(name)) return FS.open(name, flags, mode).fd;
      return Asyncify.handleSleep(function(wakeUp) {
        locks.take(name).then(function(release) {
          try {
            var fd = FS.open(name, flags, mode).fd;
            qrbHeldLocks[fd] = release;
            wakeUp(fd);
          } catch (e) {
            release();
            wakeUp(e instanceof FS.ErrnoError ? -e.errno : -{{{ cDefine('EIO') }}});
          }
        }, function() { wakeUp(-{{{ cDefine('EWOULDBLOCK') }}}); });
      });
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    } finally {
      SYSCALLS.varargs = undefined;
    }
  },

  fd_close__deps: ['$FS', '$SYSCALLS', '$qrbHeldLocks'],
  fd_close__sig: 'ii',
  fd_close: function(fd) {
    var release = qrbHeldLocks[fd];
    delete qrbHeldLocks[fd];
    try {
      FS.close(SYSCALLS.getStreamFromFD(fd));
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    } finally {
      if (release) release();
    }
    return 0;
  },
});
