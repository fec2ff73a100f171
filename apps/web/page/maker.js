// The maker page: the intro's page (page.js) with fields for the scroller's text and the
// board's ad, as intro-maker's options, named as they are. The fields, their labels and limits,
// what the rules say of them, the text composed of the board's details, the board's logon
// screen, and the ZIP and the web page all come from the maker's C++ (intro-maker's own), in a
// module of its own beside the intro's; this script lays them out and passes values. The intro runs live with the text and
// colours as they stand, starting again when they change; keys reach it only from its screen.
// It comes packed, with the loader, and runs once page.js has; its buttons wait for it.
// For tests and scripts:
//   maker.inputAt   when the text or the colours last changed (ms after navigation)
'use strict';
(() => {
  const fieldsBox = document.getElementById('fields');
  const error = document.getElementById('error');
  const asciiOffer = document.getElementById('ascii-offer');
  const asciiButton = document.getElementById('use-ascii');
  const composeButton = document.getElementById('compose');
  const zipButton = document.getElementById('download-zip');
  const htmlButton = document.getElementById('download-html');
  const ansButton = document.getElementById('download-ans');
  const logonCanvas = document.getElementById('logon-screen');
  // The logon screen goes beside the intro, under its picture and what it says.
  document.getElementById('stage').parentElement.append(document.getElementById('logon'));
  const buttons = [composeButton, zipButton, htmlButton, ansButton];
  const maker = { inputAt: null };
  window.maker = maker;
  for (const button of buttons) button.disabled = true;
  // A key typed in a field is the field's: the intro takes keys from its screen alone.
  window.intro.keysFromScreenOnly = true;
  const hint = document.getElementById('hint');
  hint.textContent = hint.textContent.replace('Any key ends the intro',
                                              'Any key ends the intro once its picture is clicked');

  // A file this page carries packed (pack_page.mjs), inflated.
  const unpacked = (id) => new Response(new Response(Uint8Array.from(
    atob(document.getElementById(id).textContent), (c) => c.charCodeAt(0))).body
    .pipeThrough(new DecompressionStream('gzip')));

  // The maker's module, whose loader (maker_loader.js) comes with this script.
  let makerCalls = null;
  const makerLoaded = (async () =>
    MakerModule({ wasmBinary: await unpacked('maker-wasm').arrayBuffer() }))();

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

  // The fields as the maker's module describes them, and their elements by name.
  let spec = null;
  const inputs = new Map();
  const value = (name) => {
    const input = inputs.get(name);
    if (input.tagName !== 'SELECT') return input.value;
    return input.value === 'rgb' ? document.getElementById(`${name}-rgb`).value : input.value;
  };
  // Every field's value, packed as the module reads them: its length in bytes, then its UTF-8.
  function packedValues() {
    const encoded = spec.fields.map((field) => encoder.encode(value(field.name)));
    const packed = new Uint8Array(encoded.reduce((size, bytes) => size + 4 + bytes.length, 0));
    const view = new DataView(packed.buffer);
    let at = 0;
    for (const bytes of encoded) {
      view.setUint32(at, bytes.length, true);
      packed.set(bytes, at + 4);
      at += 4 + bytes.length;
    }
    return packed;
  }
  function callWithValues(call, ...more) {
    const packed = packedValues();
    const pointer = makerCalls._malloc(packed.length + 1);
    makerCalls.HEAPU8.set(packed, pointer);
    try {
      return call(pointer, packed.length, ...more);
    } finally {
      makerCalls._free(pointer);
    }
  }

  const rgbCss = ([red, green, blue]) =>
    `rgb(${[red, green, blue].map((c) => Math.round(c * 255 / 63)).join(' ')})`;

  // One field's row: its label, what is left of its room, and its input.
  function addField(field) {
    const row = document.createElement('div');
    row.className = `field ${field.kind}`;
    const label = document.createElement('label');
    label.htmlFor = field.name;
    label.textContent = field.label;
    const left = document.createElement('span');
    left.className = 'left';
    left.id = `${field.name}-left`;
    row.append(label, left);
    let input;
    if (field.kind === 'color') {
      input = document.createElement('select');
      for (const color of spec.colors) {
        const option = new Option(color.name, color.name);
        option.style.background = rgbCss(color.rgb);
        option.style.color = color.rgb[0] + color.rgb[1] * 2 + color.rgb[2] > 150 ? '#000' : '#fff';
        input.append(option);
      }
      input.append(new Option('R,G,B', 'rgb'));
      input.value = field.placeholder;
      const rgb = document.createElement('input');
      rgb.id = `${field.name}-rgb`;
      rgb.type = 'text';
      rgb.placeholder = 'R,G,B';
      // A few times what the rules take, as typed or pasted: a longer text gets their message.
      rgb.maxLength = 4 * field.max;
      rgb.hidden = true;
      rgb.spellcheck = false;
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.id = `${field.name}-swatch`;
      input.addEventListener('change', () => { rgb.hidden = input.value !== 'rgb'; });
      rgb.addEventListener('input', fieldsChanged);
      input.addEventListener('change', fieldsChanged);
      row.append(input, rgb, swatch);
    } else {
      input = document.createElement(field.kind === 'lines' ? 'textarea' : 'input');
      if (field.kind === 'lines') input.rows = 3;
      else input.type = 'text';
      input.maxLength = 4 * field.max;
      input.placeholder = field.placeholder;
      input.value = field.placeholder;
      input.spellcheck = false;
      input.addEventListener('input', fieldsChanged);
      row.append(input);
    }
    input.id = field.name;
    input.name = field.name;
    inputs.set(field.name, input);
    fieldsBox.append(row);
  }

  const characters = (text) => [...text].length;
  let shown = { message: null, colors: null };
  let state = null;
  // What the rules say of the fields, shown; true when they take them all.
  function showState() {
    state = JSON.parse(textAt(callWithValues(makerCalls._web_field_state)));
    error.textContent = state.error;
    for (const field of spec.fields) {
      const left = document.getElementById(`${field.name}-left`);
      left.textContent = field.kind === 'lines' ? `${state.aboutLeft} lines left`
        : field.kind === 'color' ? '' : `${field.max - characters(value(field.name))} left`;
      inputs.get(field.name).setAttribute('aria-invalid', String(state.field === field.name));
    }
    document.getElementById('bar-color-swatch').style.background = 'linear-gradient(' +
      Array.from({ length: state.ramp.length / 3 }, (_, i) => rgbCss(state.ramp.slice(3 * i, 3 * i + 3)))
        .join() + ')';
    document.getElementById('text-color-swatch').style.color = rgbCss(state.text);
    // Typographic characters pasted in, offered in their ASCII forms.
    const ascii = state.ascii[state.field];
    asciiOffer.hidden = ascii === undefined;
    if (ascii !== undefined) {
      asciiButton.textContent = `Use ${JSON.stringify(ascii)} instead`;
      asciiButton.dataset.field = state.field;
      asciiButton.dataset.text = ascii;
    }
    const fine = state.error === '';
    zipButton.disabled = htmlButton.disabled = ansButton.disabled = !fine;
    inputs.get('zip').placeholder = state.zip;
    inputs.get('com').placeholder = state.com;
    zipButton.textContent = `Download ${state.zip}`;
    htmlButton.textContent = `Download ${state.page}`;
    ansButton.textContent = `Download ${ansName()}`;
    if (fine) showLogonScreen();
    return fine;
  }

  const colorsOf = (fields) => [...fields.bar, ...fields.text].join();
  function fieldsChanged() {
    if (!showState()) return;
    const message = value('message');
    const colors = colorsOf(state);
    if (message === shown.message && colors === shown.colors) return;
    maker.inputAt = performance.now();
    if (message !== shown.message) withTexts(Module, [message], Module._web_use_message);
    if (colors !== shown.colors) Module._web_use_colors(...state.bar, ...state.text);
    shown = { message, colors };
    window.intro.restart();  // where the intro has ended; a live run stops by itself
  }

  function setField(name, text) {
    inputs.get(name).value = text;
    fieldsChanged();
  }
  asciiButton.addEventListener('click', () =>
    setField(asciiButton.dataset.field, asciiButton.dataset.text));
  composeButton.addEventListener('click', () =>
    setField('message', textAt(callWithValues(makerCalls._web_compose))));

  function download(bytes, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // The board's logon screen: STEM.ANS as the ZIP holds it (dated now), or its picture.
  const ansName = () => state.zip.replace(/\.ZIP$/, '.ANS');
  const logon = (picture) =>
    resultAt(callWithValues(makerCalls._web_make_logon, Date.now() / 1000, picture));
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
    const bytes = resultAt(callWithValues(makerCalls._web_make_zip, Date.now() / 1000));
    if (bytes.length) download(bytes, state.zip, 'application/zip');
  });

  // The board's page: the intro's page as the build made it, put together from its shell and
  // the wasm and script this page carries too, with the text, the name and the board put in.
  async function introPage() {
    // Its scripts and styles that this page holds too are named by their place among this
    // page's (pack_page.mjs), which the page's own scripts only ever add to at its end.
    const held = document.querySelectorAll('script, style');
    let page = (await unpacked('intro-page').text())
      .replace(/\0(\d+)\0/g, (_, at) => held[at].textContent);
    // PACKED_START: where pack_page.mjs writes the start of file id's element, as it packs it.
    for (const id of ['intro-wasm', 'intro-js']) {
      const empty = `PACKED_START</script>`;
      const full = `PACKED_START` +
                   `${document.getElementById(id).textContent}</script>`;
      page = page.replace(empty, () => full);
    }
    return page;
  }
  htmlButton.addEventListener('click', async () => {
    const page = await introPage();
    const bytes = withTexts(makerCalls, [page], (pointer, size) =>
      resultAt(callWithValues((values, valuesSize) =>
        makerCalls._web_make_page(pointer, size, values, valuesSize))));
    if (bytes.length) download(bytes, state.page, 'text/html');
  });

  // The end screen names the board of the fields and links to its addresses.
  Module.boardName = () => value('board');
  Module.boardAddresses = () => state?.board ?? null;

  // The fields start with the intro's own text and name, once both modules are there: the
  // intro's before this script runs or after.
  Promise.all([window.introRuntime, makerLoaded]).then(([, module]) => {
    makerCalls = module;
    spec = JSON.parse(textAt(makerCalls._web_fields()));
    for (const field of spec.fields) addField(field);
    inputs.get('message').value = textAt(makerCalls._web_own_message());
    inputs.get('board').value = textAt(makerCalls._web_own_board());
    showState();
    shown = { message: value('message'), colors: colorsOf(state) };
    for (const button of buttons) button.disabled = false;
  }, (problem) => Module.reportError(`This browser cannot run the maker: ${problem}`, false));
})();
