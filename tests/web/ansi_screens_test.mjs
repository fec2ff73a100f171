// The board's logon screen and ANSImation as another terminal plays them: @xterm/headless
// reads each file intro-maker writes, and every cell it shows (character, foreground,
// background) is the cell the project's own terminal (ansi_cells) shows, and as the layout
// places it, for a long name and a short one; the ANSImation ends on the logon screen.
// Takes INTRO_MAKER and ANSI_CELLS from the environment (CTest sets them).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test, after } from 'node:test';
import xterm from '@xterm/headless';

const { INTRO_MAKER, ANSI_CELLS } = process.env;
if (!INTRO_MAKER || !ANSI_CELLS) throw new Error('set INTRO_MAKER and ANSI_CELLS (CTest does)');
const scratch = mkdtempSync(join(tmpdir(), 'ansi-screens-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// The CP437 characters the screens draw with besides ASCII, as the terminal takes them.
const cp437 = new Map([[179, '│'], [191, '┐'], [192, '└'], [196, '─'], [217, '┘'], [218, '┌'],
                       [219, '█'], [220, '▄'], [223, '▀'], [250, '·']]);
const codeOf = new Map([...cp437].map(([code, text]) => [text, code]));
// ANSI's colour numbers as VGA's.
const vgaOfAnsi = [0, 4, 2, 6, 1, 5, 3, 7];

// The file's bytes up to its SAUCE record, as a board sends them.
function shownBytes(bytes) {
  const end = bytes.indexOf(0x1a);
  return end < 0 ? bytes : bytes.subarray(0, end);
}

// The screens @xterm/headless shows as it plays `bytes`, after each of the offsets `ends` (in
// order): rows of [code, foreground, background]. Bold shows 30..37 bright, as xterm.js draws
// them while drawBoldTextInBrightColors is on, as it is unless turned off.
async function xtermScreens(bytes, ends) {
  const terminal = new xterm.Terminal({ cols: 80, rows: 25, allowProposedApi: true });
  assert.equal(terminal.options.drawBoldTextInBrightColors, true);
  const text = (from, to) => [...bytes.subarray(from, to)].map((byte) => {
    if (byte < 0x80) return String.fromCharCode(byte);
    assert.ok(cp437.has(byte), `byte ${byte} is a character of the screens`);
    return cp437.get(byte);
  }).join('');
  const screens = [];
  let played = 0;
  for (const end of ends) {
    await new Promise((done) => terminal.write(text(played, end), done));
    played = end;
    screens.push(screenOf(terminal.buffer.active));
  }
  terminal.dispose();
  return screens;
}

function screenOf(buffer) {
  const rows = [];
  for (let y = 0; y < 25; ++y) {
    const line = buffer.getLine(buffer.viewportY + y);
    const row = [];
    for (let x = 0; x < 80; ++x) {
      const cell = line.getCell(x);
      const chars = cell.getChars() || ' ';
      const code = chars.length === 1 && chars < '\x80' ? chars.charCodeAt(0) : codeOf.get(chars);
      const palette = (value, isDefault, otherwise) => {
        if (isDefault) return otherwise;
        return value < 8 ? vgaOfAnsi[value] : vgaOfAnsi[value - 8] + 8;
      };
      let foreground = palette(cell.getFgColor(), cell.isFgDefault(), 7);
      if (cell.isBold() && foreground < 8) foreground += 8;
      const background = palette(cell.getBgColor(), cell.isBgDefault(), 0);
      // A space shows no foreground.
      row.push(code === 32 ? [32, 0, background] : [code, foreground, background]);
    }
    rows.push(row);
  }
  return rows;
}

// The screen @xterm/headless shows after the file `bytes`.
async function xtermCells(bytes) {
  const shown = shownBytes(bytes);
  return (await xtermScreens(shown, [shown.length]))[0];
}

function ownCells(path) {
  const run = spawnSync(ANSI_CELLS, [path], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const played = JSON.parse(run.stdout);
  assert.deepEqual(played.warnings, []);
  return played.rows.map((row) => row.map(([code, fg, bg]) => code === 32 ? [32, 0, bg] : [code, fg, bg]));
}

const rowText = (rows, y) => rows[y].map(([code]) => code < 0x80 ? String.fromCharCode(code) : '#').join('');

function make(board, zip) {
  const output = join(scratch, zip);
  const run = spawnSync(INTRO_MAKER, [
    '--message', 'Files, doors and echomail since the days of 2400 baud. Call tonight!',
    '--board', board, '--about', 'telnet rusty.example.net', '--about', 'Sysop Night Owl',
    '--zip', zip, '--no-media', '--output', output], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stdout + run.stderr);
  return (name) => join(output, name);
}

for (const [board, zip, stem, big] of [
  ['Rusty', 'RUSTY.ZIP', 'RUSTY', true],
  ['Stonegate Underground Archives', 'STONEGAT.ZIP', 'STONEGAT', false],
]) {
  test(`the logon screen of ${board} shows every cell as laid out`, async () => {
    const file = make(board, zip);
    const shown = await xtermCells(readFileSync(file(`${stem}.ANS`)));
    assert.deepEqual(shown, ownCells(file(`${stem}.ANS`)));
    const rows = shown.map((_, y) => rowText(shown, y));
    // The bars across the top rows, in blocks; the name large, or plainly where it does not fit.
    for (let y = 0; y < 4; ++y) assert.match(rows[y], /^[# ]{80}$/);
    const nameRow = rows.findIndex((row) => row.includes(board));
    if (big) {
      assert.equal(nameRow, -1);
      for (let y = 5; y < 9; ++y) assert.match(rows[y], /#/);
    } else {
      assert.equal(nameRow, 5);
      assert.equal(rows[5].indexOf(board), (80 - board.length) >> 1);
      assert.equal(shown[5][rows[5].indexOf(board)][1], 15, 'the name in white');
    }
    // The lines about the board under the name, the text in its box on the right.
    const first = rows.findIndex((row) => row.includes('telnet rusty.example.net'));
    assert.ok(first > (big ? 9 : 6));
    assert.equal(rows[first].indexOf('telnet'), 12);
    assert.equal(rows[first + 1].indexOf('Sysop Night Owl'), 12);
    assert.equal(rows[first + 1].indexOf('Files, doors and echomail'), 43);
    assert.equal(shown[first + 1][43][1], 14, 'the text in the intro\'s yellow');
    assert.equal(shown[first][41][0], 218, 'the box\'s corner');
    // The bars' rule at the foot, and the bottom row left to the board's prompt.
    assert.match(rows[23], /^#{80}$/);
    assert.equal(rows[24], ' '.repeat(80));
  });
}

test('the ANSImation ends on the logon screen, within its 64 KB', async () => {
  const file = make('The Rusty Modem', 'RUSTYMOD.ZIP');
  const bytes = readFileSync(file('RUSTYMOA.ANS'));
  assert.ok(bytes.length <= 64 * 1024, `${bytes.length} bytes`);
  assert.ok(bytes.subarray(0, 7).equals(Buffer.from('\x1b[0;8*r')), 'paced at 38,400 bps');
  assert.ok(readFileSync(file('RUSTYMOD.ANS')).length <= 8 * 1024);
  const last = await xtermCells(bytes);
  assert.deepEqual(last, await xtermCells(readFileSync(file('RUSTYMOD.ANS'))));
  assert.deepEqual(last, ownCells(file('RUSTYMOA.ANS')));
});

test('the ANSImation\'s bright colours are bold with 30..37, and show alike all through', async () => {
  const file = make('The Rusty Modem', 'RUSTYMOD.ZIP');
  const shown = shownBytes(readFileSync(file('RUSTYMOA.ANS')));
  const parameters = [...shown.toString('latin1').matchAll(/\x1b\[([0-9;]*)m/g)]
    .flatMap(([, list]) => list.split(';').map(Number));
  assert.deepEqual(parameters.filter((p) => p >= 90), [], 'no SGR 90..97 (nor 100..107)');
  assert.ok(parameters.includes(1), 'bright foregrounds in bold');
  // Cut before an escape, a dozen times on the way: each time both terminals show the same.
  const ends = [];
  for (let k = 1; k <= 12; ++k) ends.push(shown.indexOf(0x1b, Math.floor((k * shown.length) / 13)));
  const screens = await xtermScreens(shown, ends);
  ends.forEach((end, k) => {
    const prefix = join(scratch, 'prefix.ans');
    writeFileSync(prefix, shown.subarray(0, end));
    assert.deepEqual(screens[k], ownCells(prefix), `after byte ${end}`);
  });
});
