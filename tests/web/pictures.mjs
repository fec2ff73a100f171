// The canvas's picture against intro-run's, pixel for pixel, for the browser tests.
import assert from 'node:assert/strict';

import { PNG } from 'pngjs';

// The canvas's own pixels, as the browser encodes them losslessly.
export async function canvasPicture(page) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  return PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

export function assertSamePicture(actual, expected, what) {
  assert.deepEqual([actual.width, actual.height], [expected.width, expected.height], what);
  for (let i = 0; i < expected.data.length; i += 4) {
    if (actual.data.readUInt32BE(i) === expected.data.readUInt32BE(i)) continue;
    const pixel = i / 4;
    const rgb = (data) => [...data.subarray(i, i + 3)].join(', ');
    assert.fail(`${what}: pixel (${pixel % expected.width}, ${Math.floor(pixel / expected.width)}) ` +
                `is rgb(${rgb(actual.data)}), intro-run gives rgb(${rgb(expected.data)})`);
  }
}
