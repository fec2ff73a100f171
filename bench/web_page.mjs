// The web page beside its floor and its peer, in the same headless Chromium (no GPU), in one
// run:
//   - the size of intro.html and of the static folder;
//   - CPU of all of Chromium's processes over 10 s of each page running: our page; a bare page
//     that puts a 320 x 200 picture on a canvas at every animation frame (the floor); and
//     js-dos 8.4.1, a DOS emulator built for the web, running INTRO.COM with its WebGL and its
//     2D renderer; then the bare page putting 8 rows a frame, and none. Our page, the floor and
//     the floor replaying our page's own pictures (the same rows put at each frame, with no PC
//     behind them) are measured in turn over several rounds, and their medians compared: one
//     10 s reading of any varies by up to a tenth on a shared machine, as much as they differ.
//     The replay splits what the page costs into its pictures and the PC that makes them;
//   - the time from navigation to the first frame with bars, and what each page transferred,
//     beside a bare page that puts one picture on its canvas from an inline script at once
//     (the floor for a first frame in this browser and harness): our two pages and that floor
//     loaded in turn over several rounds, each load in a new browser, and their medians
//     compared.
//
//   node bench/web_page.mjs [BUILD_DIR]      (default: build)
//
// js-dos is the peer to measure against, not a part of the page: it is installed from npm
// into BUILD_DIR/bench/js-dos the first time. Every page is shown 640 x 480 and served on
// 127.0.0.1; each measurement starts a browser of its own.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync,
         copyFileSync, cpSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { startStaticServer } from '../scripts/static_server.mjs';
import { buildFolderArgument } from '../scripts/tool_answers.mjs';
import { launchBrowser } from '../scripts/browser.mjs';

const jsDosVersion = '8.4.1';
const seconds = 10;
const settleMs = 3000;
const roundsInTurn = 9;
// Loads vary by tens of milliseconds on a shared machine: the median of several is reported,
// of loads in turn for the pages compared with each other.
const firstFrameLoads = 9;
const firstFrameRounds = 21;

const buildDir = buildFolderArgument('node bench/web_page.mjs',
  `The web page beside its floor and its peer (js-dos) in headless Chromium: sizes, CPU over
${seconds} s of each, and the time to the first frame.`);
const cache = readFileSync(join(buildDir, 'CMakeCache.txt'), 'utf8');
const cached = (name) => cache.match(new RegExp(`^${name}:[A-Z]+=(.*)$`, 'm'))?.[1];
const siteDir = cached('WEB_SITE_DIR');
const introHtml = cached('WEB_INTRO_HTML');
const makerHtml = cached('WEB_MAKER_HTML');
const introCom = cached('INTRO_COM') ?? join(buildDir, 'INTRO.COM');
if (!siteDir || !existsSync(join(siteDir, 'index.html')))
  throw new Error(`${buildDir} has no web page: build it first (./test or cmake --build)`);

// --- The pages -----------------------------------------------------------------------------

const root = mkdtempSync(join(tmpdir(), 'intro-web-bench-'));
cpSync(siteDir, join(root, 'page'), { recursive: true });

// A bare page of our own: a 320 x 200 canvas shown 640 x 480, as the page shows it, and
// `script` alone drawing on it.
function writeBarePage(name, script) {
  mkdirSync(join(root, name));
  writeFileSync(join(root, name, 'index.html'), `<!doctype html>
<html><head><meta charset="utf-8"><link rel="icon" href="data:,"></head>
<body style="margin:0;background:#000">
<canvas id="screen" width="320" height="200"
        style="width:640px;height:480px;image-rendering:pixelated"></canvas>
<script>
  const context = document.getElementById('screen').getContext('2d', { alpha: false });
${script}
</script></body></html>
`);
}

