// The maker's page in Chromium: the fields start with the intro's own text and name and
// intro-maker's defaults, keys typed into them stay theirs, the intro runs live and starts
// again when the text or the colours change, a wrong field gets intro-maker's own message, and
// the ZIP and the page it makes in the browser hold what intro-maker makes for the same fields,
// byte for byte; the page made shows the text as intro-run does, and its end screen the
// board's addresses.
//
// Takes WEB_SITE_DIR (the static folder, with maker.html), INTRO_MAKER and INTRO_RUN from the
// environment; CTest sets them.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { PNG } from 'pngjs';

import { closeSite, openSite } from './site_in_browser.mjs';
import { assertSamePicture, canvasPicture } from './pictures.mjs';

const { WEB_SITE_DIR, INTRO_MAKER, INTRO_RUN } = process.env;
if (!WEB_SITE_DIR || !INTRO_MAKER || !INTRO_RUN)
  throw new Error('set WEB_SITE_DIR, INTRO_MAKER and INTRO_RUN (CTest does)');

let browser, server, site, scratch;

before(async () => {
  ({ scratch, server, site, browser } = await openSite(WEB_SITE_DIR, 'intro-maker-page-'));
});

after(() => closeSite({ scratch, server, browser }));

// `prepare` sets up the new page before it loads (routes, say).
async function openMaker(prepare = async () => {}) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await prepare(page);
  await page.goto(`${site}maker.html`);
  await page.waitForFunction(() => window.intro.passes >= 5 &&
                                   document.getElementById('compose')?.disabled === false);
  return { page, errors };
}
// The page's fields are there, from the maker's module, once its buttons are on.
const makerReady = () => document.getElementById('compose')?.disabled === false;

// The first line intro-maker writes for these fields, without its "intro-maker: OPTION: ".
function introMakerSays(fields) {
  const cli = spawnSync(INTRO_MAKER, [...Object.entries(fields).flat(), '--output',
                                      join(scratch, 'never')], { encoding: 'utf8' });
  assert.equal(cli.status, 2);
  return cli.stderr.split('\n')[0].replace(/^intro-maker: --[a-z-]+: /, '');
}

// The page's fields, by their ids, as intro-maker's options of the same names: the lines about
// the board are --about options, one a line; an empty field is an option not given.
const detailFields = ['telnet', 'ssh', 'web', 'phone', 'sysop', 'software', 'nodes', 'since',
                      'hours', 'networks'];
const colorFields = ['bar-color', 'text-color'];
const textFields = ['message', 'board', ...detailFields, 'about', 'ad-version', 'zip', 'com'];
function optionsOf(fields) {
  return Object.entries(fields).flatMap(([id, value]) => id !== 'about'
    ? (value === '' && id !== 'message' && id !== 'board' ? [] : [`--${id}`, value])
    : value.split('\n').filter((line, i, lines) => i < lines.length - 1 || line !== '')
      .flatMap((line) => ['--about', line]));
}

// Sets a colour's field: a name is chosen, anything else typed as R,G,B.
async function setColor(page, id, value) {
  const named = await page.locator(`#${id} option[value="${value}"]`).count();
  await page.selectOption(`#${id}`, named && value !== 'rgb' ? value : 'rgb');
  if (!named) await page.fill(`#${id}-rgb`, value);
}

