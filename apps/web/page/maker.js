// The maker page: the intro's page (page.js) with fields for the scroller's text and the board's
// name. The intro runs live with the text as it stands, starting again when it changes; the
// same C++ as intro-maker's, in a module of its own beside the intro's, says what is wrong
// with the fields and makes INTRO.ZIP and intro.html here in the browser. For tests and
// scripts:
//   maker.inputAt   when the text last changed (ms after navigation)
'use strict';
(() => {
  const messageField = document.getElementById('message');
  const boardField = document.getElementById('board');
  const error = document.getElementById('error');
  const zipButton = document.getElementById('download-zip');
  const htmlButton = document.getElementById('download-html');
  const maker = { inputAt: null };
  window.maker = maker;
  for (const field of [messageField, boardField, zipButton, htmlButton]) field.disabled = true;

  // A file this page carries packed (pack_page.mjs), inflated.
  const unpacked = (id) => new Response(new Response(Uint8Array.from(
    atob(document.getElementById(id).textContent), (c) => c.charCodeAt(0))).body
    .pipeThrough(new DecompressionStream('gzip')));

  // The maker's module: its script defines MakerModule, which compiles its wasm.
  let makerCalls = null;
  const makerLoaded = (async () => {
    const script = document.createElement('script');
    script.textContent = await unpacked('maker-js').text();
    document.body.append(script);
    return MakerModule({ wasmBinary: await unpacked('maker-wasm').arrayBuffer() });
  })();

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  // Calls `call` of `module` (the intro's or the maker's) with each text as UTF-8 in that
  // module's memory and its length in bytes: whole, a zero byte in it too.
  function withTexts(module, texts, call) {
    const encoded = texts.map((text) => encoder.encode(text));
    const pointers = encoded.map((bytes) => module._malloc(bytes.length + 1));
    encoded.forEach((bytes, i) => module.HEAPU8.set(bytes, pointers[i]));
    try {
      return call(...encoded.flatMap((bytes, i) => [pointers[i], bytes.length]));
    } finally {
      pointers.forEach((pointer) => module._free(pointer));
    }
  }
  const textAt = (pointer) => decoder.decode(
    makerCalls.HEAPU8.subarray(pointer, makerCalls.HEAPU8.indexOf(0, pointer)));
  // The bytes the maker's last call made; none when it made nothing.
  const resultAt = (pointer) =>
    makerCalls.HEAPU8.slice(pointer, pointer + makerCalls._web_result_size());

  let shownMessage = null;
  function fieldsChanged() {
    const message = messageField.value;
    const problem = textAt(withTexts(makerCalls, [message, boardField.value],
                                     makerCalls._web_maker_error));
    error.textContent = problem;
    zipButton.disabled = htmlButton.disabled = problem !== '';
    if (problem || message === shownMessage) return;
    shownMessage = message;
    maker.inputAt = performance.now();
    withTexts(Module, [message], Module._web_use_message);
    window.intro.restart();  // where the intro has ended; a live run stops by itself
  }

  function download(bytes, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  zipButton.addEventListener('click', () => {
    const bytes = resultAt(withTexts(makerCalls, [messageField.value, boardField.value],
      (...fields) => makerCalls._web_make_zip(...fields, Date.now() / 1000)));
    if (bytes.length) download(bytes, 'INTRO.ZIP', 'application/zip');
  });

  // intro.html: the intro's page as the build made it, put together from its shell and the
  // wasm and script this page carries too, with the text and the name put in.
  async function introPage() {
    let page = await unpacked('intro-page').text();
    for (const id of ['intro-wasm', 'intro-js']) {
      const empty = `<script id="${id}" type="application/octet-stream"></script>`;
      const full = `<script id="${id}" type="application/octet-stream">` +
                   `${document.getElementById(id).textContent}</script>`;
      page = page.replace(empty, () => full);
    }
    return page;
  }
  htmlButton.addEventListener('click', async () => {
    const page = await introPage();
    const bytes = resultAt(withTexts(makerCalls, [page, messageField.value, boardField.value],
                                     makerCalls._web_make_page));
    if (bytes.length) download(bytes, 'intro.html', 'text/html');
  });

  // The fields start with the intro's own text and name, once both modules are there.
  const pageReady = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    pageReady();
    makerLoaded.then((module) => {
      makerCalls = module;
      messageField.value = textAt(makerCalls._web_own_message());
      shownMessage = messageField.value;
      boardField.value = textAt(makerCalls._web_own_board());
      for (const field of [messageField, boardField, zipButton, htmlButton]) field.disabled = false;
      messageField.addEventListener('input', fieldsChanged);
      boardField.addEventListener('input', fieldsChanged);
    }, (problem) => Module.reportError(`This browser cannot run the maker: ${problem}`, false));
  };
})();
