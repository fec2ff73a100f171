// Pictures of the maker page with a board's details filled in, at a desktop's 1366 x 768 and
// a phone's 390 x 844, for the README (docs/maker.png is the desktop's):
//   node scripts/maker_screenshots.mjs SITE_DIR OUTPUT_DIR
// SITE_DIR is the web build's static folder (build/web/apps/web/site).
import { join } from 'node:path';

import { launchBrowser } from './browser.mjs';
import { startStaticServer } from './static_server.mjs';

const [siteDir, outputDir] = process.argv.slice(2);
if (!outputDir) {
  console.error('usage: node scripts/maker_screenshots.mjs SITE_DIR OUTPUT_DIR');
  process.exit(2);
}
const board = {
  board: 'The Rusty Modem', telnet: 'bbs.rustymodem.net:2323', web: 'rustymodem.net',
  sysop: 'Rusty Nail', software: 'Mystic BBS', nodes: '2', since: '1994', hours: '24/7',
  networks: 'FidoNet, fsxNet', 'bar-color': 'red', 'text-color': 'cyan',
};
const sizes = [['maker-1366x768.png', { width: 1366, height: 768 }, {}],
               ['maker-390x844.png', { width: 390, height: 844 },
                { hasTouch: true, isMobile: true, deviceScaleFactor: 1 }]];
const { server, url } = await startStaticServer(siteDir);
try {
  for (const [name, viewport, device] of sizes) {
    const browser = await launchBrowser({ viewport, ...device });
    const page = await browser.context.newPage();
    await page.goto(`${url}maker.html`);
    await page.waitForFunction(() => document.getElementById('compose')?.disabled === false);
    for (const [id, value] of Object.entries(board)) {
      if (id.endsWith('-color')) await page.selectOption(`#${id}`, value);
      else await page.fill(`#${id}`, value);
    }
    await page.click('#compose');
    await page.evaluate(() => {
      document.activeElement.blur();
      scrollTo(0, 0);
    });
    // The text has run in from the right by now.
    await page.waitForFunction(() => window.intro.passes >= 500);
    await page.screenshot({ path: join(outputDir, name), fullPage: false });
    await browser.close();
  }
} finally {
  server.close();
}
