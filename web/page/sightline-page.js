// The page around the game: checks that the browser can run it, says plainly what fails, keeps
// the browser's own gestures away from the canvas, makes the game work offline (service worker)
// and hands out the run's recording (window.sightline).
'use strict';
(function () {
  const message = document.getElementById('message');
  const notice = document.getElementById('notice');
  // The first failure is the one to tell (a failed download also aborts the program after it).
  let failed = false;
  const fail = (text) => {
    if (failed) return;
    failed = true;
    message.textContent = text;
    message.style.display = 'block';
  };
  const tell = (text) => {
    notice.textContent = text;
    notice.style.display = 'block';
  };

  // No pinch or double-tap zoom, no pull-to-refresh, no context menu, no selection, no scroll.
  const block = (event) => event.preventDefault();
  for (const name of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
    document.addEventListener(name, block);
  document.addEventListener('touchmove', block, {passive: false});
  document.addEventListener('wheel', block, {passive: false});

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run Sightline: it has no WebAssembly.');
    return;
  }
  // The game is built with WebAssembly's own exceptions: a module holding one try block tells
  // whether this browser has them.
  const tryBlock = [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0, 0x0a, 7, 1, 5, 0,
                    0x06, 0x40, 0x0b, 0x0b];
  if (!WebAssembly.validate(new Uint8Array(tryBlock))) {
    fail('This browser cannot run Sightline: its WebAssembly has no exceptions (update the browser).');
    return;
  }
  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser cannot draw Sightline: it has no WebGL 2.');
    return;
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.warn('Sightline will not play offline: ' + error);
    });
  }

  const canvas = document.getElementById('canvas');
  const moduleSettings = {
    canvas: canvas,
    // Emscripten asks where its files are; a failed download names the file.
    locateFile: (path) => path,
    sightlineFail: fail,
    sightlineNotice: tell,
    sightlineStarted: () => {
      message.style.display = 'none';
      window.sightline.started = true;
    },
    // Milliseconds from the navigation's start to the first frame drawn.
    sightlineFirstFrame: () => {
      window.sightline.firstFrameMs = performance.now();
    },
    setStatus: () => {},
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail('Sightline stopped: ' + what),
  };
  const text = (module, name, ...args) => {
    const pointer = module['_sightline_' + name](...args);
    const out = module.UTF8ToString(pointer);
    module._sightline_free(pointer);
    return out;
  };
  window.sightline = {started: false};
  window.addEventListener('error', (event) => {
    const target = event.target;
    if (target && target.tagName === 'SCRIPT') fail('The game\'s file ' + target.src + ' could not be downloaded.');
  }, true);

  const script = document.createElement('script');
  script.src = 'sightline.js';
  script.onerror = () => fail('The game\'s file sightline.js could not be downloaded.');
  script.onload = () => {
    // emscripten fetches sightline.wasm and sightline.data itself; it reports a failed one
    // through onAbort, and a failed fetch of the data file throws from its loader.
    const original = window.fetch;
    window.fetch = (resource, ...rest) =>
      original(resource, ...rest).then((response) => {
        if (!response.ok) fail('The game\'s file ' + resource + ' could not be downloaded (' + response.status + ').');
        return response;
      }, (error) => {
        fail('The game\'s file ' + resource + ' could not be downloaded.');
        throw error;
      });
    const xhrOpen = XMLHttpRequest.prototype.open;
    XMLHttpRequest.prototype.open = function (method, url, ...rest) {
      this.addEventListener('load', () => {
        if (this.status >= 400) fail('The game\'s file ' + url + ' could not be downloaded (' + this.status + ').');
      });
      this.addEventListener('error', () => fail('The game\'s file ' + url + ' could not be downloaded.'));
      return xhrOpen.call(this, method, url, ...rest);
    };
    SightlineModule(moduleSettings).then((module) => {
      Object.assign(window.sightline, {
        state: () => JSON.parse(text(module, 'state')),
        recording: () => text(module, 'recording'),
        pause: (on) => module._sightline_pause(on ? 1 : 0),
        store: () => text(module, 'store'),
        endRecording: () => module._sightline_end_recording(),
        // A file of the game's data folder, base64 (null when it is not there).
        dataFile: (name) => {
          try {
            const bytes = module.FS.readFile('/data/' + name);
            let binary = '';
            for (const b of bytes) binary += String.fromCharCode(b);
            return btoa(binary);
          } catch (e) {
            return null;
          }
        },
        transcript: () => text(module, 'transcript'),
        // Replays a recording headless, as `sightline run --replay` does, in an instance of its
        // own; resolves to {transcript, milliseconds} (the replay's own time) and frameTimes
        // (`sightline run --frame-times`'s text: each frame's step time).
        replay: async (recording) => {
          const replayer = await SightlineModule({arguments: ['--no-game'], locateFile: (p) => p,
                                                  printErr: (line) => console.warn(line)});
          const size = replayer.lengthBytesUTF8(recording) + 1;
          const buffer = replayer._malloc(size);
          replayer.stringToUTF8(recording, buffer, size);
          const start = performance.now();
          try {
            const transcript = text(replayer, 'replay', buffer);
            const milliseconds = performance.now() - start;
            return {transcript, milliseconds, frameTimes: text(replayer, 'replay_frame_times')};
          } finally {
            replayer._free(buffer);
          }
        },
        download: () => {
          const link = document.createElement('a');
          link.href = URL.createObjectURL(new Blob([window.sightline.recording()], {type: 'text/plain'}));
          link.download = 'sightline.recording';
          link.click();
        },
      });
    }, (error) => fail('Sightline cannot start: ' + error));
  };
  document.body.appendChild(script);
  // On a keyboard: R hands out the run's recording as a file (not while the development overlay
  // takes the keys, which it marks as handled).
  document.addEventListener('keydown', (event) => {
    if (event.defaultPrevented) return;
    if (event.key === 'r' && window.sightline.download) window.sightline.download();
  });
})();
