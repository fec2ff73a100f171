// Puts the web page together from the page's files and the emscripten build, titled with the
// board's name (INTRO_BOARD_NAME in CMakeLists.txt):
//   - a static folder: index.html (the page, with its style and scripts inside), intro.js and
//     intro.wasm, for any static web server;
//   - one self-contained intro.html with all of it inside: the page as it is, intro.js and
//     intro.wasm compressed (gzip, which the browser inflates with DecompressionStream) and
//     written as base64, which no web space's character set can change;
// intro.js is the page's own loader (page/loader.js), put together from what emscripten's
// script (INTRO_JS) gives the wasm; the page's scripts are minified (terser) and its style
// freed of comments and spaces; gzip is zopfli's where Debian's zopfli is installed, zlib's
// best otherwise.
//   - with MAKER_HTML, the maker's page, self-contained too, also in the static folder: the
//     intro's page with the maker's module packed beside the intro's: MAKER_WASM and its own
//     loader (page/maker_loader.js), put together from emscripten's script (MAKER_JS) as
//     intro.js is.
//
//   node pack_page.mjs PAGE_DIR BOARD_NAME NAME_PAGE INTRO_JS INTRO_WASM SITE_DIR INTRO_HTML
//                      [MAKER_HTML MAKER_JS MAKER_WASM]
//
// NAME_PAGE is name_page.js (name_page.cpp), which names the page as the maker does.
//
// Each file is written whole or not at all.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync }
  from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { gzipSync } from 'node:zlib';

// terser comes from npm (package-lock.json), which ./test and ./run install.
const { minify } = await import('terser').catch(() => {
  console.error('pack_page: terser is not installed: run npm ci in the source folder');
  process.exit(1);
});

const [pageDir, boardName, namePage, introJs, introWasm, siteDir, introHtml, makerHtml, makerJs,
       makerWasm] = process.argv.slice(2);
if (!introHtml || (makerHtml && !makerWasm)) {
  console.error('usage: node pack_page.mjs PAGE_DIR BOARD_NAME NAME_PAGE INTRO_JS INTRO_WASM ' +
                'SITE_DIR INTRO_HTML [MAKER_HTML MAKER_JS MAKER_WASM]');
  process.exit(2);
}

const read = (path) => readFileSync(path, 'utf8');

// Replaces the one place of `marker` in `html`.
function put(html, marker, replacement) {
  const at = html.indexOf(marker);
  if (at < 0 || html.indexOf(marker, at + 1) >= 0)
    throw new Error(`${pageDir}/index.html must hold ${marker} exactly once`);
  return html.slice(0, at) + replacement + html.slice(at + marker.length);
}

// A script inside the page must not end its element early.
const inlineScript = (code) => `<script>\n${code.replace(/<\/script/gi, '<\\/script')}</script>`;

// A script minified, the first line of its opening comment kept: it says which script it is.
const minified = async (code) => (await minify(code, {
  ecma: 2020, compress: { passes: 2 }, format: { comments: (_, comment) => comment.pos === 0 },
})).code;
// The page's style: comments and the spaces around its punctuation dropped (it has no strings).
const minifiedCss = (css) => css.replace(/\/\*[^]*?\*\//g, '').replace(/\s+/g, ' ')
  .replace(/\s*([{}:;,>])\s*/g, '$1').replace(/;}/g, '}').trim();

// The source of function `name` in emscripten's (minified) script, to its closing brace; its
// body is ours (an EM_JS function), with no brace in a string.
function functionSource(glue, name) {
  const start = glue.indexOf(`function ${name}(`);
  if (start < 0) throw new Error(`emscripten's script has no function ${name}`);
  let depth = 0;
  for (let i = glue.indexOf('{', start); i < glue.length; i++) {
    if (glue[i] === '{') depth++;
    else if (glue[i] === '}' && --depth === 0) return glue.slice(start, i + 1);
  }
  throw new Error(`emscripten's function ${name} does not end`);
}

// The intro's loader: page/loader.js, what it provides itself of what the wasm imports (its
// EM_JS functions, named Js..., come from emscripten's script as they are), and the function
// it starts the C++ side with after the constructors.
const introLoader = {
  file: 'loader.js', script: 'intro.js', entry: '_main',
  ownImports: ['_abort', '_clock_gettime', '_emscripten_get_now', '_emscripten_resize_heap'],
};

