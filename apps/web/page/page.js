// The page around the intro.
// The canvas and what the C++ side shows on it, the keyboard, full screen, the end screen for
// visitors, and the `intro` object that tests and scripts read:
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
//   intro.restart()  runs the intro again once it has ended, leaving the focus where it is
//   intro.keysFromScreenOnly  false: keys typed anywhere but in a field reach the intro; true
//                    (the maker page): only those typed with its screen focused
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
    firstFrameAt: null, runs: 0, runFirstFrameAt: null, restart, keysFromScreenOnly: false,
  };
  window.intro = intro;

  // A page made by the maker holds its own message; one that cannot be read runs nothing.
  const { message, messageProblem } = pageMessage(document.getElementById('intro-message'));

  // The wasm, already on its way (wasm.js).
  const cannotRun = (error) => Module.reportError(`This browser cannot run the intro: ${error}`, false);
  const wasmModule = messageProblem ? window.introWasm.then(() => null, () => null)
    : window.introWasm.catch((error) => {
    cannotRun(error);
    return null;
  });

  let ready = false;
  let runtimeIsUp;
  window.introRuntime = new Promise((resolve) => { runtimeIsUp = resolve; });
  let running = false;
  // And its board's colours and addresses (null: the intro's own colours, no address).
  const board = JSON.parse(document.getElementById('intro-board')?.textContent || 'null');

  window.Module = {
    pageMessage: message,
    pageColors: board ? [...board.barColor, ...board.textColor] : null,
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
      const name = visible(Module.boardName());
      outcome.textContent = exitCode === 255 ? `Ctrl-Break stopped the ad of ${name}.`
                                             : `That was the ad of ${name}. Thanks for watching!`;
      showAddresses(Module.boardAddresses());
      showEnd(true);
    },
    reportError(message, canRunAgain) {
      intro.error = message;
      outcome.textContent = message;
      showEnd(canRunAgain);
    },
    // The board that the page advertises, as its head names it for link previews.
    boardName: () => document.querySelector('meta[property="og:title"]')?.content ?? '',
    // Its addresses, as the maker wrote them (maker/intro_page.h), for the end screen.
    boardAddresses: () => board,
  };
  if (messageProblem) Module.reportError(messageProblem, false);

  // The message in the page's intro-message element: a JSON string, or null for the intro's
  // own text. Anything else is a page edited by hand, which says so rather than run a text it
  // was not given: { message } or { messageProblem }.
  function pageMessage(element) {
    const cannotRead = 'This page cannot run its ad: its message (the intro-message element) is';
    let value;
    try {
      value = JSON.parse(element?.textContent || 'null');
    } catch (error) {
      return { message: null, messageProblem: `${cannotRead} no JSON: ${error.message}` };
    }
    if (value === null || typeof value === 'string') return { message: value, messageProblem: null };
    const kind = Array.isArray(value) ? 'an array'
      : typeof value === 'object' ? 'an object' : `a ${typeof value}`;
    return { message: null, messageProblem: `${cannotRead} ${kind}, not a text in quotes.` };
  }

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

  // A character that would turn the text around it or not show (a control, a bidi mark, a
  // zero-width one) as \uXXXX, as the maker's messages name it.
  const visible = (text) => text.replace(
    /[\u0000-\u001f\u007f-\u009f\u00ad\u061c\u180e\u200b-\u200f\u2028-\u202e\u2060-\u206f\ufeff\ufff9-\ufffb]/g,
    (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);

  // The board's telnet and web addresses as links, and a button that copies the telnet one.
  const addresses = document.getElementById('addresses');
  function showAddresses(links) {
    addresses.replaceChildren();
    for (const [text, link] of [[links?.telnet, links?.telnetLink], [links?.web, links?.webLink]]) {
      if (!text) continue;
      const anchor = document.createElement('a');
      anchor.href = link;
      anchor.textContent = text;
      anchor.rel = 'noopener';
      addresses.append(anchor);
    }
    if (links?.telnet) {
      const copy = document.createElement('button');
      copy.type = 'button';
      copy.id = 'copy-telnet';
      copy.textContent = 'Copy the telnet address';
      copy.addEventListener('click', () => navigator.clipboard.writeText(links.telnet).then(
        () => { copy.textContent = 'Copied'; }, () => { copy.textContent = links.telnet; }));
      addresses.append(copy);
    }
    addresses.hidden = addresses.childElementCount === 0;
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
    runFrames();
    return true;
  }
  again.addEventListener('click', () => {
    canvas.focus();
    restart();
  });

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
  // (which press it), are the page's own; with keysFromScreenOnly every key outside the
  // screen is.
  const fieldKinds = 'input, textarea, select, [contenteditable]:not([contenteditable="false"])';
  addEventListener('keydown', (event) => {
    if (!ready) return;
    if (intro.keysFromScreenOnly ? event.target !== canvas : event.target.closest?.(fieldKinds))
      return;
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
