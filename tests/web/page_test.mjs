// The web page in a real browser (headless Chromium): its canvas against intro-run's pictures
// pixel for pixel, the ways the intro ends as a PC keyboard ends it and the end screen that
// names the board, its head for link previews, scripted runs against
// intro-run's outcome, full screen, the self-contained file from a file with nothing beside
// it, a web space that gives the wasm another type or none at all, and a bad address.
//
// Takes WEB_SITE_DIR (the static folder), WEB_INTRO_HTML (the self-contained page) and
// INTRO_RUN (intro-run) from the environment; CTest sets them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { PNG } from 'pngjs';

import { startStaticServer } from '../../scripts/static_server.mjs';
import { closeSite, openSite } from './site_in_browser.mjs';
import { assertSamePicture, canvasPicture } from './pictures.mjs';

const { WEB_SITE_DIR, WEB_INTRO_HTML, WEB_RETRACE_WAITER_DIR, INTRO_RUN } = process.env;
if (!WEB_SITE_DIR || !WEB_INTRO_HTML || !WEB_RETRACE_WAITER_DIR || !INTRO_RUN)
  throw new Error('set WEB_SITE_DIR, WEB_INTRO_HTML, WEB_RETRACE_WAITER_DIR and INTRO_RUN (CTest does)');

const picturePasses = [1, 2, 200, 1176];
let browser, server, site, scratch;
const expectedPictures = new Map();

before(async () => {
  ({ scratch, server, site, browser } = await openSite(WEB_SITE_DIR, 'intro-page-test-'));
  const pngs = picturePasses.flatMap((pass) => ['--png', `${pass}:${join(scratch, `${pass}.png`)}`]);
  execFileSync(INTRO_RUN, ['--frames', '1176', ...pngs]);
  for (const pass of picturePasses)
    expectedPictures.set(pass, PNG.sync.read(readFileSync(join(scratch, `${pass}.png`))));
});

after(() => closeSite({ scratch, server, browser }));

// `prepare` sets up the new page before it loads (routes, say).
async function open(url, prepare = async () => {}) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await prepare(page);
  await page.goto(url);
  return { page, errors };
}

const state = (page) => page.evaluate(() => {
  const { passes, videoMode, exitCode, ended, error } = window.intro;
  return { passes, videoMode, exitCode, ended, error };
});
const ended = (page) => page.waitForFunction(() => window.intro.ended !== null || window.intro.error);
const passesReach = (page, passes) =>
  page.waitForFunction((n) => window.intro.passes >= n, passes);
const endText = (page) => page.locator('#end').innerText();
const teletype = (page) => page.evaluate(() => window.intro.teletype);

