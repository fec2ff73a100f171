// The maker's page in Chromium: the fields start with the intro's own text and name and
// intro-maker's defaults, the intro runs live and starts again when the text changes, a wrong
// field gets intro-maker's own message, and the ZIP and intro.html it makes in the browser hold
// what intro-maker makes for the same fields, byte for byte; the page made shows the text as
// intro-run does.
//
// Takes WEB_SITE_DIR (the static folder, with maker.html), INTRO_MAKER and INTRO_RUN from the
// environment; CTest sets them.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { PNG } from 'pngjs';

import { startStaticServer } from '../../scripts/static_server.mjs';
import { launchBrowser } from './browser.mjs';
import { assertSamePicture, canvasPicture } from './pictures.mjs';

const { WEB_SITE_DIR, INTRO_MAKER, INTRO_RUN } = process.env;
if (!WEB_SITE_DIR || !INTRO_MAKER || !INTRO_RUN)
  throw new Error('set WEB_SITE_DIR, INTRO_MAKER and INTRO_RUN (CTest does)');

let browser, server, site, scratch;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'intro-maker-page-'));
  ({ server, url: site } = await startStaticServer(WEB_SITE_DIR));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// `prepare` sets up the new page before it loads (routes, say).
async function openMaker(prepare = async () => {}) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await prepare(page);
  await page.goto(`${site}maker.html`);
  await page.waitForFunction(() => window.intro.passes >= 5 &&
                                   !document.getElementById('message').disabled);
  return { page, errors };
}

// The first line intro-maker writes for these fields, without its "intro-maker: OPTION: ".
function introMakerSays(fields) {
  const cli = spawnSync(INTRO_MAKER, [...Object.entries(fields).flat(), '--output',
                                      join(scratch, 'never')], { encoding: 'utf8' });
  assert.equal(cli.status, 2);
  return cli.stderr.split('\n')[0].replace(/^intro-maker: --[a-z]+: /, '');
}

// The page's fields, by their ids, as intro-maker's options: the lines about the board are
// --about options, one a line.
const optionOfField = { message: '--message', board: '--board', 'ad-version': '--ad-version',
                        about: '--about', zip: '--zip' };
function optionsOf(fields) {
  return Object.entries(fields).flatMap(([id, value]) => id !== 'about' ? [optionOfField[id], value]
    : value.split('\n').filter((line, i, lines) => i < lines.length - 1 || line !== '')
      .flatMap((line) => ['--about', line]));
}

// Fills the page's fields, those not given with values that the rules take.
async function fill(page, fields) {
  const all = { message: 'fine', board: 'Fine', 'ad-version': '1.0', about: '', zip: 'INTRO.ZIP',
                ...fields };
  for (const [id, value] of Object.entries(all)) await page.fill(`#${id}`, value);
  return all;
}

// What intro-maker writes for the fields, by file name.
function madeByIntroMaker(fields, folder) {
  execFileSync(INTRO_MAKER, [...optionsOf(fields), '--no-media', '--output', folder]);
  return (name) => readFileSync(join(folder, name));
}

// The entries of a ZIP whose entries are stored, by name, read from the local headers.
function storedEntries(zip) {
  const entries = new Map();
  for (let at = 0; zip.readUInt32LE(at) === 0x04034b50;) {
    const method = zip.readUInt16LE(at + 8);
    const size = zip.readUInt32LE(at + 18);
    const nameLength = zip.readUInt16LE(at + 26);
    const extraLength = zip.readUInt16LE(at + 28);
    const name = zip.toString('latin1', at + 30, at + 30 + nameLength);
    const start = at + 30 + nameLength + extraLength;
    assert.equal(method, 0, `${name} is stored`);
    entries.set(name, zip.subarray(start, start + size));
    at = start + size;
  }
  return entries;
}

async function download(page, button) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

