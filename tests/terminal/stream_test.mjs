// intro-run --terminal's stream rendered by a terminal emulator (@xterm/headless): after pass
// N each bar cell shows the colours of the rows it stands for in intro-run --png N, the scroll
// band shows the band's pixels and reads back, with the ROM's font, as the message at that
// place; the closing puts the palette, the attributes, the screen, wrapping and the cursor
// back; no byte 0xFF. In every tier, each charset, with and without REP.
//
// Takes INTRO_RUN and FONT_TEXT (pc/font/font8x8.txt) from the environment; CTest sets them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { PNG } from 'pngjs';

import { TerminalScreen } from './terminal_screen.mjs';

const { INTRO_RUN, FONT_TEXT } = process.env;
if (!INTRO_RUN || !FONT_TEXT) throw new Error('set INTRO_RUN and FONT_TEXT (CTest does)');

const kMessage = 'Call THE VAULT at 555-0199 - 0123456789 !?';
const kClosing = '\x1b]104\x1b\\\x1b[0m\x1b[2J\x1b[H\x1b[?7h\x1b[?25h';
const kBarRows = 18;
const kBandRow = 20;

// The 16 colours of the PC's text mode in SGR's order, and the 240 fixed ones of the 256.
const kTextColors = [0x000000, 0xaa0000, 0x00aa00, 0xaa5500, 0x0000aa, 0xaa00aa, 0x00aaaa, 0xaaaaaa,
  0x555555, 0xff5555, 0x55ff55, 0xffff55, 0x5555ff, 0xff55ff, 0x55ffff, 0xffffff];
function colorOf(index) {
  if (index < 16) return kTextColors[index];
  if (index < 232) {
    const level = (i) => (i === 0 ? 0 : 55 + 40 * i);
    const cube = index - 16;
    return (level(Math.floor(cube / 36)) << 16) | (level(Math.floor(cube / 6) % 6) << 8) | level(cube % 6);
  }
  const grey = 8 + 10 * (index - 232);
  return (grey << 16) | (grey << 8) | grey;
}
function nearest(rgb, first, end) {
  let best = first, bestDistance = Infinity;
  for (let i = first; i < end; i++) {
    const c = colorOf(i);
    const d = [16, 8, 0].reduce((sum, s) => sum + (((rgb >> s) & 255) - ((c >> s) & 255)) ** 2, 0);
    if (d < bestDistance) [best, bestDistance] = [i, d];
  }
  return best;
}
// A cell's halves in `colors` colours: with 16, a background is one of the first 8, so two
// bright halves that differ show the lower one in its dark form.
function quantised(top, bottom, colors) {
  const [first, end] = colors === 16 ? [0, 16] : [16, 256];
  const t = nearest(top, first, end);
  let b = nearest(bottom, first, end);
  if (colors === 16 && t !== b && t >= 8 && b >= 8) b -= 8;
  return { top: t, bottom: b };
}

function pixel(png, x, y) {
  const i = 4 * (y * png.width + x);
  return (png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2];
}
// Half-row h of the bars: the mean of rows 5h..5h+4, component by component, rounded.
function halfRowColor(png, h) {
  let color = 0;
  for (const shift of [16, 8, 0]) {
    let sum = 0;
    for (let y = 5 * h; y < 5 * h + 5; y++)
      for (let x = 0; x < png.width; x++) sum += (pixel(png, x, y) >> shift) & 255;
    color |= Math.round(sum / (5 * png.width) + 1e-9) << shift;
  }
  return color;
}

// The ROM font's glyphs: code -> eight rows of '#' and '.'.
function readFont() {
  const glyphs = new Map();
  const lines = readFileSync(FONT_TEXT, 'utf8').split('\n');
  for (let i = 0; i < lines.length; i++) {
    const match = /^code (\d+)/.exec(lines[i]);
    if (match) glyphs.set(lines.slice(i + 1, i + 9).join('\n'), Number(match[1]));
  }
  return glyphs;
}

let scratch;
before(() => { scratch = mkdtempSync(join(tmpdir(), 'intro-terminal-test-')); });
after(() => rmSync(scratch, { recursive: true, force: true }));

// The stream and the picture of a run that ends after `pass`.
function run(pass, flags) {
  const stream = join(scratch, 'stream'), png = join(scratch, 'pass.png');
  execFileSync(INTRO_RUN, ['--message', kMessage, '--frames', String(pass), '--png', `${pass}:${png}`,
    '--terminal', stream, ...flags]);
  return { bytes: readFileSync(stream), png: PNG.sync.read(readFileSync(png)) };
}

const cases = [
  { tier: 'palette', colors: 16, flags: [], pass: 2 },
  { tier: 'palette', colors: 16, flags: ['--terminal-utf8', '--terminal-repeat'], pass: 300 },
  { tier: '16', colors: 16, flags: ['--terminal-colors', '16'], pass: 1000 },
  { tier: '16', colors: 16, flags: ['--terminal-colors', '16', '--terminal-repeat', '--terminal-utf8'], pass: 336 },
  { tier: '256', colors: 256, flags: ['--terminal-colors', '256', '--terminal-repeat'], pass: 8 * kMessage.length },
  { tier: '256', colors: 256, flags: ['--terminal-colors', '256', '--terminal-utf8'], pass: 500 },
];