// Fills the page's fields, those not given with values that the rules take.
async function fill(page, fields) {
  const all = { message: 'fine', board: 'Fine', ...Object.fromEntries(detailFields.map((id) => [id, ''])),
                about: '', 'bar-color': 'blue', 'text-color': 'yellow', 'ad-version': '1.0', zip: '',
                com: '', ...fields };
  for (const [id, value] of Object.entries(all)) {
    if (colorFields.includes(id)) await setColor(page, id, value);
    else await page.fill(`#${id}`, value);
  }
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
  for (const id of [...detailFields, 'about', 'zip', 'com'])
    assert.equal(await page.inputValue(`#${id}`), '', id);
  assert.equal(await page.inputValue('#bar-color'), 'blue');
  assert.equal(await page.inputValue('#text-color'), 'yellow');
  // The build's own board keeps INTRO.ZIP and INTRO.COM.
  assert.equal(await page.locator('#zip').getAttribute('placeholder'), 'INTRO.ZIP');
  assert.equal(await page.locator('#download-zip').innerText(), 'Download INTRO.ZIP');
  assert.match(await page.inputValue('#message'), /^\.{8} Stonegate ViRK WHQ {2}- /);
  assert.equal((await page.inputValue('#message')).length, 147);
  assert.equal(await page.locator('#error').innerText(), '');
  // What is left of each field's room, as the rules count it.
  assert.equal(await page.locator('#message-left').innerText(), '108 left');
  assert.equal(await page.locator('#board-left').innerText(), '12 left');
  assert.equal(await page.locator('#about-left').innerText(), '9 lines left');
  await fill(page, { message: '\u{1F600}ab', telnet: 'a.net', sysop: 'Ann' });
  assert.equal(await page.locator('#message-left').innerText(), '252 left');
  assert.equal(await page.locator('#about-left').innerText(), '7 lines left');
  // The labels and limits are the maker's module's, intro-maker's --help's too.
  const help = execFileSync(INTRO_MAKER, ['--help'], { encoding: 'utf8' });
  for (const id of detailFields) {
    const label = await page.locator(`label[for="${id}"]`).innerText();
    assert.ok(help.replace(/\s+/g, ' ').includes(label.replace(/\s+/g, ' ')), label);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

// Every field, typed into with the keyboard's own events, keeps every key: none reaches the
// intro, which runs on, and a restart of the preview leaves the focus in the field; after the
// intro has ended, the same. Its screen takes keys once it has the focus.
test('keys typed into any field stay there, the preview running and ended', async () => {
  const { page, errors } = await openMaker();
  const typed = { message: 'telnet rustymodem.net:23', board: 'The Rusty Modem',
                  telnet: 'bbs.rustymodem.net:2323', ssh: 'rusty.net:22', web: 'rustymodem.net',
                  phone: '+1 555 0100', sysop: 'Rusty Nail', software: 'Mystic BBS', nodes: '2',
                  since: '1994', hours: '24/7', networks: 'FidoNet', about: 'Line one\nLine two',
                  'bar-color-rgb': '63,0,0', 'ad-version': '2.1', zip: 'RUSTY.ZIP', com: 'RUSTY.COM' };
  for (const ended of [false, true]) {
    if (ended) {
      await page.focus('#screen');
      await page.keyboard.press('x');
      await page.waitForFunction(() => window.intro.ended === 'key');
      // The first key starts the preview again, and the rest follow it into the field.
      const runs = await page.evaluate(() => window.intro.runs);
      await page.focus('#message');
      await page.keyboard.press('End');
      await page.keyboard.type(' TYPED AFTER THE END', { delay: 5 });
      assert.ok((await page.inputValue('#message')).endsWith(' TYPED AFTER THE END'));
      assert.equal(await page.evaluate(() => document.activeElement.id), 'message');
      await page.waitForFunction((n) => window.intro.runs > n && window.intro.ended === null, runs);
    }
    await fill(page, { message: 'x', board: 'B' });
    await page.selectOption('#bar-color', 'rgb');
    for (const [id, text] of Object.entries(typed)) {
      await page.fill(`#${id}`, '');
      await page.focus(`#${id}`);
      await page.keyboard.type(text, { delay: 5 });
      assert.equal(await page.inputValue(`#${id}`), text, `${id}, ${ended}`);
      assert.equal(await page.evaluate(() => document.activeElement.id), id);
      // FILE_ID.DIZ has no room for every detail and line at once.
      if (!['message', 'board'].includes(id)) await page.fill(`#${id}`, '');
    }
    // Selects, and buttons given keys that do not press them.
    for (const id of ['text-color', 'bar-color', 'compose', 'download-zip']) {
      await page.focus(`#${id}`);
      await page.keyboard.type('cq', { delay: 5 });
      await page.keyboard.press('Escape');
      assert.equal(await page.evaluate(() => document.activeElement.id), id);
    }
    if (!ended) assert.equal(await page.evaluate(() => window.intro.ended), null);
    assert.equal(await page.locator('#error').innerText(), '');
    // The last text typed is the preview's, which ran again on the way.
    await page.focus('#message');
    await page.keyboard.press('End');
    await page.keyboard.type('!', { delay: 5 });
    await page.waitForFunction(() => window.intro.passes >= 5 && window.intro.ended === null);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'message');
  }
  // With its screen focused, the intro takes the key.
  await page.focus('#screen');
  await page.keyboard.type('q');
  await page.waitForFunction(() => window.intro.ended === 'key');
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
    ['com', 'AUX.COM', 'the program\'s name, "AUX.COM", is the name of a DOS device'],
    ['com', 'RUSTY.ZIP', 'the program\'s name, "RUSTY.ZIP", is not an upper-case 8.3 DOS name'],
    ['telnet', 'bbs.example.net:99999', 'the telnet address, "bbs.example.net:99999", is not'],
    ['ssh', 'ssh://rusty', 'the SSH address, "ssh://rusty", is not HOST or HOST:PORT'],
    ['web', 'javascript:alert(1)', 'the web address, "javascript:alert(1)", is not a web'],
    ['phone', 'CALL ME', 'the phone number, "CALL ME", is not a phone number'],
    ['sysop', 'S'.repeat(31), 'the sysop\'s name is 31 characters long'],
    ['nodes', 'two', 'the number of nodes, "two", is not a whole number from 1 to 999'],
    ['since', '1970', 'the year since, "1970", is not a year from 1978 to 2099'],
    ['bar-color', 'pink', 'the bars\' colour, "pink", is neither a colour\'s name'],
    ['text-color', '0,64,0', 'the text\'s colour, "0,64,0", is neither a colour\'s name'],
  ];
  for (const [field, value, sentence] of cases) {
    const fields = await fill(page, { [field]: value });
    // intro-maker's first line: "intro-maker: --message: " and the rule's sentence.
    const cli = spawnSync(INTRO_MAKER, [...optionsOf(fields), '--output', join(scratch, 'never')],
                          { encoding: 'utf8' });
    assert.equal(cli.status, 2, `${field} = ${value}: ${cli.stdout}`);
    const said = cli.stderr.split('\n')[0];
    assert.ok(said.startsWith(`intro-maker: --${field}: ${sentence}`), said);
    assert.equal(await page.locator('#error').innerText(),
                 said.replace(`intro-maker: --${field}: `, ''), `${field} = ${value}`);
    assert.equal(await page.locator(`#${field}`).getAttribute('aria-invalid'), 'true');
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
  // The details and the lines about the board share FILE_ID.DIZ's nine.
  await fill(page, { telnet: 'a.net', about: Array.from({ length: 9 }, (_, i) => `l${i}`).join('\n') });
  assert.equal(await page.locator('#error').innerText(),
               'there are 9 lines about the board and 1 of its details: FILE_ID.DIZ has room for ' +
               '9 after its first line');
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
    // The maker's script comes packed: the script that unpacks and runs it is held back.
    const start = html.lastIndexOf('<script>', html.indexOf('getElementById("maker-js")'));
    const end = html.indexOf('</script>', start);
    assert.ok(start > 0 && end > start, 'maker.html holds what runs the maker\'s script');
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

// A pasted text is cut at the field's own limit; a longer one set by a script reaches the rules
// whole, and gets intro-maker's message, its length and all that it quotes as intro-maker says
// them.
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
    // Characters of two UTF-16 units each: the first is named, as intro-maker names it.
    { what: 'characters of two UTF-16 units each, set', field: '#message',
      set: ['\u{1F600}', 1000] },
    { what: 'about, set', field: '#about', set: ['a', 100000],
      says: 'line 1 about the board is 100000 characters long: it takes 1 to 45 characters' },
    { what: 'a version, set', field: '#ad-version', set: ['9', 40] },
    { what: 'a sysop, set', field: '#sysop', set: ['\u00e9', 5000] },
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
    const option = `--${c.field.slice(1)}`;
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
  await page.waitForFunction(makerReady);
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

test('the ZIP and the page made in the browser hold what intro-maker makes', async () => {
  const { page, errors } = await openMaker();
  const message = '</script> Call <The Dark & "Stormy"> 555.555.0199 \\ ~';
  const board = 'Dark & Stormy';
  // A board's own fields, in the intro's colours and in its own, then named as it likes.
  const cases = [
    [{}, 'DARKSTOR'],
    [{ 'ad-version': '2.1', telnet: 'bbs.example.net:2323', web: 'example.net/bbs',
       sysop: 'Ann', nodes: '2', since: '1994', about: 'Home of the storms\n',
       'bar-color': 'red', 'text-color': '0,63,63' }, 'DARKSTOR'],
    [{ 'bar-color': 'amber', 'text-color': 'white', zip: 'RUSTY.ZIP', com: 'RUSTY.COM' }, 'RUSTY'],
  ];
  let made;
  for (const [fields, base] of cases) {
    const all = await fill(page, { message, board, ...fields });
    const folder = join(scratch, `made-${cases.indexOf(cases.find(([f]) => f === fields))}`);
    made = madeByIntroMaker(all, folder);
    assert.equal(await page.locator('#download-zip').innerText(), `Download ${base}.ZIP`);
    const zip = await download(page, '#download-zip');
    assert.equal(zip.name, `${base}.ZIP`);
    assert.ok(zip.bytes.subarray(30, 30 + base.length + 4).equals(Buffer.from(`${base}.COM`)));
    const entries = storedEntries(zip.bytes);
    const names = [`${base}.COM`, 'FILE_ID.DIZ', `${base}.ANS`, `${base}.ASC`];
    assert.deepEqual([...entries.keys()], names);
    for (const name of names) assert.ok(entries.get(name).equals(made(name)), `${name} byte for byte`);
    const html = await download(page, '#download-html');
    assert.equal(html.name, `${base.toLowerCase()}.html`);
    assert.ok(html.bytes.equals(made(html.name)), 'the page byte for byte');
  }
  assert.match(readFileSync(join(scratch, 'made-1', 'FILE_ID.DIZ')).toString(),
               /^Dark & Stormy v2\.1 - BBS ad\r\nTelnet: bbs\.example\.net:2323\r\nWeb: example/);
  assert.deepEqual(errors, []);
  await page.close();

  // The page made scrolls the text in its colours, from a file with nothing beside it: its
  // picture after pass 400 is that of the program made with it, under intro-run.
  const alone = join(scratch, 'alone');
  mkdirSync(alone);
  const pageBytes = readFileSync(join(scratch, 'made-1', 'darkstor.html'));
  writeFileSync(join(alone, 'darkstor.html'), pageBytes);
  execFileSync(INTRO_RUN, ['--com', join(scratch, 'made-1', 'DARKSTOR.COM'), '--frames', '400',
                           '--png', `400:${join(scratch, '400.png')}`]);
  const shown = await browser.context.newPage();
  await shown.goto(`${pathToFileURL(join(alone, 'darkstor.html'))}?frames=400`);
  await shown.waitForFunction(() => window.intro.ended !== null || window.intro.error);
  assert.equal(await shown.evaluate(() => window.intro.ended), 'frames');
  assert.equal(await shown.title(), board);
  assert.equal(await shown.locator('meta[property="og:title"]').getAttribute('content'), board);
  assert.match(await shown.locator('meta[name="description"]').getAttribute('content'),
               new RegExp(`^${board} \u2014 `));
  assertSamePicture(await canvasPicture(shown), PNG.sync.read(readFileSync(join(scratch, '400.png'))),
                    'the made page, pass 400');
  await shown.close();

  // Live, its end screen names the board and links to its addresses; the telnet address can be
  // copied, and the ad watched again.
  const live = await browser.context.newPage();
  await live.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await live.goto(pathToFileURL(join(alone, 'darkstor.html')).href);
  await live.waitForFunction(() => window.intro.passes >= 3);
  await live.keyboard.press('a');
  await live.waitForFunction(() => window.intro.ended !== null);
  assert.equal(await live.locator('#outcome').innerText(),
               `That was the ad of ${board}. Thanks for watching!`);
  assert.deepEqual(await live.locator('#addresses a').evaluateAll((links) =>
    links.map((link) => [link.textContent, link.getAttribute('href')])),
  [['bbs.example.net:2323', 'telnet://bbs.example.net:2323'],
   ['example.net/bbs', 'https://example.net/bbs']]);
  await live.click('#copy-telnet');
  await live.waitForFunction(() => document.getElementById('copy-telnet').textContent === 'Copied');
  assert.equal(await live.evaluate(() => navigator.clipboard.readText()), 'bbs.example.net:2323');
  await live.getByRole('button', { name: 'Watch it again' }).click();
  await live.waitForFunction(() => window.intro.ended === null && window.intro.passes >= 3);
  await live.close();
});

test('colours chosen show in the preview, and a text is offered in ASCII', async () => {
  const { page, errors } = await openMaker();
  // Red bars: some pixel of the picture is near red, which the intro's own never is.
  const hasRed = async () => {
    const picture = await canvasPicture(page);
    for (let i = 0; i < picture.data.length; i += 4)
      if (picture.data[i] > 240 && picture.data[i + 1] < 40 && picture.data[i + 2] < 40) return true;
    return false;
  };
  assert.equal(await hasRed(), false);
  const runs = await page.evaluate(() => window.intro.runs);
  await page.selectOption('#bar-color', 'red');
  await page.waitForFunction((n) => window.intro.runs === n + 1 && window.intro.passes >= 60, runs);
  assert.equal(await hasRed(), true);
  // Each choice shows its own colour.
  assert.equal(await page.locator('#bar-color option[value="red"]').evaluate(
    (option) => getComputedStyle(option).backgroundColor), 'rgb(255, 0, 0)');

  // Typographic characters pasted in: refused, and offered as ASCII.
  await page.fill('#message', 'Caf\u00e9 \u2014 \u201cThe Rusty Modem\u201d\u2019s\u2026');
  assert.match(await page.locator('#error').innerText(), /^character 4 of the message/);
  assert.equal(await page.locator('#use-ascii').innerText(),
               'Use "Cafe - \\"The Rusty Modem\\"\'s..." instead');
  await page.click('#use-ascii');
  assert.equal(await page.inputValue('#message'), 'Cafe - "The Rusty Modem"\'s...');
  assert.equal(await page.locator('#error').innerText(), '');
  assert.ok(await page.locator('#ascii-offer').isHidden());

  // The text written from the details is intro-maker --compose's.
  const fields = await fill(page, { board: 'The Rusty Modem', telnet: 'bbs.rustymodem.net:2323',
                                    sysop: 'Rusty', since: '1994' });
  await page.click('#compose');
  const folder = join(scratch, 'composed');
  const { message, ...rest } = fields;
  execFileSync(INTRO_MAKER, [...optionsOf(rest), '--compose', '--no-media', '--output', folder]);
  assert.ok(readFileSync(join(folder, 'rustymod.html'), 'utf8').includes(
    JSON.stringify(await page.inputValue('#message'))), await page.inputValue('#message'));

  // A board's name that would turn the end screen's text around is shown escaped there.
  await page.fill('#board', 'Evil\u202eSBB');
  await page.focus('#screen');
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.intro.ended === 'key');
  assert.equal(await page.locator('#outcome').innerText(),
               'That was the ad of Evil\\u202eSBB. Thanks for watching!');
  assert.deepEqual(errors, []);
  await page.close();
});
