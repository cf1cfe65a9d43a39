// The page around the game: the loading bar, storage that survives a reload, full screen in landscape
// on the first tap, and sound started by that tap, as browsers require.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');
  const turn = document.getElementById('turn');
  const failed = document.getElementById('failed');

  // Downloading is the first half of the bar, making the game's data the second.
  let downloaded = 0;
  let made = 0;
  function showProgress() {
    fill.style.width = (100 * (0.5 * downloaded + 0.5 * made)).toFixed(1) + '%';
  }

  // Sound may only start on a user's gesture: every audio context the game makes is resumed by the
  // first tap, click or key.
  const contexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Base = window[name];
    if (!Base) continue;
    window[name] = class extends Base {
      constructor(...args) { super(...args); contexts.push(this); }
    };
  }
  function resumeSound() {
    for (const ac of contexts) if (ac.state === 'suspended') ac.resume().catch(() => {});
  }

  // The first tap asks for full screen, held in landscape where the phone allows it.
  let askedFullScreen = false;
  function enterFullScreen() {
    if (askedFullScreen) return;
    askedFullScreen = true;
    const el = document.documentElement;
    const request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(el, { navigationUI: 'hide' }))
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
      .catch(() => {});
  }
  function onGesture() {
    resumeSound();
    if (matchMedia('(pointer: coarse)').matches) enterFullScreen();
  }
  for (const ev of ['touchend', 'pointerup', 'mousedown', 'keydown']) document.addEventListener(ev, onGesture, true);

  // The game's own settings from the address: only these, and only in these forms.
  const args = [];
  const query = new URLSearchParams(location.search);
  if (query.get('trace') === '1') {
    args.push('--trace', '/dev/stdout');
    if (/^[a-z,]{1,64}$/.test(query.get('cats') || '')) args.push('--trace-cats', query.get('cats'));
  }
  if (/^[0-9]{1,19}$/.test(query.get('seed') || '')) args.push('--seed', query.get('seed'));
  if (/^[A-Za-z]{1,32}$/.test(query.get('scene') || '')) args.push('--scene', query.get('scene'));

  function fail(text) {
    loading.style.display = 'none';
    failed.style.display = 'flex';
    failed.textContent = text;
  }

  let totalDeps = 0;
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [function () {
      // Settings live in the browser's IndexedDB, read back before the game starts.
      FS.mkdir('/persist');
      FS.mount(IDBFS, {}, '/persist');
      ENV.MOATHOUSE_PREFS_DIR = '/persist';
      Module.addRunDependency('stored settings');
      FS.syncfs(true, (err) => {
        if (err) console.warn('moathouse: the stored settings could not be read: ' + err);
        Module.removeRunDependency('stored settings');
      });
    }],
    monitorRunDependencies: (left) => {
      totalDeps = Math.max(totalDeps, left);
      downloaded = totalDeps ? (totalDeps - left) / totalDeps : 1;
      showProgress();
    },
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) { downloaded = Number(m[1]) / Number(m[2]); showProgress(); }
    },
    onRuntimeInitialized: () => {
      downloaded = 1;
      status.textContent = 'Making the house…';
      showProgress();
    },
    moatLoadProgress: (done) => {
      made = done;
      showProgress();
      if (done >= 1) {
        loading.style.display = 'none';
        turn.classList.add('playing');
        canvas.focus();
      }
    },
    onAbort: (what) => fail('The game stopped: ' + what + '. Reload the page to try again.'),
  };

  if (!window.WebAssembly) fail('This browser cannot run the game (no WebAssembly).');
  const probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) fail('This browser cannot draw the game (no WebGL 2).');
})();