test('the fields start with the intro\'s own text and name, and no error', async () => {
  const { page, errors } = await openMaker();
  assert.equal(await page.inputValue('#board'), 'Stonegate ViRK WHQ');
  assert.equal(await page.inputValue('#ad-version'), '1.0');
  assert.equal(await page.inputValue('#about'), '');
  assert.equal(await page.inputValue('#zip'), 'INTRO.ZIP');
  assert.match(await page.inputValue('#message'), /^\.{8} Stonegate ViRK WHQ {2}- /);
  assert.equal((await page.inputValue('#message')).length, 147);
  assert.equal(await page.locator('#error').innerText(), '');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a wrong field gets the message intro-maker gives, and nothing to download', async () => {
  const { page, errors } = await openMaker();
  // Each field the rules refuse, and the start of the sentence intro-maker and the page say.
  const cases = [
    ['message', '', 'the message is empty'],
    ['message', 'caf\u00e9', 'character 4 of the message, "\u00e9" (U+00E9)'],
    ['message', 'x'.repeat(256), 'the message is 256 characters long'],
    ['board', 'B'.repeat(31), 'the board\'s name is 31 characters long'],
    ['board', '', 'the board\'s name is empty'],
    ['board', ' My BBS ', 'the board\'s name begins with a space'],
    ['board', '   ', 'the board\'s name begins with a space'],
    ['board', 'My BBS ', 'the board\'s name ends with a space'],
    ['ad-version', '2', 'the ad\'s version, "2", is not X.Y'],
    ['ad-version', '10.11', 'the ad\'s version, "10.11", is not X.Y'],
    ['ad-version', '', 'the ad\'s version, "", is not X.Y'],
    ['about', 'Sysop: Ann\n\nHours: 24/7', 'line 2 about the board is empty'],
    ['about', 'a'.repeat(46), 'line 1 about the board is 46 characters long'],
    ['about', '  telnet bbs.example.net', 'line 1 about the board begins with a space'],
    ['about', 'ok\nSysop: Ann ', 'line 2 about the board ends with a space'],
    ['about', 'Sysop: Ren\u00e9', 'character 11 of line 1 about the board'],
    ['about', Array.from({ length: 10 }, (_, i) => `line ${i}`).join('\n'),
     'there are 10 lines about the board: FILE_ID.DIZ has room for 9 after its first line'],
    ['zip', 'rusty.zip', 'the archive\'s name, "rusty.zip", is not an upper-case 8.3 DOS name'],
    ['zip', 'RUSTYBBS1.ZIP', 'the archive\'s name, "RUSTYBBS1.ZIP", is not'],
    ['zip', 'CON.ZIP', 'the archive\'s name, "CON.ZIP", is the name of a DOS device'],
  ];
  for (const [field, value, sentence] of cases) {
    const fields = await fill(page, { [field]: value });
    // intro-maker's first line: "intro-maker: --message: " and the rule's sentence.
    const cli = spawnSync(INTRO_MAKER, [...optionsOf(fields), '--output', join(scratch, 'never')],
                          { encoding: 'utf8' });
    assert.equal(cli.status, 2, `${field} = ${value}`);
    const said = cli.stderr.split('\n')[0];
    assert.ok(said.startsWith(`intro-maker: ${optionOfField[field]}: ${sentence}`), said);
    assert.equal(await page.locator('#error').innerText(),
                 said.replace(`intro-maker: ${optionOfField[field]}: `, ''), `${field} = ${value}`);
    assert.ok(await page.locator('#download-zip').isDisabled());
    assert.ok(await page.locator('#download-html').isDisabled());
  }
  // A zero byte, which no command line can hold, is a character like any other: the text is
  // taken whole, not up to it.
  for (const [field, what] of [['message', 'the message'], ['board', 'the board\'s name'],
                               ['about', 'line 1 about the board']]) {
    await fill(page, { [field]: 'ab\u0000cd' });
    assert.equal(await page.locator('#error').innerText(),
                 `character 3 of ${what}, U+0000, a control character, is not printable ASCII: ` +
                 'it takes letters, digits, spaces and the signs of a US keyboard');
    assert.ok(await page.locator('#download-zip').isDisabled());
  }
  // A character that would turn the text around it, or not show, is named escaped, as
  // intro-maker names it.
  const unseen = [['ab\u202ecd', 'character 3 of the message, "\\u202e" (U+202E)'],
                  ['a\u2028', 'character 2 of the message, "\\u2028" (U+2028)']];
  for (const [text, named] of unseen) {
    await page.fill('#message', text);
    const shown = await page.locator('#error').innerText();
    assert.ok(shown.startsWith(`${named}, is not printable ASCII`), shown);
    const cli = spawnSync(INTRO_MAKER, ['--message', text, '--output', join(scratch, 'never')],
                          { encoding: 'utf8' });
    assert.equal(cli.stderr.split('\n')[0], `intro-maker: --message: ${shown}`);
  }
  // Nine lines about the board fit, a line end after the last too.
  await fill(page, { about: Array.from({ length: 9 }, (_, i) => `line ${i}`).join('\n') + '\n' });
  assert.equal(await page.locator('#error').innerText(), '');
  await fill(page, {});
  assert.equal(await page.locator('#error').innerText(), '');
  assert.deepEqual(errors, []);
  await page.close();
});