writeBarePage('bare', `
  // Two pictures, one after the other: the page does nothing but put them on the canvas.
  // ?rows=N puts only N rows of them at each animation frame (0: none, the frames alone).
  const rows = Number(new URLSearchParams(location.search).get('rows') ?? 200);
  const pictures = [0, 1].map((k) => {
    const picture = context.createImageData(320, 200);
    for (let i = 0; i < picture.data.length; i += 4) {
      const y = Math.floor(i / 1280);
      picture.data.set([0, 0, (y * 4 + k * 64) & 255, 255], i);
    }
    return picture;
  });
  let frame = 0;
  (function draw() {
    if (rows > 0) context.putImageData(pictures[frame++ & 1], 0, 0, 0, 0, 320, rows);
    requestAnimationFrame(draw);
  })();`);

writeBarePage('bare-first', `
  // One picture of a bar's blue, at once: no page can show its first frame sooner.
  const picture = context.createImageData(320, 200);
  for (let i = 0; i < picture.data.length; i += 4) picture.data.set([0, 0, 200, 255], i);
  context.putImageData(picture, 0, 0);`);

function installJsDos() {
  const prefix = join(buildDir, 'bench', 'js-dos');
  const dist = join(prefix, 'node_modules', 'js-dos', 'dist');
  if (!existsSync(join(dist, 'js-dos.js'))) {
    console.error(`Installing js-dos ${jsDosVersion} from npm into ${prefix}`);
    mkdirSync(prefix, { recursive: true });
    execFileSync('npm', ['install', '--prefix', prefix, '--no-audit', '--no-fund', '--no-save',
                         '--loglevel=error', `js-dos@${jsDosVersion}`], { stdio: 'inherit' });
  }
  return dist;
}

const jsDosDist = installJsDos();
mkdirSync(join(root, 'js-dos', 'emulators'), { recursive: true });
for (const file of ['js-dos.js', 'js-dos.css'])
  copyFileSync(join(jsDosDist, file), join(root, 'js-dos', file));
// Its plain DOSBox back end, and the zip library it loads bundles with.
for (const file of ['emulators.js', 'wdosbox.js', 'wdosbox.wasm', 'wlibzip.js', 'wlibzip.wasm'])
  copyFileSync(join(jsDosDist, 'emulators', file), join(root, 'js-dos', 'emulators', file));
copyFileSync(introCom, join(root, 'js-dos', 'INTRO.COM'));
// The machine and speed of ./run --dos (scripts/intro.dosbox.conf), with js-dos's own
// rendering, then INTRO.COM from drive C.
const dosboxConf = `[dosbox]
machine=vgaonly
memsize=4
[cpu]
core=normal
cputype=auto
cycles=fixed 20000
[mixer]
nosound=true
[speaker]
pcspeaker=false
[sblaster]
sbtype=none
[autoexec]
mount c .
c:
INTRO.COM
`;
writeFileSync(join(root, 'js-dos', 'index.html'), `<!doctype html>
<html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<link rel="stylesheet" href="js-dos.css"><script src="js-dos.js"></script></head>
<body style="margin:0;background:#000">
<div id="dos" style="width:640px;height:480px"></div>
<script>
  fetch('INTRO.COM').then((response) => response.arrayBuffer()).then((program) => {
    Dos(document.getElementById('dos'), {
      pathPrefix: 'emulators/', backend: 'dosbox',
      renderBackend: new URLSearchParams(location.search).get('render') ?? 'webgl',
      autoStart: true, kiosk: true, noCloud: true,
      dosboxConf: ${JSON.stringify(dosboxConf)},
      initFs: [{ path: 'INTRO.COM', contents: new Uint8Array(program) }],
    });
  });
</script></body></html>
`);

// --- Measuring -----------------------------------------------------------------------------

