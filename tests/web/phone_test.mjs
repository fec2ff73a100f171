// The pages on a phone, in Chromium's touch emulation: a tap on the picture ends the intro as
// Space does, the hint says so, full screen turns the phone to landscape where the browser
// lets it, and the picture fits the width of a phone held upright. On a desktop nothing of
// this shows.
//
// Takes WEB_SITE_DIR (the static folder) from the environment; CTest sets it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { startStaticServer } from '../../scripts/static_server.mjs';
import { launchBrowser } from '../../scripts/browser.mjs';

const { WEB_SITE_DIR } = process.env;
if (!WEB_SITE_DIR) throw new Error('set WEB_SITE_DIR (CTest does)');

const phoneSize = { width: 390, height: 844 };
let phone, desktop, server, site;

before(async () => {
  ({ server, url: site } = await startStaticServer(WEB_SITE_DIR));
  phone = await launchBrowser({ viewport: phoneSize, hasTouch: true, isMobile: true,
                                deviceScaleFactor: 3 });
  desktop = await launchBrowser();
});

after(async () => {
  await phone?.close();
  await desktop?.close();
  server?.close();
});

// Opens `path` of the site in `browser` once the intro runs; `prepare` runs in the page first.
async function openRunning(browser, path, prepare = () => {}) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript(prepare);
  await page.goto(site + path);
  await page.waitForFunction(() => window.intro.passes >= 10);
  return { page, errors };
}

const pages = [["the intro's page", 'index.html'], ["the maker's page", 'maker.html']];

for (const [name, path] of pages) {
  describe(name, () => {
    test('on a phone the hint says to tap, and the picture fits the width upright', async () => {
      const { page, errors } = await openRunning(phone, path);
      assert.equal(await page.locator('#hint').innerText(), 'Tap to end');
      assert.ok(await page.locator('#full-screen').isVisible());
      const box = await page.locator('#screen').boundingBox();
      assert.ok(box.x >= 0 && box.x + box.width <= phoneSize.width, JSON.stringify(box));
      assert.ok(box.width >= 0.95 * phoneSize.width, JSON.stringify(box));
      assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, JSON.stringify(box));
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('a tap on the picture ends the intro as a key does', async () => {
      const { page, errors } = await openRunning(phone, path);
      await page.tap('#screen');
      await page.waitForFunction(() => window.intro.ended !== null);
      const { ended, exitCode, videoMode } = await page.evaluate(() => window.intro);
      assert.deepEqual({ ended, exitCode, videoMode }, { ended: 'key', exitCode: 0, videoMode: 3 });
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('full screen asks the phone for landscape, and goes on where it is refused', async () => {
      // This browser refuses the lock, as one that does not let pages turn the screen does.
      const { page, errors } = await openRunning(phone, path, () => {
        window.orientationLocks = [];
        screen.orientation.lock = (orientation) => {
          window.orientationLocks.push(orientation);
          return Promise.reject(new DOMException('not here', 'NotSupportedError'));
        };
      });
      await page.tap('#full-screen');
      await page.waitForFunction(() => window.orientationLocks.length > 0);
      assert.deepEqual(await page.evaluate(() => window.orientationLocks), ['landscape']);
      assert.equal(await page.evaluate(() => document.fullscreenElement?.id), 'stage');
      assert.equal(await page.evaluate(() => window.intro.ended), null);
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('on a desktop the hint names the keys, and a click does not end the intro', async () => {
      const { page, errors } = await openRunning(desktop, path);
      assert.match(await page.locator('#hint').innerText(), /^Any key ends the intro/);
      assert.equal(await page.locator('#full-screen').isVisible(), false);
      await page.click('#screen');
      const passes = await page.evaluate(() => window.intro.passes);
      await page.waitForFunction((n) => window.intro.passes >= n + 10, passes);
      assert.equal(await page.evaluate(() => window.intro.ended), null);
      assert.deepEqual(errors, []);
      await page.close();
    });
  });
}

// The maker page as a sysop's tool: its preview first, framed at 4:3, above the fields on a
// phone (at 360 px too, with nothing wider than the screen) and beside them on a desktop; the
// fields typed into with the keyboard's events at either size, none of it reaching the intro.
describe("the maker's page", () => {
  const layouts = [['a phone of 360 px', { width: 360, height: 740 }, true],
                   ['a phone of 390 px', phoneSize, true],
                   ['a desktop', { width: 1366, height: 768 }, false]];
  for (const [name, viewport, isPhone] of layouts) {
    test(`on ${name} the preview comes first and nothing is wider than the screen`, async () => {
      const browser = await launchBrowser(isPhone
        ? { viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 } : { viewport });
      try {
        const { page, errors } = await openRunning(browser, 'maker.html');
        await page.waitForFunction(() => document.getElementById('compose')?.disabled === false);
        assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= viewport.width);
        const stage = await page.locator('#stage').boundingBox();
        const form = await page.locator('#maker').boundingBox();
        const screen = await page.locator('#screen').boundingBox();
        assert.ok(Math.abs(screen.width / screen.height - 4 / 3) < 0.01, JSON.stringify(screen));
        if (isPhone) assert.ok(stage.y + stage.height <= form.y, 'above the fields');
        else assert.ok(stage.x + stage.width <= form.x && stage.y < form.y + 40, 'beside them');
        for (const id of ['message', 'board', 'telnet', 'sysop', 'nodes', 'about', 'bar-color-rgb',
                          'zip']) {
          if (id === 'bar-color-rgb') await page.selectOption('#bar-color', 'rgb');
          await page.fill(`#${id}`, '');
          await page.focus(`#${id}`);
          await page.keyboard.type(id === 'nodes' ? '12' : id === 'bar-color-rgb' ? '9,9,9'
            : id === 'zip' ? 'AD.ZIP' : id === 'telnet' ? 'rusty.net:23' : 'Typed Here', { delay: 5 });
        }
        assert.equal(await page.inputValue('#about'), 'Typed Here');
        assert.equal(await page.locator('#error').innerText(), '');
        await page.waitForFunction(() => window.intro.passes >= 5);
        assert.equal(await page.evaluate(() => window.intro.ended), null);
        assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= viewport.width);
        assert.deepEqual(errors, []);
        await page.close();
      } finally {
        await browser.close();
      }
    });
  }
});
