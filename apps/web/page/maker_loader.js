// The maker's module's script, in place of emscripten's: MakerModule({wasmBinary}) gives the
// promise of the module, its exported functions and HEAPU8, as emscripten's would. It gives the
// wasm what it imports, and starts the C++ side: its constructors, and nothing else (the module
// has no main). pack_page.mjs puts in the rest from emscripten's script, and stops the build
// when that imports or exports anything this does not know:
//   IMPORTS  the wasm's import object, by emscripten's short names
//   EXPORTS  [name, short name] of each function the wasm exports
//   MEMORY   the short name of the wasm's memory
'use strict';
var MakerModule = ({ wasmBinary }) => {
  const module = {};
  let memory, HEAP32;
  // The memory grows when a call needs more (a field's value goes to the rules whole).
  const views = () => {
    module.HEAPU8 = new Uint8Array(memory.buffer);
    HEAP32 = new Int32Array(memory.buffer);
  };
  const _abort = () => { throw new WebAssembly.RuntimeError('Aborted()'); };
  // Grows by a fifth at least, so that a long text does not grow it page by page.
  function _emscripten_resize_heap(size) {
    const old = memory.buffer.byteLength;
    size >>>= 0;
    if (size > 2 ** 31) return false;
    const wanted = Math.min(2 ** 31, Math.ceil(Math.max(size, old * 1.2) / 65536) * 65536);
    try {
      memory.grow((wanted - old) / 65536);
    } catch {
      return false;
    }
    views();
    return true;
  }
  // gmtime_r's fields of a time_t, read as the C library passes it: its low 32 bits.
  function __gmtime_js(time, tm) {
    const date = new Date(HEAP32[time >> 2] * 1e3);
    const year = date.getUTCFullYear();
    [date.getUTCSeconds(), date.getUTCMinutes(), date.getUTCHours(), date.getUTCDate(),
     date.getUTCMonth(), year - 1900, date.getUTCDay(),
     (date.getTime() - Date.UTC(year, 0, 1)) / 864e5 | 0]
      .forEach((field, i) => { HEAP32[(tm >> 2) + i] = field; });
  }
  // The time zone, for localtime, which the maker never asks: UTC, as gmtime_r needs nothing.
  const __tzset_js = () => {};
  return WebAssembly.instantiate(wasmBinary, IMPORTS).then(({ instance }) => {
    const wasm = instance.exports;
    memory = wasm[MEMORY];
    views();
    for (const [name, short] of EXPORTS) module[name] = wasm[short];
    module.___wasm_call_ctors();
    return module;
  });
};