// Every page's pictures pass through putImageData or a WebGL texture upload: the first that
// holds a pixel of a bar's blue (and no grey DOS text) is the first frame with bars.
function watchFrames() {
  window.benchmark = { firstBarsAt: null, pictures: 0, animationFrames: 0 };
  const hasBars = (data) => {
    if (!data || !data.length) return false;
    const stride = data.length % 4 === 0 ? 4 : 3;
    for (let i = 0; i + 2 < data.length; i += stride * 7)
      if (data[i + 2] > 150 && data[i] < 90 && data[i + 1] < 90) return true;
    return false;
  };
  const seen = (data) => {
    window.benchmark.pictures++;
    if (window.benchmark.firstBarsAt === null && hasBars(data))
      window.benchmark.firstBarsAt = performance.now();
  };
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    seen(image.data);
    return putImageData.call(this, image, ...rest);
  };
  for (const gl of [WebGLRenderingContext, WebGL2RenderingContext])
    for (const name of ['texImage2D', 'texSubImage2D']) {
      const upload = gl.prototype[name];
      gl.prototype[name] = function (...args) {
        const data = args.find((arg) => ArrayBuffer.isView(arg));
        if (data) seen(new Uint8Array(data.buffer, data.byteOffset, data.byteLength));
        return upload.apply(this, args);
      };
    }
  const count = () => { window.benchmark.animationFrames++; requestAnimationFrame(count); };
  requestAnimationFrame(count);
}

// CPU ticks of every process below this one (the browser and all it started), by process id.
function browserTicks() {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  const below = new Map();
  for (const [pid, value] of ticks) {
    for (let p = parents.get(pid); p; p = parents.get(p))
      if (p === process.pid) { below.set(pid, value); break; }
  }
  return below;
}

const clockTicks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

// What `use` makes of a new page in a new browser (800 x 600), the browser closed after it.
async function inNewPage(use) {
  const browser = await launchBrowser({ viewport: { width: 800, height: 600 } });
  try {
    return await use(await browser.context.newPage());
  } finally {
    await browser.close();
  }
}

async function measureCpu(url) {
  return inNewPage(async (page) => {
    await page.addInitScript(watchFrames);
    await page.goto(url);
    await page.waitForTimeout(settleMs);
    const before = browserTicks();
    const start = await page.evaluate(() => ({ ...window.benchmark, passes: window.intro?.passes }));
    const startedAt = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const after = browserTicks();
    const end = await page.evaluate(() => ({ ...window.benchmark, passes: window.intro?.passes }));
    const elapsed = (Date.now() - startedAt) / 1000;
    let used = 0;
    for (const [pid, value] of after) used += value - (before.get(pid) ?? 0);
    return {
      cpu: (100 * used) / clockTicks / elapsed,
      animationFrames: (end.animationFrames - start.animationFrames) / elapsed,
      pictures: (end.pictures - start.pictures) / elapsed,
      passes: end.passes === undefined ? null : (end.passes - start.passes) / elapsed,
    };
  });
}

// One load of `url` in a new browser: when its first frame with bars came, and, when
// `counting`, what it transferred (reading each response's body through the browser's
// debugging connection slows the load, so a counting load is not timed).
async function loadOnce(url, counting) {
  return inNewPage(async (page) => {
    const bodies = [];
    if (counting) page.on('response', (response) => bodies.push(response.body().catch(() => '')));
    await page.addInitScript(watchFrames);
    await page.goto(url);
    await page.waitForFunction(() => window.benchmark.firstBarsAt !== null, null,
                               { timeout: 30000 });
    const firstBarsAt = await page.evaluate(() => window.benchmark.firstBarsAt / 1000);
    let bytes = 0;
    if (counting) {
      await page.waitForTimeout(1000);  // what loads after the first frame counts too
      for (const body of await Promise.all(bodies)) bytes += body.length;
    }
    return { firstBarsAt, bytes };
  });
}

