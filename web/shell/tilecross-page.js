// The page around the game: its canvas fitted to the screen, the data folder kept in
// IndexedDB, sound unlocked by the first touch, the service worker that keeps the game for
// offline play, and a small hook (window.tilecross) through which tests read the game.
'use strict';

(function () {
  // The game's data folder (progress, settings store, window state), kept in IndexedDB.
  const DATA_DIR = '/home/web_user/.local/share/tilecross';
  const statusLine = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const safeArea = document.getElementById('safe-area');

  function setStatus(text) {
    statusLine.textContent = text;
    statusLine.style.display = text ? 'block' : 'none';
  }

  // The canvas's size in CSS pixels: the window less the safe areas of a notched screen.
  function fittedSize() {
    const style = getComputedStyle(safeArea);
    const inset = (name) => parseFloat(style.getPropertyValue(name)) || 0;
    const width = window.innerWidth - inset('padding-left') - inset('padding-right');
    const height = window.innerHeight - inset('padding-top') - inset('padding-bottom');
    return { width: Math.max(100, Math.floor(width)), height: Math.max(100, Math.floor(height)) };
  }

  function fitCanvas() {
    const size = fittedSize();
    canvas.style.width = size.width + 'px';
    canvas.style.height = size.height + 'px';
    return size;
  }
  fitCanvas();

  // The game's address parameters: lang=tr|en, seed=N.
  const query = new URLSearchParams(location.search);
  const args = ['--data-dir', DATA_DIR];
  for (const key of ['lang', 'seed']) {
    const value = query.get(key);
    if (value !== null && /^[A-Za-z0-9]{1,20}$/.test(value)) {
      args.push('--' + key, value);
    }
  }

  let ready;
  const started = new Promise((resolve) => { ready = resolve; });

  // One copy of the data folder to IndexedDB at a time; a change during a copy asks for
  // another when it ends, so the last change always reaches it.
  let syncing = false;
  let syncAgain = false;
  const syncWaiters = [];
  function syncData() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        console.error('Tilecross: cannot keep the progress in IndexedDB:', error);
      }
      if (syncAgain) {
        syncAgain = false;
        syncData();
      } else {
        while (syncWaiters.length) {
          syncWaiters.shift()();
        }
      }
    });
  }

  // The game's server is the page's own by default: the bundled services.json gets the
  // page's origin as its endpoint unless it names one (a services.json of the data folder
  // still has the last word).
  function useOwnOrigin() {
    const file = '/assets/config/services.json';
    if (!/^https?:$/.test(location.protocol)) {
      return;
    }
    try {
      const config = JSON.parse(Module.FS.readFile(file, { encoding: 'utf8' }));
      if (!config.endpointBaseUrl) {
        config.endpointBaseUrl = location.origin;
        Module.FS.writeFile(file, JSON.stringify(config, null, 2));
      }
    } catch (error) {
      console.error('Tilecross: cannot set the endpoint to this page\'s server:', error);
    }
  }

  var Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => setStatus(text ? 'Tilecross: ' + text : ''),
    preRun: [() => {
      const FS = Module.FS;
      let path = '';
      for (const part of DATA_DIR.split('/').slice(1)) {
        path += '/' + part;
        try { FS.mkdir(path); } catch (e) { /* there already */ }
      }
      FS.mount(Module.IDBFS, {}, DATA_DIR);
      Module.addRunDependency('tilecross-data');
      FS.syncfs(true, (error) => {
        if (error) {
          console.error('Tilecross: cannot read the progress from IndexedDB:', error);
        }
        Module.removeRunDependency('tilecross-data');
      });
    }],
    onRuntimeInitialized: () => {
      useOwnOrigin();
      setStatus('');
      ready();
    },
    tilecrossSyncData: syncData,
  };
  window.Module = Module;

  // The page may be closed without notice once hidden: what is not copied yet goes now.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && Module.FS) {
      syncData();
    }
  });

  window.addEventListener('resize', () => {
    fitCanvas();
    if (Module._tilecross_resize) {
      Module._tilecross_resize();
    }
  });

  // Browsers start sound only after a touch, a click or a key. SDL's audio hands its context
  // to autoResumeAudioContext, which this emscripten's runtime does not have.
  const audioContexts = [];
  const unlockKinds = ['touchend', 'mousedown', 'keydown'];
  function unlockSound() {
    let waiting = false;
    for (const context of audioContexts) {
      if (context.state === 'suspended') {
        context.resume();
        waiting = true;
      }
    }
    if (!waiting && audioContexts.length) {
      for (const kind of unlockKinds) {
        document.removeEventListener(kind, unlockSound, true);
      }
    }
  }
  window.autoResumeAudioContext = window.autoResumeAudioContext || ((context) => {
    audioContexts.push(context);
    if (context.state === 'suspended') {
      for (const kind of unlockKinds) {
        document.addEventListener(kind, unlockSound, true);
      }
    }
  });

  function takeString(pointer) {
    const text = Module.UTF8ToString(pointer);
    Module._free(pointer);
    return text;
  }

  function onPage(answer) {
    if (!answer) {
      return null;
    }
    const [x, y] = answer.split(' ').map(Number);
    const rect = canvas.getBoundingClientRect();
    return { x: rect.left + x, y: rect.top + y };
  }

  window.tilecross = {
    // Resolves once the game runs.
    started: started,
    // The session state, as the desktop's --dump-state writes it.
    state: () => JSON.parse(takeString(Module._tilecross_state())),
    // Runs script commands, as a --script file has them; throws the script's error.
    run: (script) => {
      const error = Module.ccall('tilecross_run_script', 'number', ['string'], [script]);
      const text = takeString(error);
      if (text) {
        throw new Error(text);
      }
    },
    // Where a design point (1080 x 1920, y down) is on the page, in CSS pixels.
    designToPage: (x, y) => onPage(
      Module.ccall('tilecross_design_to_page', 'string', ['number', 'number'], [x, y])),
    // Where the button that the script's "click NAME" presses is on the page; null when none.
    buttonCenter: (name) => onPage(
      Module.ccall('tilecross_button_center', 'string', ['string'], [name])),
    // The first frame's time (ms from the navigation's start, on the page's clock) and the
    // game's frame times since the last call.
    frameReport: () => JSON.parse(takeString(Module._tilecross_frame_report())),
    // Resolves when every change so far is in IndexedDB.
    synced: () => new Promise((resolve) => {
      if (!syncing) {
        resolve();
      } else {
        syncWaiters.push(resolve);
      }
    }),
  };

  // The service worker keeps the bundle for offline play. A new version it has fetched waits
  // until the next start, which takes it before the game loads.
  function loadGame() {
    const script = document.createElement('script');
    script.src = 'tilecross.js';
    document.body.appendChild(script);
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.getRegistration().then((registration) => {
      if (registration && registration.waiting && navigator.serviceWorker.controller) {
        console.log('Tilecross: starting the new version');
        navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
        registration.waiting.postMessage('take-over');
        // A worker that does not take over in time leaves the old version to play.
        setTimeout(loadGame, 5000);
        return;
      }
      loadGame();
      // Each start also asks the server whether there is a new version.
      navigator.serviceWorker.register('sw.js')
        .then((current) => current.update().catch(() => { /* offline: next time */ }))
        .catch((error) => console.warn('Tilecross: no offline play:', error));
    }, loadGame);
  } else {
    loadGame();
  }
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist();
  }
})();