describe('the web page', () => {
  test('the canvas after passes 1, 2, 200 and 1176 is the picture intro-run --png gives', async () => {
    for (const pass of picturePasses) {
      const { page, errors } = await open(`${site}?frames=${pass}`);
      await ended(page);
      assert.deepEqual(await state(page),
                       { passes: pass, videoMode: 19, exitCode: null, ended: 'frames', error: null });
      assertSamePicture(await canvasPicture(page), expectedPictures.get(pass), `pass ${pass}`);
      assert.deepEqual(errors, []);
      await page.close();
    }
  });

  test('keys end the intro as a PC keyboard ends it, live', async () => {
    const cases = [
      { press: 'a', exitCode: 0, videoMode: 3, teletype: '' },
      { press: 'ArrowUp', exitCode: 0, videoMode: 3, teletype: '' },
      { press: 'Control+c', exitCode: 0, videoMode: 3, teletype: '' },
      { press: 'Control+Pause', exitCode: 255, videoMode: 19, teletype: '^C' },
      { press: 'Control+ScrollLock', exitCode: 255, videoMode: 19, teletype: '^C' },
    ];
    for (const c of cases) {
      const { page, errors } = await open(site);
      await passesReach(page, 3);
      // No click first: the page has the keyboard from the start.
      await page.keyboard.press(c.press);
      await ended(page);
      const outcome = await state(page);
      assert.equal(outcome.exitCode, c.exitCode, c.press);
      assert.equal(outcome.videoMode, c.videoMode, c.press);
      assert.equal(outcome.ended, c.exitCode === 255 ? 'break' : 'key', c.press);
      // The end screen speaks to a visitor, naming the board (the page's title).
      const board = await page.title();
      assert.equal(await page.locator('#outcome').innerText(),
                   c.exitCode === 255 ? `Ctrl-Break stopped the ad of ${board}.`
                                      : `That was the ad of ${board}. Thanks for watching!`,
                   c.press);
      assert.equal(await teletype(page), c.teletype && `${c.teletype}\r\n`, c.press);
      assert.ok(await page.getByRole('button', { name: 'Watch it again' }).isVisible(), c.press);
      // The end shows the screen as the program left it: 80 x 25 text, or mode 13h.
      assert.equal(await page.evaluate(() => document.getElementById('screen').width),
                   c.videoMode === 3 ? 640 : 320, c.press);
      assert.deepEqual(errors, [], c.press);
      await page.close();
    }
  });

  // The page shows every frame the VGA scans, whatever the program does: this one waits on
  // the retrace for a second, brightening the screen each frame, and never polls the keyboard.
  // The page itself notes the colour of each picture it puts on the canvas, so that the count
  // does not hang on how often the test gets to look.
  test('a program that never polls the keyboard shows its frames', async () => {
    const { server: waiterServer, url } = await startStaticServer(WEB_RETRACE_WAITER_DIR);
    try {
      const { page, errors } = await open(url, (page) => page.addInitScript(() => {
        window.coloursShown = new Set();
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
          put.apply(this, args);
          window.coloursShown.add([...this.getImageData(160, 100, 1, 1).data].join());
        };
      }));
      await ended(page);
      const colours = await page.evaluate(() => window.coloursShown.size);
      assert.ok(colours >= 10, `${colours} pictures shown in a second`);
      const outcome = await state(page);
      assert.deepEqual([outcome.exitCode, outcome.ended, outcome.videoMode], [0, 'exit', 19]);
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      waiterServer.close();
    }
  });

  test('after the end the intro runs again without reloading', async () => {
    const { page, errors } = await open(site);
    await passesReach(page, 2);
    await page.keyboard.press('Enter');
    await ended(page);
    await page.getByRole('button', { name: 'Watch it again' }).click();
    await passesReach(page, 3);
    const running = await state(page);
    assert.deepEqual([running.exitCode, running.ended, running.videoMode], [null, null, 19]);
    await page.keyboard.press('Escape');
    await ended(page);
    assert.equal((await state(page)).exitCode, 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('scripted keys and breaks give what intro-run gives', async () => {
    const scripts = ['key=0:a', 'key=5:Up', 'key=4:Ctrl-C&key=4:b', 'break=7', 'frames=3&break=3',
                     'frames=9&key=9:Esc'];
    for (const script of scripts) {
      const args = [...new URLSearchParams(script)].flatMap(([name, value]) => [`--${name}`, value]);
      const expected = JSON.parse(execFileSync(INTRO_RUN, args, { encoding: 'utf8' }));
      const { page, errors } = await open(`${site}?${script}`);
      await ended(page);
      const outcome = await state(page);
      assert.deepEqual(
        { passes: outcome.passes, videoMode: outcome.videoMode, exitCode: outcome.exitCode,
          ended: outcome.ended },
        { passes: expected.passes, videoMode: expected.video_mode, exitCode: expected.exit_code,
          ended: expected.ended }, script);
      if (expected.exit_code !== null) assert.equal(await teletype(page), expected.teletype, script);
      assert.deepEqual(errors, [], script);
      await page.close();
    }
  });

  // However long the script, the page runs it an animation frame at a time and takes its
  // events in between: each key and click is handled within 100 ms of being made.
  test('a long scripted run keeps the page answering keys and clicks', async () => {
    const { page, errors } = await open(`${site}?frames=100000`, (page) => page.addInitScript(() => {
      window.delays = [];
      for (const type of ['keydown', 'mousedown'])
        addEventListener(type, (event) => window.delays.push(performance.now() - event.timeStamp));
    }));
    await passesReach(page, 300);
    for (let i = 0; i < 5; i++) {
      await page.keyboard.press('a');
      await page.mouse.click(20, 20);
      await page.waitForTimeout(50);
    }
    const delays = await page.evaluate(() => window.delays);
    assert.equal(delays.length, 10);
    assert.ok(Math.max(...delays) < 100, `delays ${delays.map((delay) => delay.toFixed(0))} ms`);
    // Still running, as scripted: the keys were no keys of the script.
    const running = await state(page);
    assert.deepEqual([running.exitCode, running.ended], [null, null]);
    assert.ok(running.passes > 300);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a double-click and Alt+Enter switch full screen, and Alt+Enter is no key', async () => {
    const { page } = await open(site);
    await passesReach(page, 2);
    const fullScreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    await page.locator('#screen').dblclick();
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await fullScreen(), 'stage');
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal((await state(page)).exitCode, null);
    await page.close();
  });

  // Title, description and their Open Graph forms, for the preview a link to the page gets.
  test('both pages name the board in their head, for link previews', async () => {
    const heads = [['index.html', readFileSync(join(WEB_SITE_DIR, 'index.html'), 'utf8')],
                   ['intro.html', readFileSync(WEB_INTRO_HTML, 'utf8')]];
    for (const [name, html] of heads) {
      const { page } = await open('about:blank');
      await page.setContent(html.replace(/<script[^]*?<\/script>/g, ''));
      const meta = (selector) => page.locator(`meta[${selector}]`).getAttribute('content');
      const board = await page.title();
      assert.ok(board.length > 0, name);
      assert.equal(await meta('property="og:title"'), board, name);
      for (const description of ['name="description"', 'property="og:description"'])
        assert.match(await meta(description), new RegExp(`^${board} \u2014 the board's ad as a DOS intro`),
                     `${name}: ${description}`);
      await page.close();
    }
  });

  test('the self-contained intro.html runs from a file with nothing beside it', async () => {
    const alone = mkdtempSync(join(tmpdir(), 'intro-html-'));
    try {
      copyFileSync(WEB_INTRO_HTML, join(alone, 'intro.html'));
      const { page, errors } = await open(`${pathToFileURL(join(alone, 'intro.html'))}?frames=200`);
      const loaded = [];
      page.on('request', (request) => loaded.push(request.url()));
      await ended(page);
      assertSamePicture(await canvasPicture(page), expectedPictures.get(200), 'intro.html, pass 200');
      assert.deepEqual(loaded.filter((url) => !url.startsWith('data:')), []);
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      rmSync(alone, { recursive: true, force: true });
    }
  });

  // A page comes in parts, and the browser runs the scripts of the first before the next has
  // come: here the self-contained page stops for a second just before page.js, long enough
  // for its intro.js to be unpacked.
  test('the self-contained intro.html runs however its parts arrive', async () => {
    const html = readFileSync(WEB_INTRO_HTML, 'utf8');
    const pageScript = html.indexOf('<script>\n// The page around the intro');
    assert.ok(pageScript > 0, 'intro.html holds page.js');
    const slowServer = createServer((request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.write(html.slice(0, pageScript));
      setTimeout(() => response.end(html.slice(pageScript)), 1000);
    });
    await new Promise((resolve) => slowServer.listen(0, '127.0.0.1', resolve));
    try {
      const { page, errors } =
        await open(`http://127.0.0.1:${slowServer.address().port}/intro.html?frames=200`);
      await ended(page);
      assert.equal((await state(page)).ended, 'frames');
      assertSamePicture(await canvasPicture(page), expectedPictures.get(200), 'pass 200');
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      slowServer.close();
    }
  });

  test('a web space that does not call intro.wasm application/wasm still runs it', async () => {
    const { page, errors } = await open(`${site}?frames=200`, (page) =>
      page.route('**/intro.wasm', async (route) => {
        const response = await route.fetch();
        await route.fulfill({
          response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' },
        });
      }));
    await ended(page);
    assertSamePicture(await canvasPicture(page), expectedPictures.get(200), 'pass 200');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a missing intro.wasm gets one clear message', async () => {
    const { page } = await open(site, (page) =>
      page.route('**/intro.wasm', (route) => route.fulfill({ status: 404, body: 'not found' })));
    await ended(page);
    assert.match((await state(page)).error, /cannot run the intro: .*intro\.wasm: 404/);
    assert.match(await endText(page), /intro\.wasm: 404/);
    await page.close();
  });

  // The page's message comes from the page alone (its intro-message element): a link cannot
  // make a board's page scroll a text of its own, nor make it blame itself.
  test('the address gives the options of a run and nothing else', async () => {
    const pages = { 'the static page': site, 'intro.html': pathToFileURL(WEB_INTRO_HTML).href };
    const ignored = ['--message=VISIT%20EVIL%20BBS', '--message=', 'message=EVIL',
                     '--frames=9', 'png=1:x.png', 'utm_source=board'];
    for (const [name, url] of Object.entries(pages)) {
      for (const query of ignored) {
        const what = `${name}?${query}`;
        const { page, errors } = await open(`${url}?${query}&frames=200`);
        await ended(page);
        assert.deepEqual(await state(page),
                         { passes: 200, videoMode: 19, exitCode: null, ended: 'frames', error: null },
                         what);
        assertSamePicture(await canvasPicture(page), expectedPictures.get(200), what);
        assert.deepEqual(errors, [], what);
        await page.close();
      }
    }
  });

  // A page whose message was edited by hand into something that is no text: one message, and
  // neither a blank page nor the intro's own text in its place.
  test('a message element that holds no text in JSON gets one clear message and no run', async () => {
    const html = readFileSync(WEB_INTRO_HTML, 'utf8');
    const element = /(<script id="intro-message" type="application\/json">)[^<]*(<\/script>)/;
    assert.match(html, element);
    const cases = [
      ['"HELLO', /is no JSON: /],
      ['{"text": "HELLO"}', /is an object, not a text in quotes\.$/],
      ['42', /is a number, not a text in quotes\.$/],
      ['["HELLO"]', /is an array, not a text in quotes\.$/],
      ['true', /is a boolean, not a text in quotes\.$/],
    ];
    for (const [content, message] of cases) {
      const file = join(scratch, 'edited.html');
      writeFileSync(file, html.replace(element, (_, open, close) => open + content + close));
      const { page, errors } = await open(pathToFileURL(file).href);
      await ended(page);
      const { error, passes } = await state(page);
      assert.match(error, /^This page cannot run its ad: its message \(the intro-message element\) /,
                   content);
      assert.match(error, message, content);
      assert.ok((await endText(page)).includes(error), content);
      assert.equal(await page.getByRole('button', { name: 'Watch it again' }).isVisible(), false,
                   content);
      await page.waitForTimeout(300);
      assert.equal((await state(page)).passes, 0, `${content}: the intro does not run`);
      assert.equal(passes, 0, content);
      assert.deepEqual(errors, [], content);
      await page.close();
    }
  });

  test('an address the page cannot follow gets one clear message, naming the whole value', async () => {
    // The value as the message quotes it, characters that would not show written as \uXXXX.
    const cases = [
      ['frames=abc', '--frames: "abc"'],
      ['frames=5%00abc', '--frames: "5\\u0000abc"'],
      ['frames=5%0A', '--frames: "5\\u000a"'],
      ['frames=%00', '--frames: "\\u0000"'],
      ['break=7%00', '--break: "7\\u0000"'],
      ['key=3:a%00', '--key: unknown key "a\\u0000"'],
      ['key=3%00:a', '--key: "3\\u0000"'],
      // Characters that would turn the message around or hide in it, escaped too.
      ['frames=%E2%80%AE12345abc', '--frames: "\\u202e12345abc"'],
      ['break=%E2%80%8B7', '--break: "\\u200b7"'],
      ['key=3:a%E2%80%A8', '--key: unknown key "a\\u2028"'],
    ];
    for (const [query, quoted] of cases) {
      const { page } = await open(`${site}?${query}`);
      await ended(page);
      const { error, passes } = await state(page);
      assert.ok(error?.includes(quoted), `${query}: ${error}`);
      assert.equal(passes, 0, query);
      assert.ok((await endText(page)).includes(quoted), query);
      assert.equal(await page.getByRole('button', { name: 'Watch it again' }).isVisible(), false,
                   query);
      await page.close();
    }
  });
});