// A loader (`introLoader`, `makerLoader`), with what emscripten's script `glue` gives the wasm
// `wasmBytes`. The build stops here when the two no longer match what the loader knows.
function loaderOf({ file, script, entry, ownImports }, glue, wasmBytes) {
  const mismatch = (what) => new Error(`the page's loader (page/${file}) does not match ` +
                                       `emscripten's ${script}: ${what}`);
  const library = glue.match(/var asmLibraryArg=\{([^}]*)\}/);
  if (!library) throw mismatch('it has no asmLibraryArg');
  const imported = [...library[1].matchAll(/"(\w+)":(\w+)/g)].map(([, short, name]) => [short, name]);
  const emJs = [];
  for (const [, name] of imported) {
    if (/^Js[A-Z]/.test(name)) emJs.push(functionSource(glue, name));
    else if (!ownImports.includes(name)) throw mismatch(`the wasm imports ${name}`);
  }
  const module = new WebAssembly.Module(wasmBytes);
  const wasmImports = WebAssembly.Module.imports(module);
  const importModules = [...new Set(wasmImports.map((entry) => entry.module))];
  const shortNames = imported.map(([short]) => short).sort().join();
  if (importModules.length !== 1 || wasmImports.map((entry) => entry.name).sort().join() !== shortNames)
    throw mismatch(`the wasm imports ${wasmImports.map((entry) => `${entry.module}.${entry.name}`)}`);

  const memory = glue.match(/wasmMemory=Module\["asm"\]\["(\w+)"\]/)?.[1];
  const table = glue.match(/wasmTable=Module\["asm"\]\["(\w+)"\]/)?.[1];
  const exported = [...glue.matchAll(/Module\["(\w+)"\]=Module\["asm"\]\["(\w+)"\]/g)]
    .map(([, name, short]) => [name, short]);
  const names = exported.map(([name]) => name);
  for (const needed of ['___wasm_call_ctors', ...(entry ? [entry] : [])])
    if (!names.includes(needed)) throw mismatch(`the wasm exports no ${needed}`);
  const known = new Set([memory, table, ...exported.map(([, short]) => short)]);
  const unknown = WebAssembly.Module.exports(module).filter((entry) => !known.has(entry.name));
  if (!memory || unknown.length) throw mismatch(`the wasm exports ${unknown.map((entry) => entry.name)}`);
  // Emscripten's start-up: its constructors, then main, and nothing else.
  const initialisers = [...glue.matchAll(/addOnInit\(([^)]*)\)|__AT(?:INIT|PRERUN|MAIN)__\.push\(/g)]
    .map(([, what]) => what).filter((what) => what !== 'cb');
  if (initialisers.join() !== 'Module["asm"]["' + exported.find(([name]) => name === '___wasm_call_ctors')[1] + '"]')
    throw mismatch(`it runs ${initialisers} at start-up`);

  const put = (code, marker, replacement) => {
    if (!code.includes(marker)) throw new Error(`page/${file} must hold ${marker}`);
    return code.replaceAll(marker, () => replacement);
  };
  // Its comments name the places too.
  let loader = read(join(pageDir, file)).replace(/^\s*\/\/.*\n/gm, '');
  if (emJs.length || loader.includes('EM_JS_FUNCTIONS;'))
    loader = put(loader, 'EM_JS_FUNCTIONS;', emJs.join('\n'));
  loader = put(loader, 'IMPORTS', `{${JSON.stringify(importModules[0])}: {` +
               imported.map(([short, name]) => `${short}: ${name}`).join(', ') + '}}');
  loader = put(loader, 'EXPORTS', JSON.stringify(exported));
  loader = put(loader, 'MEMORY', JSON.stringify(memory));
  return loader;
}

