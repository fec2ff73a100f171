// The intro's script, intro.js, in place of emscripten's: it gives the wasm (which wasm.js
// compiles, page.js instantiates) what it imports, and starts the C++ side as emscripten's
// script would: its constructors, then main. pack_page.mjs puts in the rest from emscripten's
// script, and stops the build when that imports or exports anything this does not know:
//   EM_JS_FUNCTIONS  the C++ side's EM_JS functions (apps/web/page_bridge.cpp), as they are
//   IMPORTS          the wasm's import object, by emscripten's short names
//   EXPORTS          [name, short name] of each function the wasm exports
//   MEMORY           the short name of the wasm's memory
'use strict';
(() => {
  // The memory never grows (a fixed INITIAL_MEMORY), so these views stay valid.
  let HEAPU8, HEAP32;
  const decoder = new TextDecoder();
  const UTF8ToString = (pointer) =>
    pointer ? decoder.decode(HEAPU8.subarray(pointer, HEAPU8.indexOf(0, pointer))) : '';
  const abort = (what) => {
    Module.onAbort?.(what);
    throw new WebAssembly.RuntimeError(`Aborted(${what})`);
  };
  // What the C library of the wasm asks of the browser.
  const _abort = () => abort('');
  const _emscripten_get_now = () => performance.now();
  const _emscripten_resize_heap = () => abort('OOM');
  function _clock_gettime(clock, timespec) {
    if (clock !== 0 && clock !== 1 && clock !== 4) return -1;
    const now = clock === 0 ? Date.now() : performance.now();
    HEAP32[timespec >> 2] = now / 1e3 | 0;
    HEAP32[(timespec + 4) >> 2] = now % 1e3 * 1e6 | 0;
    return 0;
  }
  EM_JS_FUNCTIONS;
  Module.instantiateWasm(IMPORTS, (instance) => {
    const wasm = instance.exports;
    HEAPU8 = new Uint8Array(wasm[MEMORY].buffer);
    HEAP32 = new Int32Array(wasm[MEMORY].buffer);
    Module.HEAPU8 = HEAPU8;
    for (const [name, short] of EXPORTS) Module[name] = wasm[short];
    Module.___wasm_call_ctors();
    Module.onRuntimeInitialized();
    Module._main(0, 0);
  });
})();