// The pictures our page puts on its canvas, as it puts them, over `count` animation frames
// after it has settled: each frame's rows (top, count) and the whole picture they come from.
async function recordPictures(address, count) {
  return inNewPage(async (page) => {
    await page.addInitScript((count) => {
      window.recorded = { on: false, bands: [], pictures: [] };
      const putImageData = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...dirty) {
        const { on, bands, pictures } = window.recorded;
        if (on && bands.length < count) {
          bands.push(dirty.length ? [dirty[1], dirty[3]] : [0, image.height]);
          pictures.push(image.data.slice());
        }
        return putImageData.call(this, image, x, y, ...dirty);
      };
    }, count);
    await page.goto(address);
    await page.waitForTimeout(settleMs);
    await page.evaluate(() => { window.recorded.on = true; });
    await page.waitForFunction((count) => window.recorded.bands.length >= count, count,
                               { timeout: 30000 });
    const bands = await page.evaluate(() => window.recorded.bands);
    const pictures = [];
    for (let i = 0; i < count; i++) {
      pictures.push(Buffer.from(await page.evaluate((i) => {
        const bytes = window.recorded.pictures[i];
        let text = '';
        for (let at = 0; at < bytes.length; at += 0x8000)
          text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
        return btoa(text);
      }, i), 'base64'));
    }
    return { bands, pictures: Buffer.concat(pictures) };
  });
}

function folderBytes(folder) {
  return readdirSync(folder).reduce((sum, name) => sum + statSync(join(folder, name)).size, 0);
}

