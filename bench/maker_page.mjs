// The maker's page in headless Chromium (no GPU): how soon a keystroke in the text field shows
// the intro started again with the new text, beside the page's own first frame.
//   - keystroke to new preview: from the keydown of one character typed at the end of the text
//     to the first picture of the run it starts on the canvas; 20 keystrokes, each after the
//     run before has shown its first picture; the median and the range;
//   - first frame: from navigation to the first picture on the canvas (intro.firstFrameAt),
//     in a fresh browser for each of 9 loads; the median and the range;
//   - the size of maker.html.
//
//   node bench/maker_page.mjs [BUILD_DIR]      (default: build)
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';

import { startStaticServer } from '../scripts/static_server.mjs';
import { buildFolderArgument } from '../scripts/tool_answers.mjs';
import { launchBrowser } from '../scripts/browser.mjs';

const keystrokes = 20;
const loads = 9;

const buildDir = buildFolderArgument('node bench/maker_page.mjs',
  `The maker's page in headless Chromium: keystroke to new preview, the first frame, and the
size of maker.html.`);
const cache = readFileSync(join(buildDir, 'CMakeCache.txt'), 'utf8');
const siteDir = cache.match(/^WEB_SITE_DIR:[A-Z]+=(.*)$/m)?.[1];
if (!siteDir || !existsSync(join(siteDir, 'maker.html')))
  throw new Error(`${buildDir} has no maker page: build it first (./test or cmake --build)`);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const summary = (values) =>
  `median ${median(values).toFixed(1)} ms (${Math.min(...values).toFixed(1)}..` +
  `${Math.max(...values).toFixed(1)} ms, ${values.length} samples)`;

const { server, url } = await startStaticServer(siteDir);
try {
  const viewport = { width: 800, height: 900 };
  const firstFrames = [];
  for (let load = 0; load < loads; load++) {
    const browser = await launchBrowser({ viewport });
    try {
      const page = await browser.context.newPage();
      await page.goto(`${url}maker.html`);
      await page.waitForFunction(() => window.intro.firstFrameAt !== null);
      firstFrames.push(await page.evaluate(() => window.intro.firstFrameAt));
    } finally {
      await browser.close();
    }
  }

  const previews = [];
  const browser = await launchBrowser({ viewport });
  try {
    const page = await browser.context.newPage();
    await page.goto(`${url}maker.html`);
    await page.waitForFunction(() => window.intro.passes >= 70 &&
                                     document.getElementById('compose')?.disabled === false);
    await page.evaluate(() => {
      window.keyDownAt = null;
      document.getElementById('message').addEventListener('keydown', () => {
        window.keyDownAt = performance.now();
      }, { capture: true });
    });
    await page.fill('#message', 'NEW TEXT ');
    await page.focus('#message');
    for (let stroke = 0; stroke < keystrokes; stroke++) {
      const runs = await page.evaluate(() => window.intro.runs);
      await page.keyboard.press(String.fromCharCode(65 + stroke));
      await page.waitForFunction((n) => window.intro.runs > n &&
                                        window.intro.runFirstFrameAt !== null, runs);
      previews.push(await page.evaluate(() => window.intro.runFirstFrameAt - window.keyDownAt));
      await page.waitForTimeout(100);  // the new run going, as when one types
    }
  } finally {
    await browser.close();
  }

  console.log(`maker.html: ${statSync(join(siteDir, 'maker.html')).size} bytes`);
  console.log(`keystroke to new preview: ${summary(previews)}`);
  console.log(`first frame after navigation: ${summary(firstFrames)}`);
} finally {
  server.close();
}
