// The static server that serves the web page: what it answers for each kind of thing a
// request may name (plain files inside its folder only, once links are resolved), the
// methods it takes, that no request ends it, that a client going away releases the file, and
// its command line.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import { createServer as createSocketServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startStaticServer } from '../../scripts/static_server.mjs';

const serverScript = fileURLToPath(new URL('../../scripts/static_server.mjs', import.meta.url));
const bigFileSize = 16 << 20;  // far more than the socket buffers hold
let scratch, site, server, url, socketServer;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'static-server-test-'));
  site = join(scratch, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true });
  writeFileSync(join(site, 'index.html'), '<p>the page</p>\n');
  writeFileSync(join(site, 'sub', 'intro.js'), 'intro();\n');
  writeFileSync(join(site, 'big.bin'), Buffer.alloc(bigFileSize));
  writeFileSync(join(scratch, 'secret.txt'), 'outside the folder\n');
  mkdirSync(join(scratch, 'elsewhere'));
  writeFileSync(join(scratch, 'elsewhere', 'file.txt'), 'outside too\n');
  symlinkSync(join(scratch, 'secret.txt'), join(site, 'out-link.txt'));
  symlinkSync(join(scratch, 'elsewhere'), join(site, 'out-folder'));
  symlinkSync('sub/intro.js', join(site, 'in-link.js'));
  symlinkSync('loop', join(site, 'loop'));
  mkdirSync(join(site, 'web'));
  writeFileSync(join(site, 'web', 'index.html'), '<p>the web page</p>\n');
  writeFileSync(join(site, 'locked.txt'), 'no one may read this\n');
  chmodSync(join(site, 'locked.txt'), 0o000);
  execFileSync('mkfifo', [join(site, 'fifo')]);
  socketServer = createSocketServer();
  await new Promise((resolve) => socketServer.listen(join(site, 'socket'), resolve));
  ({ server, url } = await startStaticServer(site));
});

after(() => {
  server?.close();
  socketServer?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// One request, with any method and the path sent as it stands (a URL object would resolve
// its dots), given up after 5 s; resolves to { status, headers, body }.
function request(method, path) {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(url);
    const options = { hostname, port, path, method, signal: AbortSignal.timeout(5000) };
    const outgoing = httpRequest(options, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({
          status: response.statusCode,
          headers: response.headers,
          body: Buffer.concat(chunks).toString(),
        }));
      });
    outgoing.on('error', reject);
    outgoing.end();
  });
}