const { server, url } = await startStaticServer(root);
try {
  // Two seconds of the page's pictures, replayed over and over.
  const recording = await recordPictures(`${url}page/`, 120);
  writeBarePage('replay', `
  // The page's own pictures, each frame's rows of them as the page put them.
  const bands = ${JSON.stringify(recording.bands)};
  fetch('pictures.bin').then((response) => response.arrayBuffer()).then((bytes) => {
    const size = context.canvas.width * context.canvas.height * 4;
    const pictures = bands.map((_, i) =>
      new ImageData(new Uint8ClampedArray(bytes, i * size, size), context.canvas.width));
    let frame = 0;
    (function draw() {
      const i = frame++ % pictures.length;
      context.putImageData(pictures[i], 0, 0, 0, bands[i][0], context.canvas.width, bands[i][1]);
      requestAnimationFrame(draw);
    })();
  });`);
  writeFileSync(join(root, 'replay', 'pictures.bin'), recording.pictures);
  const meanRows = recording.bands.reduce((sum, band) => sum + band[1], 0) / recording.bands.length;

  // Each page by its part in the figures; those read in turn come first.
  const pages = {
    ours: { name: 'the web page (index.html)', address: `${url}page/`, inTurn: true },
    floor: { name: 'bare canvas page (the floor)', address: `${url}bare/`, inTurn: true },
    replay: { name: 'the floor, the page\'s pictures', address: `${url}replay/`, inTurn: true },
    jsDosWebGl: { name: 'js-dos 8.4.1, WebGL renderer', address: `${url}js-dos/?render=webgl` },
    jsDos2d: { name: 'js-dos 8.4.1, 2D renderer', address: `${url}js-dos/?render=canvas` },
    // What the floor is made of: a picture changed at each frame, however small, costs most.
    eightRows: { name: 'bare page, 8 rows a frame', address: `${url}bare/?rows=8` },
    framesOnly: { name: 'bare page, animation frames only', address: `${url}bare/?rows=0` },
  };
  const all = Object.values(pages);
  const inTurn = all.filter((page) => page.inTurn);
  console.log(`intro.html: ${statSync(introHtml).size} bytes; ` +
              (makerHtml ? `maker.html: ${statSync(makerHtml).size} bytes; ` : '') +
              `static folder: ${folderBytes(siteDir)} bytes (${readdirSync(siteDir).join(', ')})`);
  console.log(`\nCPU of all Chromium processes over ${seconds} s (100 % = one core); the first ` +
              `${inTurn.length} are the median of ${roundsInTurn} readings taken in turn:`);
  for (const page of all) page.readings = [];
  for (let round = 0; round < roundsInTurn; round++)
    for (const page of inTurn) page.readings.push(await measureCpu(page.address));
  for (const page of all.filter((page) => !page.inTurn))
    page.readings.push(await measureCpu(page.address));
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  for (const page of all) {
    const at = (key) => median(page.readings.map((reading) => reading[key]));
    page.cpu = at('cpu');
    const passes = page.readings[0].passes === null ? '' : `, ${at('passes').toFixed(1)} passes/s`;
    const spread = page.readings.length > 1
      ? `; readings ${page.readings.map((reading) => reading.cpu.toFixed(1)).join(', ')}` : '';
    console.log(`  ${page.name.padEnd(32)} ${page.cpu.toFixed(1).padStart(6)} %   ` +
                `(${at('animationFrames').toFixed(0)} animation frames/s, ` +
                `${at('pictures').toFixed(0)} pictures/s${passes}${spread})`);
  }
  const ratio = (page, to) => (page.cpu / to.cpu).toFixed(2);
  const rounds = pages.ours.readings.map((reading, round) =>
    (reading.cpu / pages.floor.readings[round].cpu).toFixed(2));
  console.log(`  the page / bare canvas page: ${ratio(pages.ours, pages.floor)} ` +
              `(round by round: ${rounds.join(', ')}); ` +
              `the page / js-dos 2D: ${ratio(pages.ours, pages.jsDos2d)}; ` +
              `the page / js-dos WebGL: ${ratio(pages.ours, pages.jsDosWebGl)}`);
  console.log(`  the page's pictures alone (${meanRows.toFixed(0)} rows a frame on average) / ` +
              `the floor: ${ratio(pages.replay, pages.floor)}; the PC behind them: ` +
              `${(pages.ours.cpu - pages.replay.cpu).toFixed(1)} % of a core`);
  console.log(`  the floor / js-dos 2D: ${ratio(pages.floor, pages.jsDos2d)}; ` +
              `8 rows a frame / js-dos 2D: ${ratio(pages.eightRows, pages.jsDos2d)}`);

  mkdirSync(join(root, 'page-single'), { recursive: true });
  copyFileSync(introHtml, join(root, 'page-single', 'index.html'));
  const first = {
    ours: { name: 'the web page (index.html)', address: `${url}page/`, inTurn: true },
    single: { name: 'the web page (intro.html)', address: `${url}page-single/`, inTurn: true },
    bare: { name: 'bare page, one picture at once', address: `${url}bare-first/`, inTurn: true },
    jsDosWebGl: pages.jsDosWebGl,
    jsDos2d: pages.jsDos2d,
  };
  console.log(`\nFirst frame with bars after navigation, each load in a new browser (the first ` +
              `3: median of ${firstFrameRounds} loads in turn; js-dos: of ${firstFrameLoads}; ` +
              'the fastest and slowest in brackets):');
  const firstPages = Object.values(first);
  for (const page of firstPages) {
    page.bytes = (await loadOnce(page.address, true)).bytes;
    page.times = [];
  }
  for (let round = 0; round < firstFrameRounds; round++)
    for (const page of firstPages.filter((page) => page.inTurn))
      page.times.push((await loadOnce(page.address, false)).firstBarsAt);
  for (const page of firstPages.filter((page) => !page.inTurn))
    for (let load = 0; load < firstFrameLoads; load++)
      page.times.push((await loadOnce(page.address, false)).firstBarsAt);
  for (const page of firstPages) {
    const times = [...page.times].sort((a, b) => a - b);
    page.firstFrame = median(times);
    console.log(`  ${page.name.padEnd(32)} ${page.firstFrame.toFixed(3)} s   ` +
                `(${times[0].toFixed(3)}–${times[times.length - 1].toFixed(3)} s; ` +
                `${page.bytes} bytes transferred)`);
  }
  const firstRatio = (page) => (page.firstFrame / first.bare.firstFrame).toFixed(2);
  console.log(`  intro.html / the bare page: ${firstRatio(first.single)}; ` +
              `index.html / the bare page: ${firstRatio(first.ours)}`);

  console.log('\nIn one line: ' +
              `intro.html ${statSync(introHtml).size} bytes, ` +
              `maker.html ${makerHtml ? statSync(makerHtml).size : '(none)'} bytes, ` +
              `first frame ${firstRatio(first.single)} x the bare page, ` +
              `CPU ${ratio(pages.ours, pages.floor)} x the floor`);
} finally {
  server.close();
  rmSync(root, { recursive: true, force: true });
}
