// Each program's WebAssembly module (EditQRB.js, Kaboomer.js): its script
// loaded once, its WebAssembly compiled once, an instance made for every
// run; and the runs that need no screen.

// Where a program finds the file: the editor and the viewer are given the
// directory, as on the desktop.
export const kPictureDirectory = '/pictures';
export const kPicturePath = kPictureDirectory + '/Resource.qrb';

const programs = {};

function loadScript(source) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = source;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${source} could not be loaded`));
    document.head.appendChild(script);
  });
}

export function program(name) {
  if (!programs[name]) {
    programs[name] = Promise.all([
      loadScript(`${name}.js`),
      fetch(`${name}.wasm`).then((response) => {
        if (!response.ok) throw new Error(`${name}.wasm could not be loaded`);
        return response.arrayBuffer();
      }).then((bytes) => WebAssembly.compile(bytes)),
    ]).then(([, compiled]) => ({ factory: window[name], compiled }));
    programs[name].catch(() => delete programs[name]);
  }
  return programs[name];
}

// A new instance of a program's module, its main not started. setup(module)
// runs before the module's own start-up (files and settings go there).
export async function instance(name, options, setup) {
  const { factory, compiled } = await program(name);
  return factory(Object.assign({
    noInitialRun: true,
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(compiled, imports).then((made) => done(made));
      return {};
    },
    preRun: [(module) => setup(module)],
  }, options));
}

// The sample file, drawn by the same code as `qrb sample`.
export async function makeSample() {
  const module = await instance('EditQRB', { print() {}, printErr() {} },
                                (m) => m.FS.mkdir(kPictureDirectory));
  if (!module.ccall('qrb_make_sample', 'number', ['string'], [kPicturePath])) {
    throw new Error('the sample file could not be made');
  }
  return module.FS.readFile(kPicturePath);
}

// The picture the viewer shows alone when given the argument, read by the
// viewer's own code (web/viewer_picture_page.cpp), so the field takes what
// the viewer takes: null when the viewer would show every picture.
export async function viewerPicture(argument) {
  const module = await instance('Kaboomer', { print() {}, printErr() {} }, () => {});
  const number = module.ccall('qrb_viewer_picture', 'number', ['string', 'string'],
                              [kPictureDirectory, argument]);
  return number < 0 ? null : number;
}

// Runs one program with no screen on the virtual clock, driven by a script
// of the harness, and hands back what it left: the exit code, the console,
// the final frame dump, the file, and any other files named in outputs
// (written by the script, relative to the run's directory). The tests
// compare these with a native run's. Nothing of the person's file is
// touched.
export async function runHeadless({ name, args = [], script = '', file, outputs = [] }) {
  const console = [];
  let finished;
  const done = new Promise((resolve) => { finished = resolve; });
  const module = await instance(name, {
    print: (line) => console.push(line),
    printErr: (line) => console.push(line),
    onExit: (code) => finished({ code }),
    onAbort: (what) => finished({ code: null, error: String(what) }),
  }, (m) => {
    m.FS.mkdir('/run');
    m.FS.mkdir('/run/pictures');
    m.FS.chdir('/run');
    m.FS.writeFile('/run/script.txt', script);
    if (file) m.FS.writeFile('/run/pictures/Resource.qrb', file);
    Object.assign(m.ENV, {
      QRB_DISPLAY: 'headless', QRB_INPUT: '/run/script.txt', QRB_DUMP: '/run/final.dump',
      QRB_RECOVERY: 'off',
    });
  });
  const started = performance.now();
  module.callMain(['pictures', ...args]);
  const result = await done;
  result.milliseconds = performance.now() - started;
  result.console = console;
  const read = (path) => (module.FS.analyzePath(path).exists ? module.FS.readFile(path) : null);
  result.dump = read('/run/final.dump');
  result.file = read('/run/pictures/Resource.qrb');
  result.outputs = Object.fromEntries(outputs.map((path) => [path, read(`/run/${path}`)]));
  return result;
}
