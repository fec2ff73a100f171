// The maker's page shows the board's logon screen as intro-maker's logon.png has it, pixel for
// pixel, and its download is intro-maker's STEM.ANS, byte for byte, for the same fields.
//
// Takes WEB_SITE_DIR (the static folder, with maker.html) and INTRO_MAKER from the environment;
// CTest sets them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { PNG } from 'pngjs';

import { closeSite, openSite } from './site_in_browser.mjs';

const { WEB_SITE_DIR, INTRO_MAKER } = process.env;
if (!WEB_SITE_DIR || !INTRO_MAKER) throw new Error('set WEB_SITE_DIR and INTRO_MAKER (CTest does)');

let browser, server, site, scratch;
before(async () => {
  ({ scratch, server, site, browser } = await openSite(WEB_SITE_DIR, 'maker-logon-'));
});
after(() => closeSite({ scratch, server, browser }));

const fields = {
  message: 'Files, doors and FidoNet echomail since the days of 2400 baud. Call tonight!',
  board: 'The Rusty Modem', telnet: 'rustymodem.example.net:2323', sysop: 'Night Owl',
  nodes: '2', since: '1994',
};

test('the logon screen on the page is intro-maker\'s, and so is its download', async () => {
  execFileSync(INTRO_MAKER, [...Object.entries(fields).flatMap(([name, value]) =>
    [`--${name}`, value]), '--no-media', '--output', scratch]);
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${site}maker.html`);
  await page.waitForFunction(() => !document.getElementById('download-ans').disabled);
  for (const [name, value] of Object.entries(fields)) await page.fill(`#${name}`, value);
  assert.equal(await page.locator('#download-ans').innerText(), 'Download RUSTYMOD.ANS');

  const shown = await page.evaluate(() => {
    const canvas = document.getElementById('logon-screen');
    return [canvas.width, canvas.height,
            [...canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data]];
  });
  const expected = PNG.sync.read(readFileSync(join(scratch, 'logon.png')));
  assert.deepEqual(shown.slice(0, 2), [640, 400]);
  assert.ok(Buffer.from(shown[2]).equals(expected.data), 'the canvas is logon.png');

  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download-ans')]);
  assert.equal(file.suggestedFilename(), 'RUSTYMOD.ANS');
  assert.ok(readFileSync(await file.path()).equals(readFileSync(join(scratch, 'RUSTYMOD.ANS'))),
            'RUSTYMOD.ANS byte for byte');
  assert.deepEqual(errors, []);
  await page.close();
});
