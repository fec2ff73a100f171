// The pages on a phone, in Chromium's touch emulation: a tap on the picture ends the intro as
// Space does, the hint says so, full screen turns the phone to landscape where the browser
// lets it, and the picture fits the width of a phone held upright. On a desktop nothing of
// this shows.
//
// Takes WEB_SITE_DIR (the static folder) from the environment; CTest sets it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { startStaticServer } from '../../scripts/static_server.mjs';
import { launchBrowser } from './browser.mjs';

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
