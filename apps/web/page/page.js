// The page around the intro: the canvas and what the C++ side shows on it, the keyboard, full
// screen, the end screen for visitors, and the `intro` object that tests and scripts read:
//   intro.passes     passes of the frame loop so far, as intro-run counts them
//   intro.videoMode  19 (mode 13h) or 3 (text)
//   intro.exitCode   null while running (or stopped by ?frames), then 0 or 255
//   intro.ended      null while running, then "key", "break", "exit" or "frames", as intro-run
//                    says
//   intro.error      null, or the message the page shows when it cannot run the intro
//   intro.teletype   what the program wrote through the BIOS teletype ("^C\r\n" after
//                    Ctrl-Break), as intro-run's summary gives it; set at the end
//   intro.firstFrameAt  when the first picture reached the canvas (ms after navigation)
//   intro.runs       how many runs have begun; intro.runFirstFrameAt, when the first picture
//                    of the latest reached the canvas (null until it has)
//   intro.restart()  runs the intro again once it has ended
// and window.introRuntime, a promise that the C++ side is there, for scripts of the page that
// call it (maker.js): it keeps, however late they ask.
// ?frames=N, ?key=F:KEY and ?break=F in the address are intro-run's options of those names
// (the C++ side knows which): with any of them the run is scripted, on virtual time. The
// address's other parameters change nothing: the message comes from the page alone.
'use strict';
(() => {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const stage = document.getElementById('stage');
  const hint = document.getElementById('hint');
  const end = document.getElementById('end');
  const outcome = document.getElementById('outcome');
  const again = document.getElementById('again');
  const fullScreenButton = document.getElementById('full-screen');

  const intro = {
    passes: 0, videoMode: 3, exitCode: null, ended: null, error: null, teletype: '',
    firstFrameAt: null, runs: 0, runFirstFrameAt: null, restart,
  };
  window.intro = intro;

  // The wasm, already on its way (wasm.js).
  const cannotRun = (error) => Module.reportError(`This browser cannot run the intro: ${error}`, false);
  const wasmModule = window.introWasm.catch((error) => {
    cannotRun(error);
    return null;
  });

  let ready = false;
  let runtimeIsUp;
  window.introRuntime = new Promise((resolve) => { runtimeIsUp = resolve; });
  let running = false;
  // A page made by the maker holds its own message (a JSON string; null: the intro's own).
  const message = JSON.parse(document.getElementById('intro-message')?.textContent || 'null');

  window.Module = {
    pageMessage: typeof message === 'string' ? message : null,
    // The address's name and value pairs, of which the C++ side takes those that are
    // intro-run's options and leaves the others.
    parameters: [...new URLSearchParams(location.search)],
    // main() runs right after this, in the same task; the run's first frame right after it.
    onRuntimeInitialized: () => {
      ready = true;
      runtimeIsUp();
      queueMicrotask(runFrames);
    },
    instantiateWasm(imports, receive) {
      wasmModule.then((module) => module && WebAssembly.instantiate(module, imports)
        .then((instance) => receive(instance, module), cannotRun));
      return {};
    },
    onAbort: (what) => Module.reportError(`The intro stopped: ${what}`, false),
    showPicture,
    runStarted() {
      intro.runs += 1;
      intro.runFirstFrameAt = null;
      forgetLastRun();
    },
    reportState(passes, videoMode, exitCode, ended) {
      Object.assign(intro, { passes, videoMode, exitCode, ended });
    },
    // The end, for a visitor: whose ad it was; the screen as the program left it stays on the
    // canvas (with the "^C" of a Ctrl-Break).
    reportEnd(exitCode, written) {
      intro.teletype = written;
      const board = Module.boardName();
      outcome.textContent = exitCode === 255 ? `Ctrl-Break stopped the ad of ${board}.`
                                             : `That was the ad of ${board}. Thanks for watching!`;
      showEnd(true);
    },
    reportError(message, canRunAgain) {
      intro.error = message;
      outcome.textContent = message;
      showEnd(canRunAgain);
    },
    // The board that the page advertises, as its head names it for link previews.
    boardName: () => document.querySelector('meta[property="og:title"]')?.content ?? '',
  };

  // The run goes on an animation frame at a time, the first at once, until it has ended.
  function runFrames() {
    running = true;
    (function frame() {
      running = Module._web_frame() !== 0;
      if (running) requestAnimationFrame(frame);
    })();
  }

  // The picture stays where it is in the wasm memory (which never grows), so one ImageData
  // over it serves every frame until the picture moves or changes its size.
  let image = null;
  function showPicture(pixels, width, height, top, rows) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      top = 0;
      rows = height;
    }
    if (!image || image.data.byteOffset !== pixels.byteOffset || image.width !== width ||
        image.height !== height || image.data.buffer !== pixels.buffer) {
      const rgba = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
      image = new ImageData(rgba, width, height);
    }
    // Only the rows that changed: the browser composites no more than their band again.
    context.putImageData(image, 0, 0, 0, top, width, rows);
    if (intro.firstFrameAt === null) {
      intro.firstFrameAt = performance.now();
      // After it: focusing lays the page out, which the first frame need not wait for.
      requestAnimationFrame(takeKeyboard);
    }
    if (intro.runFirstFrameAt === null) intro.runFirstFrameAt = performance.now();
  }

  function showEnd(canRunAgain) {
    hint.hidden = true;
    again.hidden = !canRunAgain;
    end.hidden = false;
  }

  function forgetLastRun() {
    Object.assign(intro,
                  { passes: 0, videoMode: 3, exitCode: null, ended: null, error: null, teletype: '' });
    end.hidden = true;
    hint.hidden = false;
  }

  function restart() {
    if (!ready || running || !Module._web_run_again()) return false;
    forgetLastRun();
    canvas.focus();
    runFrames();
    return true;
  }
  again.addEventListener('click', restart);

  // Full screen turns a phone to landscape, where the browser lets a page do so.
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().then(() => screen.orientation?.lock?.('landscape'))
      .catch(() => {});
  }
  canvas.addEventListener('dblclick', toggleFullScreen);

  // Keys go to the C++ side, which knows the PC keyboard: 0 it took nothing, 1 the intro took
  // the key, 2 the full-screen switch.
  const encoder = new TextEncoder();
  function keyDown(code, key, ctrl, alt) {
    const text = encoder.encode(`${code}\0${key}\0`).subarray(0, 63);
    Module.HEAPU8.set(text, Module._web_key_text());
    return Module._web_key_down(ctrl, alt);
  }

  // Only keys that the intro takes (or Alt+Enter) are kept from the browser. AltGr is neither
  // Ctrl nor Alt: it types characters. Typing in a field, and Enter or Space on a button
  // (which press it), are the page's own.
  addEventListener('keydown', (event) => {
    if (!ready || event.target instanceof HTMLInputElement) return;
    if (event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' '))
      return;
    const altGraph = event.getModifierState('AltGraph');
    const taken = keyDown(event.code, event.key, event.ctrlKey && !altGraph,
                          event.altKey && !altGraph);
    if (taken) event.preventDefault();
    if (taken === 2) toggleFullScreen();
  });

  // A touch screen has no keys: a tap on the picture ends the intro as Space does, and a button
  // switches to full screen.
  if (matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) {
    hint.textContent = 'Tap to end';
    fullScreenButton.hidden = false;
  }
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch' || !ready) return;
    event.preventDefault();
    keyDown('Space', ' ', false, false);
  });
  fullScreenButton.addEventListener('click', toggleFullScreen);

  // The page takes the keyboard with its first frame and on a click, so keys reach the intro
  // at once.
  function takeKeyboard() {
    window.focus();
    canvas.focus();
  }
  addEventListener('mousedown', (event) => {
    if (event.target !== again && !event.target.closest?.('form')) canvas.focus();
  });
  // The self-contained page runs intro.js once this has run (pack_page.mjs).
  window.introPageScriptRan?.();
})();
