// Puts the web page together from the page's files and the emscripten build:
//   - a static folder: index.html (the page, with its style and script inside), intro.js and
//     intro.wasm, for any static web server;
//   - one self-contained intro.html with all of it inside: the page as it is, intro.js and
//     intro.wasm compressed (gzip, which the browser inflates with DecompressionStream) and
//     written as base64.
//
//   node pack_page.mjs PAGE_DIR INTRO_JS INTRO_WASM SITE_DIR INTRO_HTML
//
// Each file is written whole or not at all.
import { copyFileSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { gzipSync } from 'node:zlib';

const [pageDir, introJs, introWasm, siteDir, introHtml] = process.argv.slice(2);
if (!introHtml) {
  console.error('usage: node pack_page.mjs PAGE_DIR INTRO_JS INTRO_WASM SITE_DIR INTRO_HTML');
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

// The self-contained page inflates its script and its wasm, hands emscripten the wasm and then
// runs the script.
const unpacker = `(() => {
  const fail = (error) => Module.reportError(\`This browser cannot run the intro: \${error}\`, false);
  const inflate = (id) => {
    const packed = Uint8Array.from(atob(document.getElementById(id).textContent),
                                   (c) => c.charCodeAt(0));
    return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip')));
  };
  const wasm = inflate('intro-wasm').arrayBuffer();
  Module.instantiateWasm = (imports, receive) => {
    wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receive(result.instance, result.module), fail);
    return {};
  };
  inflate('intro-js').text().then((code) => {
    const script = document.createElement('script');
    script.textContent = code;
    document.body.append(script);
  }, fail);
})();`;

const packed = (id, bytes) =>
  `<script id="${id}" type="application/octet-stream">` +
  `${gzipSync(bytes, { level: 9 }).toString('base64')}</script>\n`;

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

try {
  let page = read(join(pageDir, 'index.html'));
  page = put(page, '<link rel="stylesheet" href="page.css">',
             `<style>\n${read(join(pageDir, 'page.css'))}</style>`);
  page = put(page, '<script src="page.js"></script>', inlineScript(read(join(pageDir, 'page.js'))));
  const introScript = '<script src="intro.js"></script>';
  const preload = /<link rel="preload" href="intro.wasm"[^>]*>\n/;
  if (!preload.test(page)) throw new Error(`${pageDir}/index.html must preload intro.wasm`);
  put(page, introScript, '');

  mkdirSync(siteDir, { recursive: true });
  copyWhole(introJs, join(siteDir, 'intro.js'));
  copyWhole(introWasm, join(siteDir, 'intro.wasm'));
  writeWhole(join(siteDir, 'index.html'), page);

  writeWhole(introHtml, put(page.replace(preload, ''), introScript,
    packed('intro-wasm', readFileSync(introWasm)) + packed('intro-js', readFileSync(introJs)) +
    inlineScript(unpacker)));
} catch (error) {
  console.error(`pack_page: ${error.message}`);
  process.exit(1);
}