for (const { tier, colors, flags, pass } of cases) {
  test(`${tier} ${flags.join(' ')}: the screen after pass ${pass}, then the closing`, async () => {
    const { bytes, png } = run(pass, flags);
    assert.equal(bytes.indexOf(0xff), -1, 'no byte 0xFF');
    const closing = Buffer.from(kClosing, 'latin1');
    assert.ok(bytes.subarray(bytes.length - closing.length).equals(closing), 'ends with the closing');
    const screen = new TerminalScreen();
    const utf8 = flags.includes('--terminal-utf8');
    await screen.write(bytes.subarray(0, bytes.length - closing.length), utf8);
    assert.equal(screen.term.modes.wraparoundMode, false, 'no wrapping while it runs');
    assert.equal(screen.term._core.coreService.isCursorHidden, true, 'no cursor while it runs');

    for (let row = 0; row < kBarRows; row++) {
      const top = halfRowColor(png, 2 * row), bottom = halfRowColor(png, 2 * row + 1);
      for (let column = 0; column < 80; column++) {
        const halves = screen.halves(row, column);
        if (tier === 'palette') {
          assert.deepEqual(halves, { top: 16 + 2 * row, bottom: 17 + 2 * row }, `cell ${row},${column}`);
          assert.deepEqual([screen.palette.get(16 + 2 * row), screen.palette.get(17 + 2 * row)], [top, bottom],
            `the entries of row ${row}`);
        } else {
          assert.deepEqual(halves, quantised(top, bottom, colors), `cell ${row},${column}`);
        }
      }
    }
    // The band below the bars: its pixels, one a half-cell, the newest 80 columns; the rows
    // around it black.
    const bandColors = tier === 'palette' ? 16 : colors;
    const lit = [];
    for (let row = 0; row < 4; row++)
      for (let column = 0; column < 80; column++) {
        const top = pixel(png, 240 + column, 185 + 2 * row), bottom = pixel(png, 240 + column, 186 + 2 * row);
        assert.deepEqual(screen.halves(kBandRow + row, column), quantised(top, bottom, bandColors),
          `band cell ${row},${column}`);
        lit[2 * row] = (lit[2 * row] ?? '') + (top ? '#' : '.');
        lit[2 * row + 1] = (lit[2 * row + 1] ?? '') + (bottom ? '#' : '.');
      }
    for (const row of [18, 19, 24])
      for (let column = 0; column < 80; column++)
        assert.deepEqual(screen.halves(row, column), quantised(0, 0, bandColors), `cell ${row},${column}`);

    // Column 80 of the band is message column `pass` (one a pass, from 1), so the character
    // whose last column stands at 80 - k ... read back the whole ones in view.
    const font = readFont();
    const lastWhole = 80 - (pass % 8);  // columns after it hold a character not yet whole
    const read = [];
    for (let end = lastWhole; end - 8 >= 0; end -= 8) {
      const glyph = lit.map((line) => line.slice(end - 8, end)).join('\n');
      assert.ok(font.has(glyph), `a glyph of the font at columns ${end - 7}..${end}:\n${glyph}`);
      read.unshift(String.fromCharCode(font.get(glyph)));
    }
    const lastCharacter = Math.floor(pass / 8);  // characters 1..lastCharacter are whole
    const expected = [];
    for (let c = lastCharacter; c > 0 && expected.length < read.length; c--)
      expected.unshift(kMessage[(c - 1) % kMessage.length]);
    while (expected.length < read.length) expected.unshift(' ');  // before the text came in
    assert.equal(read.join(''), expected.join(''));

    await screen.write(closing, utf8);
    assert.equal(screen.paletteResets, 1, 'the palette reset');
    assert.equal(screen.term.modes.wraparoundMode, true, 'wrapping back');
    assert.equal(screen.term._core.coreService.isCursorHidden, false, 'the cursor back');
    assert.deepEqual([screen.term.buffer.active.cursorX, screen.term.buffer.active.cursorY], [0, 0]);
    for (let row = 0; row < 25; row++)
      for (let column = 0; column < 80; column++) {
        const cell = screen.cell(row, column);
        assert.ok(cell.getChars() === '' && cell.isFgDefault() && cell.isBgDefault() && cell.isAttributeDefault(),
          `cell ${row},${column} cleared to the default attributes`);
      }
  });
}

test('the palette tier paints the bars once and then changes palette entries alone', () => {
  const { bytes } = run(200, []);
  const text = bytes.toString('latin1');
  assert.equal(text.split('\x1b[38;5;16;48;5;17m').length - 1, 1);
  const afterFirst = text.indexOf('\x1b[21H', text.indexOf('\x1b[18H'));
  assert.equal(/\x1b\[(1[0-8]|[1-9])(;\d+)?H/.test(text.slice(afterFirst)), false, 'no bar row written again');
});
