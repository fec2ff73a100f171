// The intro's wasm.
// Compiled while it arrives, before intro.js has: window.introWasm, a promise of the module.
// The static page fetches intro.wasm from beside it, from its head (where the preload has
// already asked for it); the self-contained page unpacks its own into
// window.introWasmResponse just before this.
'use strict';
window.introWasm = (async () => {
  const response = await (window.introWasmResponse ?? fetch('intro.wasm'));
  if (!response.ok) throw new Error(`intro.wasm: ${response.status} ${response.statusText}`);
  // Streaming needs the server to call the file application/wasm; a plain web space may not.
  if (response.headers.get('Content-Type')?.startsWith('application/wasm'))
    return WebAssembly.compileStreaming(response);
  return WebAssembly.compile(await response.arrayBuffer());
})();
window.introWasm.catch(() => {});  // page.js reports a failure, once it is there to show it