// zopfli's gzip, some per cent smaller than zlib's, where it is installed.
function gzip(bytes) {
  const scratch = mkdtempSync(join(tmpdir(), 'pack-page-'));
  try {
    const file = join(scratch, 'file');
    writeFileSync(file, bytes);
    return execFileSync('zopfli', ['--gzip', '-c', file], { maxBuffer: 1 << 26 });
  } catch (error) {
    if (error.code !== 'ENOENT') throw error;
    return gzipSync(bytes, { level: 9 });
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// The self-contained page inflates its wasm, for the page's script to compile as it comes, and
// its intro.js, which runs once the page's script has set up what it calls.
const unpacker = `(() => {
  // The browser's own base64 decoder where it has one: a loop in script takes milliseconds.
  const decode = (text) => {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };
  // Straight from memory: a Blob's stream would be read through the browser's blob store.
  const inflate = (id) => new Response(decode(document.getElementById(id).textContent)).body
    .pipeThrough(new DecompressionStream('gzip'));
  // intro.js runs once page.js has set up what it calls (page.js says so as it ends): the page
  // may come in parts, and the browser runs the scripts of one before the next has arrived.
  const pageScriptRan = new Promise((resolve) => { window.introPageScriptRan = resolve; });
  try {
    window.introWasmResponse =
      new Response(inflate('intro-wasm'), { headers: { 'Content-Type': 'application/wasm' } });
    Promise.all([new Response(inflate('intro-js')).text(), pageScriptRan]).then(([code]) => {
      const script = document.createElement('script');
      script.textContent = code;
      document.body.append(script);
    }, (error) => Module.reportError(\`This browser cannot run the intro: \${error}\`, false));
  } catch (error) {
    window.introWasmResponse = Promise.reject(error);  // the page's script reports it
  }
})();`;

const base64Gzip = (bytes) => gzip(bytes).toString('base64');
// A packed file as the page holds it: its element's start, then the file. maker.js finds these
// elements and fills the empty ones by this form, which it gets from here (makerScript).
const packedStart = (id) => `<script id="${id}" type="application/octet-stream">`;
const packedText = (id, text) => `${packedStart(id)}${text}</script>\n`;
// maker.js, with the start of a packed file's element for its `id` where it says PACKED_START.
function makerScript() {
  const code = read(join(pageDir, 'maker.js'));
  if (!code.includes('PACKED_START')) throw new Error(`${pageDir}/maker.js must hold PACKED_START`);
  return code.replaceAll('PACKED_START', () => packedStart('${id}'));
}

function writeWhole(path, contents) {
  mkdirSync(dirname(path), { recursive: true });
  const partial = join(dirname(path), `.${basename(path)}.partial`);
  writeFileSync(partial, contents);
  renameSync(partial, path);
}

function copyWhole(from, to) {
  const partial = join(dirname(to), `.${basename(to)}.partial`);
  copyFileSync(from, partial);
  renameSync(partial, to);
}

// The page with its head naming the board, as the maker names a page (maker/intro_page.cpp);
// what the tool says goes to the build's output.
const named = (path, name) => execFileSync(process.execPath, [namePage, path, name],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'], maxBuffer: 1 << 26 });

// The maker's module's loader (page/maker_loader.js), in place of emscripten's MakerModule: the
// module has no main, and grows its memory.
const makerLoader = {
  file: 'maker_loader.js', script: 'maker_module.js', entry: null,
  ownImports: ['_abort', '_emscripten_resize_heap', '__gmtime_js', '__tzset_js'],
};

// The intro's page as the maker page carries it, to make intro.html from: each script and style
// the maker page holds too, as it is, left out and named instead by its place among the maker
// page's scripts and styles ("\0N\0"), which maker.js puts back from its own elements. The
// browser keeps their text as written, having no carriage return to change.
const scriptsAndStyles = /(<(script|style)\b[^>]*>)([^]*?)(<\/\2>)/g;
function introPageTemplate(shell, makerPage) {
  if (/[\0\r]/.test(shell + makerPage))
    throw new Error('the pages must hold no zero byte and no carriage return');
  const held = [...makerPage.matchAll(scriptsAndStyles)].map((element) => element[3]);
  return shell.replace(scriptsAndStyles, (element, start, _, text, end) => {
    const at = text.length > 64 ? held.indexOf(text) : -1;
    return at < 0 ? element : `${start}\0${at}\0${end}`;
  });
}

// maker.js and the maker's module's loader, packed together (a third of their size inline),
// inflated and run after page.js.
const makerStarter = `new Response(new Response(Uint8Array.from(
  atob(document.getElementById('maker-js').textContent), (c) => c.charCodeAt(0))).body
  .pipeThrough(new DecompressionStream('gzip'))).text().then((code) => {
  const script = document.createElement('script');
  script.textContent = code;
  document.body.append(script);
}, (error) => Module.reportError(\`This browser cannot run the maker: \${error}\`, false));`;

// The maker page's own title and description.
const makerTitle = 'The intro maker';
const makerDescription = "Make the BBS intro your board's own: its text and name, and the " +
  'INTRO.ZIP and intro.html to hand out, made in the browser.';
const makerHead = (html) => html
  .replace(/<title>[^<]*<\/title>/, `<title>${makerTitle}</title>`)
  .replace(/(<meta property="og:title" content=")[^"]*/, `$1${makerTitle}`)
  .replace(/(<meta (?:name="description"|property="og:description") content=")[^"]*/g,
           `$1${makerDescription}`);

try {
  const inlineUnpacker = await minified(unpacker);
  let page = named(join(pageDir, 'index.html'), boardName);
  page = put(page, '<link rel="stylesheet" href="page.css">',
             `<style>${minifiedCss(read(join(pageDir, 'page.css')))}</style>`);
  const wasmScript = '<script src="wasm.js"></script>';
  const pageScript = '<script src="page.js"></script>';
  const introScriptTag = '<script src="intro.js"></script>';
  // The browser starts fetching the wasm as soon as it sees this, before it has run a script.
  const preload =
    '<link rel="preload" href="intro.wasm" as="fetch" type="application/wasm" crossorigin>\n';
  const inlineWasm = inlineScript(await minified(read(join(pageDir, 'wasm.js'))));
  const inlinePage = inlineScript(await minified(read(join(pageDir, 'page.js'))));
  const introScript = await minified(loaderOf(introLoader, read(introJs), readFileSync(introWasm)));

  // The static page: its scripts inside it (the wasm's in its head), intro.js beside it.
  const staticPage = put(put(page, wasmScript, inlineWasm), pageScript, inlinePage);
  put(staticPage, introScriptTag, '');  // it must load intro.js, once

  // A self-contained page: in its head, where the wasm's script was, the packed files, the
  // unpacker and the wasm's script, so that the wasm is on its way before the body is read;
  // no preload; where page.js was, page.js and `scripts`; no script loads intro.js.
  const selfContainedOf = (from, packedFiles, scripts = '') => {
    let made = put(from, preload, '');
    made = put(made, wasmScript, packedFiles + inlineScript(inlineUnpacker) + '\n' + inlineWasm);
    made = put(made, pageScript, inlinePage + scripts);
    return put(made, introScriptTag + '\n', '');
  };
  const wasmText = base64Gzip(readFileSync(introWasm));
  const jsText = base64Gzip(Buffer.from(introScript));
  const selfContained =
    selfContainedOf(page, packedText('intro-wasm', wasmText) + packedText('intro-js', jsText));

  // Its budget, as a sysop's web space takes it.
  const introBudget = 64 * 1024;
  if (Buffer.byteLength(selfContained) > introBudget)
    throw new Error(`intro.html is ${Buffer.byteLength(selfContained)} bytes, over its budget ` +
                    `of ${introBudget}`);

  mkdirSync(siteDir, { recursive: true });
  writeWhole(join(siteDir, 'intro.js'), introScript);
  copyWhole(introWasm, join(siteDir, 'intro.wasm'));
  writeWhole(join(siteDir, 'index.html'), staticPage);
  writeWhole(introHtml, selfContained);

  // The maker's page: the self-contained page with the form after the picture and, after
  // page.js, what runs maker.js, which comes packed with its module's loader; carrying the
  // intro's page without its two packed files (which it carries itself) to make intro.html
  // from, and the maker's module, which maker.js loads. One file, in the static folder too.
  if (makerHtml) {
    const shell = selfContainedOf(page, packedText('intro-wasm', '') + packedText('intro-js', ''));
    let maker = makerHead(page);
    const form = read(join(pageDir, 'maker-form.html'))
      .replace(/<style>([^]*?)<\/style>/, (_, css) => `<style>${minifiedCss(css)}</style>`)
      .replace(/>\s+</g, '><');  // between its elements, all blocks or in a flex box
    maker = put(put(maker, '<main>', '<main id="page">'), '<noscript>', form + '<noscript>');
    const introPageText = 'INTRO_PAGE_TEXT';
    maker = selfContainedOf(maker,
      packedText('intro-wasm', wasmText) + packedText('intro-js', jsText) +
      packedText('intro-page', introPageText) +
      packedText('maker-wasm', base64Gzip(readFileSync(makerWasm))) +
      packedText('maker-js', base64Gzip(Buffer.from(await minified(
        loaderOf(makerLoader, read(makerJs), readFileSync(makerWasm)) + '\n' +
        makerScript())))),
      '\n' + inlineScript(await minified(makerStarter)));
    maker = put(maker, introPageText,
                base64Gzip(Buffer.from(introPageTemplate(shell, maker))));
    // Its budget, as a sysop's web space and a mail attachment take it.
    const makerBudget = 100 * 1024;
    if (Buffer.byteLength(maker) > makerBudget)
      throw new Error(`maker.html is ${Buffer.byteLength(maker)} bytes, over its budget of ` +
                      `${makerBudget}`);
    writeWhole(makerHtml, maker);
    writeWhole(join(siteDir, 'maker.html'), maker);
  }
} catch (error) {
  console.error(`pack_page: ${error.message}`);
  process.exit(1);
}