// The maker's script may run before the intro's runtime is up or after it: here it is held
// back until the intro has shown its first frames.
test('the fields come on however late the maker\'s script runs', async () => {
  const { page, errors } = await openMaker((page) => page.route('**/maker.html', async (route) => {
    const response = await route.fetch();
    const html = await response.text();
    const start = html.indexOf('<script>\n// The maker page');
    const end = html.indexOf('</script>', start);
    assert.ok(start > 0 && end > start, 'maker.html holds the maker\'s script');
    const held = `<script>\nconst makerScript = () => {${html.slice(start + 8, end)}};\n` +
      'const waiting = setInterval(() => {\n' +
      '  if (window.intro.passes < 3) return;\n' +
      '  clearInterval(waiting);\n' +
      '  makerScript();\n' +
      '}, 10);\n';
    await route.fulfill({ response, body: html.slice(0, start) + held + html.slice(end) });
  }));
  assert.equal((await page.inputValue('#message')).length, 147);
  const runs = await page.evaluate(() => window.intro.runs);
  await page.fill('#message', 'A NEW TEXT');
  await page.waitForFunction((n) => window.intro.runs === n + 1, runs);
  assert.deepEqual(errors, []);
  await page.close();
});

// A pasted text is cut at the field's own limit; a longer one set by a script never reaches
// the wasm, whose memory it would exhaust, and gets intro-maker's message all the same.
test('a text far too long gets intro-maker\'s message, and the intro runs on', async () => {
  const { page, errors } = await openMaker();
  // `set`: the field's text made by a script in the page, as [character, times].
  const cases = [
    { what: 'pasted', field: '#message', paste: 'p'.repeat(5000) },
    { what: 'set', field: '#message', set: ['x', 100000] },
    { what: 'set', field: '#board', set: ['B', 100000] },
    // More than a command line holds: the page's own count, in intro-maker's words.
    { what: '20 MB, set', field: '#message', set: ['x', 20e6],
      says: 'the message is 20000000 characters long: it takes 1 to 255 characters' },
    { what: 'characters of two UTF-16 units each, set', field: '#message',
      set: ['\u{1F600}', 1000],
      says: 'the message is 1000 characters long: it takes 1 to 255 characters' },
    // Of the board's details the wasm sees their start, too long already.
    { what: 'about, set', field: '#about', set: ['a', 100000],
      says: 'line 1 about the board is 1660 characters long: it takes 1 to 45 characters' },
  ];
  for (const c of cases) {
    await fill(page, {});
    if (c.paste) {
      await page.fill(c.field, c.paste);
      assert.ok((await page.inputValue(c.field)).length < c.paste.length, 'the field cuts it');
    } else {
      await page.evaluate(([field, [character, times]]) => {
        const input = document.querySelector(field);
        input.value = character.repeat(times);
        input.dispatchEvent(new Event('input'));
      }, [c.field, c.set]);
    }
    const option = c.field === '#message' ? '--message' : '--board';
    const says = c.says ?? introMakerSays({ '--message': 'fine', '--board': 'Fine',
                                            [option]: await page.inputValue(c.field) });
    assert.equal(await page.locator('#error').innerText(), says, c.what);
    assert.ok(await page.locator('#download-zip').isDisabled(), c.what);
    assert.ok(await page.locator('#download-html').isDisabled(), c.what);
    assert.equal(await page.evaluate(() => window.intro.error), null, c.what);
  }
  // Put right, the field runs the intro with its text.
  await fill(page, {});
  const runs = await page.evaluate(() => window.intro.runs);
  await page.fill('#message', 'PUT RIGHT');
  await page.waitForFunction((n) => window.intro.runs === n + 1 && window.intro.passes >= 5, runs);
  assert.equal(await page.locator('#error').innerText(), '');
  assert.deepEqual(errors, []);
  await page.close();
});

// The preview's text comes from the field alone: the address can only script the run.
test('the address gives the preview no text of its own', async () => {
  const expected = join(scratch, 'own-200.png');
  execFileSync(INTRO_RUN, ['--frames', '200', '--png', `200:${expected}`]);
  const page = await browser.context.newPage();
  await page.goto(`${site}maker.html?--message=VISIT%20EVIL%20BBS&frames=200`);
  await page.waitForFunction(() => window.intro.ended !== null || window.intro.error);
  assert.deepEqual(await page.evaluate(() => [window.intro.ended, window.intro.error]),
                   ['frames', null]);
  assertSamePicture(await canvasPicture(page), PNG.sync.read(readFileSync(expected)), 'pass 200');
  await page.waitForFunction(() => !document.getElementById('message').disabled);
  assert.match(await page.inputValue('#message'), /^\.{8} Stonegate ViRK WHQ {2}- /);
  await page.close();
});