describe('what the server answers', () => {
  const cases = [
    { path: '/', status: 200, body: '<p>the page</p>\n', type: 'text/html; charset=utf-8' },
    { path: '/index.html', status: 200, body: '<p>the page</p>\n' },
    { path: '/sub/intro.js', status: 200, body: 'intro();\n', type: 'text/javascript; charset=utf-8' },
    { path: '/in-link.js', status: 200, body: 'intro();\n', what: 'a link inside the folder' },
    { path: '/index.html', method: 'HEAD', status: 200, body: '', length: '16' },
    { path: '/missing.html', status: 404 },
    { path: '/sub/missing/deeper', status: 404 },
    // A way up out of the folder stops at its top, where there is no such file.
    { path: '/%2e%2e/secret.txt', status: 404, what: 'dots' },
    { path: '/sub/../../secret.txt', status: 404, what: 'dots' },
    { path: '/sub/%2e%2e%2f%2e%2e%2fsecret.txt', status: 403, what: 'encoded slashes and dots' },
    { path: '/out-link.txt', status: 403, what: 'a link to a file outside the folder' },
    { path: '/out-folder/file.txt', status: 403, what: 'a link to a folder outside' },
    { path: '/fifo', status: 403, what: 'a FIFO, which must not block the server' },
    { path: '/socket', status: 403, what: 'a socket, which cannot be opened' },
    // A folder's page loads what lies beside it by relative addresses: its own address ends in
    // a slash.
    { path: '/web', status: 301, location: '/web/', what: 'a folder without its slash' },
    { path: '/web?frames=5', status: 301, location: '/web/?frames=5', what: 'and a query' },
    { path: '/web', method: 'HEAD', status: 301, location: '/web/' },
    { path: '/web/', status: 200, body: '<p>the web page</p>\n' },
    // A path, however many slashes it starts with, is never read as a host.
    { path: '//web/', status: 200, body: '<p>the web page</p>\n', what: 'two slashes' },
    { path: '//sub/intro.js', status: 200, body: 'intro();\n', type: 'text/javascript; charset=utf-8' },
    { path: '//web', status: 301, location: '/web/', what: 'not //web/, another host' },
    { path: 'http://127.0.0.1/sub/intro.js', status: 200, body: 'intro();\n', what: 'a whole URL' },
    { path: '/loop', status: 404, what: 'a link that leads to itself' },
    { path: `/${'n'.repeat(300)}`, status: 404, what: 'a name too long for any file' },
    { path: '/bad%00name', status: 400 },
    { path: '/bad%zzname', status: 400 },
    ...['POST', 'DELETE', 'TRACE', 'PUT', 'OPTIONS'].map(
      (method) => ({ path: '/index.html', method, status: 405, allow: 'GET, HEAD' })),
  ];
  // As root a file of mode 000 can still be read, so it is a case only for other users.
  if (process.getuid?.() !== 0) cases.push({ path: '/locked.txt', status: 403, what: 'mode 000' });

  for (const c of cases) {
    const shown = c.path.length > 60 ? `${c.path.slice(0, 20)}...` : c.path;
    test(`${c.method ?? 'GET'} ${shown}${c.what ? ` (${c.what})` : ''}: ${c.status}`, async () => {
      const answer = await request(c.method ?? 'GET', c.path);
      assert.equal(answer.status, c.status);
      assert.equal(answer.headers['x-content-type-options'], 'nosniff');
      if (c.body !== undefined) assert.equal(answer.body, c.body);
      if (c.type) assert.equal(answer.headers['content-type'], c.type);
      if (c.length) assert.equal(answer.headers['content-length'], c.length);
      if (c.allow) assert.equal(answer.headers.allow, c.allow);
      if (c.location) assert.equal(answer.headers.location, c.location);
      if (c.status >= 400) assert.doesNotMatch(answer.body, /outside|the page/);
    });
  }

  test('the server still answers after every refusal', async () => {
    for (const path of ['/socket', '/fifo', '/out-link.txt'])
      assert.equal((await request('GET', path)).status, 403);
    assert.equal((await request('GET', '/index.html')).status, 200);
  });
});

function openDescriptors() {
  return readdirSync('/proc/self/fd').length;
}

test('a client that goes away mid-download releases the file', async () => {
  const before = openDescriptors();
  const downloads = 100;
  for (let i = 0; i < downloads; ++i) {
    await new Promise((resolve, reject) => {
      const outgoing = httpRequest(new URL('/big.bin', url), (response) => {
        assert.equal(response.headers['content-length'], String(bigFileSize));
        response.once('data', () => {
          outgoing.destroy();
          resolve();
        });
      });
      outgoing.on('error', (error) => (error.code === 'ECONNRESET' ? resolve() : reject(error)));
      outgoing.end();
    });
  }
  // The server sees each client go away a moment later.
  let left = openDescriptors() - before;
  for (let waited = 0; left > 4 && waited < 5000; waited += 50) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    left = openDescriptors() - before;
  }
  assert.ok(left <= 4, `${left} more descriptors open after ${downloads} aborted downloads`);
});

describe('the command line', () => {
  const run = (...args) => spawnSync(process.execPath, [serverScript, ...args], { encoding: 'utf8' });

  test('--help gives the usage on standard output', () => {
    const { status, stdout } = run('--help');
    assert.equal(status, 0);
    assert.match(stdout, /^usage: node scripts\/static_server.mjs FOLDER \[PORT\]\n/);
  });

  test('--version gives the project version in one line', () => {
    const { status, stdout } = run('--version');
    assert.equal(status, 0);
    assert.match(stdout, /^static_server \d+\.\d+(\.\d+)*\n$/);
  });

  test('a bad option is named on standard error, with a hint to --help', () => {
    const { status, stdout, stderr } = run('--port', '80');
    assert.equal(status, 2);
    assert.equal(stdout, '');
    assert.equal(stderr, "static_server: unknown option --port\n" +
      "Try 'node scripts/static_server.mjs --help' for more information.\n");
  });
});
