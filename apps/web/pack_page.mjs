// Puts the web page together from the page's files and the emscripten build, titled with the
// board's name (INTRO_BOARD_NAME in CMakeLists.txt):
//   - a static folder: index.html (the page, with its style and scripts inside), intro.js and
//     intro.wasm, for any static web server;
//   - one self-contained intro.html with all of it inside: the page as it is, intro.js and
//     intro.wasm compressed (gzip, which the browser inflates with DecompressionStream) and
//     written as base64;
//   - with MAKER_HTML, the maker's page, self-contained too, also in the static folder: the
//     intro's page with the maker's module (MAKER_JS, MAKER_WASM) packed beside the intro's.
//
//   node pack_page.mjs PAGE_DIR BOARD_NAME NAME_PAGE INTRO_JS INTRO_WASM SITE_DIR INTRO_HTML
//                      [MAKER_HTML MAKER_JS MAKER_WASM]
//
// NAME_PAGE is name_page.js (name_page.cpp), which names the page as the maker does.
//
// Each file is written whole or not at all.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { gzipSync } from 'node:zlib';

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

// The self-contained page inflates its wasm, for the page's script to compile as it comes, and
// then its script once the page has been read (after the page's script, which looks for
// introWasmResponse and sets up what intro.js calls).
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
  // intro.js runs once the page's own scripts have set up what it calls: the page may come in
  // parts, and the browser runs the scripts of one before the next has arrived.
  const parsed = new Promise((resolve) => {
    if (document.readyState === 'loading') addEventListener('DOMContentLoaded', resolve);
    else resolve();
  });
  try {
    window.introWasmResponse =
      new Response(inflate('intro-wasm'), { headers: { 'Content-Type': 'application/wasm' } });
    Promise.all([new Response(inflate('intro-js')).text(), parsed]).then(([code]) => {
      const script = document.createElement('script');
      script.textContent = code;
      document.body.append(script);
    }, (error) => Module.reportError(\`This browser cannot run the intro: \${error}\`, false));
  } catch (error) {
    window.introWasmResponse = Promise.reject(error);  // the page's script reports it
  }
})();`;

const base64Gzip = (bytes) => gzipSync(bytes, { level: 9 }).toString('base64');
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
  let page = named(join(pageDir, 'index.html'), boardName);
  page = put(page, '<link rel="stylesheet" href="page.css">',
             `<style>\n${read(join(pageDir, 'page.css'))}</style>`);
  const wasmScript = '<script src="wasm.js"></script>';
  const pageScript = '<script src="page.js"></script>';
  const introScript = '<script src="intro.js"></script>';
  // The browser starts fetching the wasm as soon as it sees this, before it has run a script.
  const preload =
    '<link rel="preload" href="intro.wasm" as="fetch" type="application/wasm" crossorigin>\n';
  const inlineWasm = inlineScript(read(join(pageDir, 'wasm.js')));
  const inlinePage = inlineScript(read(join(pageDir, 'page.js')));

  // The static page: its scripts inside it (the wasm's in its head), intro.js beside it.
  const staticPage = put(put(page, wasmScript, inlineWasm), pageScript, inlinePage);
  put(staticPage, introScript, '');  // it must load intro.js, once

  // A self-contained page: where page.js was, the packed files, the unpacker, the wasm's script,
  // page.js and `scripts`; in its head no script and no preload, and no script loads intro.js.
  const selfContainedOf = (from, packedFiles, scripts = '') => {
    let made = put(put(from, preload, ''), wasmScript + '\n', '');
    made = put(made, pageScript, packedFiles + inlineScript(unpacker) + '\n' + inlineWasm + '\n' +
               inlinePage + scripts);
    return put(made, introScript + '\n', '');
  };
  const wasmText = base64Gzip(readFileSync(introWasm));
  const jsText = base64Gzip(readFileSync(introJs));
  const selfContained =
    selfContainedOf(page, packedText('intro-wasm', wasmText) + packedText('intro-js', jsText));

  // Its budget, as a sysop's web space takes it.
  const introBudget = 96 * 1024;
  if (Buffer.byteLength(selfContained) > introBudget)
    throw new Error(`intro.html is ${Buffer.byteLength(selfContained)} bytes, over its budget ` +
                    `of ${introBudget}`);

  mkdirSync(siteDir, { recursive: true });
  copyWhole(introJs, join(siteDir, 'intro.js'));
  copyWhole(introWasm, join(siteDir, 'intro.wasm'));
  writeWhole(join(siteDir, 'index.html'), staticPage);
  writeWhole(introHtml, selfContained);

  // The maker's page: the self-contained page with the form after the picture and maker.js
  // after page.js, carrying the intro's page without its two packed files (which it carries
  // itself) to make intro.html from, and the maker's module, which maker.js loads. One file,
  // in the static folder too.
  if (makerHtml) {
    const shell = selfContainedOf(page, packedText('intro-wasm', '') + packedText('intro-js', ''));
    let maker = makerHead(page);
    maker = put(maker, '<noscript>', read(join(pageDir, 'maker-form.html')) + '<noscript>');
    maker = selfContainedOf(maker,
      packedText('intro-wasm', wasmText) + packedText('intro-js', jsText) +
      packedText('intro-page', base64Gzip(Buffer.from(shell))) +
      packedText('maker-wasm', base64Gzip(readFileSync(makerWasm))) +
      packedText('maker-js', base64Gzip(readFileSync(makerJs))),
      '\n' + inlineScript(makerScript()));
    // Its budget, as a sysop's web space and a mail attachment take it: 176 KB since it lays
    // out the board's logon screen too (the same C++ as intro-maker's, about 10 KB of the page).
    const makerBudget = 176 * 1024;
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