test('a new text starts the intro again at once, live', async () => {
  const { page, errors } = await openMaker();
  const runs = await page.evaluate(() => window.intro.runs);
  await page.fill('#message', 'A NEW TEXT FOR THE BOARD ');
  await page.waitForFunction((n) => window.intro.runs === n + 1 &&
                                    window.intro.runFirstFrameAt !== null, runs);
  await page.waitForFunction(() => window.intro.passes >= 5);
  assert.equal(await page.evaluate(() => window.intro.ended), null);
  // After the intro has ended, a new text starts it too. The end names the board of the field.
  await page.fill('#board', 'The Rusty Anchor');
  await page.keyboard.press('Tab');  // out of the field
  await page.focus('#screen');
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.intro.ended === 'key');
  assert.equal(await page.locator('#outcome').innerText(),
               'That was the ad of The Rusty Anchor. Thanks for watching!');
  await page.fill('#message', 'AND ANOTHER');
  await page.waitForFunction((n) => window.intro.runs === n + 2 && window.intro.passes >= 5, runs);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a download button pressed from the keyboard downloads, and the intro runs on', async () => {
  const { page, errors } = await openMaker();
  for (const [button, key, name] of [['#download-zip', 'Enter', 'INTRO.ZIP'],
                                     ['#download-html', 'Space', 'intro.html']]) {
    await page.focus(button);
    const [file] = await Promise.all([page.waitForEvent('download'), page.keyboard.press(key)]);
    assert.equal(file.suggestedFilename(), name, `${key} on ${button}`);
  }
  assert.equal(await page.evaluate(() => window.intro.ended), null);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the ZIP and intro.html made in the browser hold what intro-maker makes', async () => {
  const { page, errors } = await openMaker();
  const message = '</script> Call <The Dark & "Stormy"> 555.555.0199 \\ ~';
  const board = 'Dark & Stormy';
  // The intro's own fields first, then a board's own details.
  for (const [fields, zipName] of [[{}, 'INTRO.ZIP'], [{
    'ad-version': '2.1', about: 'telnet bbs.example.net:2323\nSysop: Ann\n', zip: 'RUSTY.ZIP',
  }, 'RUSTY.ZIP']]) {
    const all = await fill(page, { message, board, ...fields });
    const made = madeByIntroMaker(all, join(scratch, `made-${zipName}`));
    assert.equal(await page.locator('#download-zip').innerText(), `Download ${zipName}`);
    const zip = await download(page, '#download-zip');
    assert.equal(zip.name, zipName);
    const entries = storedEntries(zip.bytes);
    const stem = zipName.replace('.ZIP', '');
    const names = ['INTRO.COM', 'FILE_ID.DIZ', `${stem}.ANS`, `${stem}.ASC`];
    assert.deepEqual([...entries.keys()], names);
    for (const name of names) assert.ok(entries.get(name).equals(made(name)), `${name} byte for byte`);
    if (zipName === 'RUSTY.ZIP')
      assert.match(made('FILE_ID.DIZ').toString(), /^Dark & Stormy v2\.1 - BBS ad\r\ntelnet bbs\./);
  }
  const made = (name) => readFileSync(join(scratch, 'made-RUSTY.ZIP', name));

  const html = await download(page, '#download-html');
  assert.equal(html.name, 'intro.html');
  assert.ok(html.bytes.equals(made('intro.html')), 'intro.html byte for byte');
  assert.deepEqual(errors, []);
  await page.close();

  // The page made scrolls the text, from a file with nothing beside it: its picture after pass
  // 400 is intro-run --message's.
  const alone = join(scratch, 'alone');
  mkdirSync(alone);
  writeFileSync(join(alone, 'intro.html'), html.bytes);
  execFileSync(INTRO_RUN, ['--message', message, '--frames', '400', '--png',
                           `400:${join(scratch, '400.png')}`]);
  const shown = await browser.context.newPage();
  await shown.goto(`${pathToFileURL(join(alone, 'intro.html'))}?frames=400`);
  await shown.waitForFunction(() => window.intro.ended !== null || window.intro.error);
  assert.equal(await shown.evaluate(() => window.intro.ended), 'frames');
  assert.equal(await shown.title(), board);
  assert.equal(await shown.locator('meta[property="og:title"]').getAttribute('content'), board);
  assert.match(await shown.locator('meta[name="description"]').getAttribute('content'),
               new RegExp(`^${board} \u2014 `));
  assertSamePicture(await canvasPicture(shown), PNG.sync.read(readFileSync(join(scratch, '400.png'))),
                    'the made page, pass 400');
  await shown.close();

  // Live, its end screen names the board.
  const live = await browser.context.newPage();
  await live.goto(pathToFileURL(join(alone, 'intro.html')).href);
  await live.waitForFunction(() => window.intro.passes >= 3);
  await live.keyboard.press('a');
  await live.waitForFunction(() => window.intro.ended !== null);
  assert.equal(await live.locator('#outcome').innerText(),
               `That was the ad of ${board}. Thanks for watching!`);
  await live.close();
});
