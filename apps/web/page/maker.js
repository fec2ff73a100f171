// The maker page: the intro's page (page.js) with fields for the scroller's text, the board's
// name, the lines about the board, the ad's version and the ZIP's name, as intro-maker's
// options. The intro runs live with the text as it stands, starting again when it changes; the
// same C++ as intro-maker's, in a module of its own beside the intro's, says what is wrong with
// the fields, shows the board's logon screen, and makes the ZIP, the logon screen's .ANS and
// intro.html here in the browser. For tests and scripts:
//   maker.inputAt   when the text last changed (ms after navigation)
'use strict';
(() => {
  const messageField = document.getElementById('message');
  const boardField = document.getElementById('board');
  const aboutField = document.getElementById('about');
  const versionField = document.getElementById('ad-version');
  const zipField = document.getElementById('zip');
  const error = document.getElementById('error');
  const zipButton = document.getElementById('download-zip');
  const htmlButton = document.getElementById('download-html');
  const ansButton = document.getElementById('download-ans');
  const logonCanvas = document.getElementById('logon-screen');
  const maker = { inputAt: null };
  window.maker = maker;
  const inputs = [messageField, boardField, aboutField, versionField, zipField];
  const buttons = [zipButton, htmlButton, ansButton];
  for (const field of [...inputs, ...buttons]) field.disabled = true;
  // The end screen names the board of the fields, not the maker.
  Module.boardName = () => boardField.value;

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

  // A field holds at most its maxlength when typed or pasted into, a few times what the rules
  // take; a longer text (set by a script) never reaches the wasm, whose memory a pasted
  // megabyte would exhaust, and gets intro-maker's words for a text too long
  // (message/message_rules.cpp) from here.
  function tooLong(field, what, most) {
    const text = field.value;
    if (text.length <= field.maxLength) return '';
    const characters = text.length - (text.match(/[\uD800-\uDBFF][\uDC00-\uDFFF]/g)?.length ?? 0);
    return `${what} is ${characters} characters long: it takes 1 to ${most} characters`;
  }

  // The fields in the order of the C++ calls' arguments; the lines about the board are the
  // lines of their field. Of the others only their maxlength goes to the wasm: what is longer
  // is refused all the same, as its start is too long already.
  const upToMaxLength = (field) => field.value.slice(0, field.maxLength);
  const fields = () => [messageField.value, boardField.value, upToMaxLength(versionField),
                        upToMaxLength(aboutField), upToMaxLength(zipField)];

  let shownMessage = null;
  function fieldsChanged() {
    const message = messageField.value;
    const problem = tooLong(messageField, 'the message', 255) ||
                    tooLong(boardField, 'the board\'s name', 30) ||
                    textAt(withTexts(makerCalls, fields(), makerCalls._web_maker_error));
    error.textContent = problem;
    for (const button of buttons) button.disabled = problem !== '';
    if (!problem) {
      zipButton.textContent = `Download ${zipField.value}`;
      ansButton.textContent = `Download ${ansName()}`;
      showLogonScreen();
    }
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

  // The board's logon screen, STEM.ANS (dated now) or its picture.
  const ansName = () => zipField.value.replace(/\.ZIP$/, '.ANS');
  const logon = (picture) => resultAt(withTexts(makerCalls, fields(),
    (...texts) => makerCalls._web_make_logon(...texts, Date.now() / 1000, picture)));
  function showLogonScreen() {
    const pixels = logon(1);
    if (pixels.length !== logonCanvas.width * logonCanvas.height * 4) return;
    logonCanvas.getContext('2d').putImageData(
      new ImageData(new Uint8ClampedArray(pixels.buffer), logonCanvas.width), 0, 0);
  }
  ansButton.addEventListener('click', () => {
    const bytes = logon(0);
    if (bytes.length) download(bytes, ansName(), 'application/octet-stream');
  });

  zipButton.addEventListener('click', () => {
    const bytes = resultAt(withTexts(makerCalls, fields(),
      (...texts) => makerCalls._web_make_zip(...texts, Date.now() / 1000)));
    if (bytes.length) download(bytes, zipField.value, 'application/zip');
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

  // The fields start with the intro's own text and name, once both modules are there: the
  // intro's before this script runs or after.
  Promise.all([window.introRuntime, makerLoaded]).then(([, module]) => {
    makerCalls = module;
    messageField.value = textAt(makerCalls._web_own_message());
    shownMessage = messageField.value;
    boardField.value = textAt(makerCalls._web_own_board());
    for (const field of [...inputs, ...buttons]) field.disabled = false;
    for (const field of inputs) field.addEventListener('input', fieldsChanged);
    showLogonScreen();
  }, (problem) => Module.reportError(`This browser cannot run the maker: ${problem}`, false));
})();
