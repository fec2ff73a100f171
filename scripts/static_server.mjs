// A small static web server for the web page: serves one folder on 127.0.0.1 only, with no
// special headers, as any plain web space would.
//
//   node scripts/static_server.mjs FOLDER [PORT]      (PORT 0 or none: any free port)
//
// Prints the address to open once it listens; runs until it is stopped (Ctrl-C).
// Tests import startStaticServer() instead.
//
// It answers GET and HEAD (405 for any other method) with the plain files inside the folder
// only, once links are resolved: 404 for what is not there (a link in a loop, a name too long
// for any file), 403 for what lies outside the folder or is not a plain file (a FIFO, a
// socket, a device), 500 for a file that cannot be opened for another reason. A folder is its
// index.html, at its address with a slash at the end: without it, 301 to that address. A
// failure answers its own request and never ends the server; a client that goes away
// mid-download releases the file at once.
import { constants, existsSync, readFileSync, statSync } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { dirname, extname, join, normalize, relative, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';
import { writeOut } from './tool_answers.mjs';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.json': 'application/json',
};

const commonHeaders = { 'X-Content-Type-Options': 'nosniff' };

class Refusal extends Error {
  constructor(status, text) {
    super(text);
    this.status = status;
  }
}

// Resolves to { server, url } once the server listens.
export async function startStaticServer(folder, port = 0) {
  const root = await realpath(resolve(folder));
  const server = createServer((request, response) => {
    serve(root, request, response).catch((error) => {
      const status = error instanceof Refusal ? error.status : 500;
      const text = error instanceof Refusal ? error.message : 'cannot read the file';
      if (!response.headersSent) answer(response, status, text);
      else response.destroy();
    });
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolvePromise({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

async function serve(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { ...commonHeaders, Allow: 'GET, HEAD' });
    return response.end();
  }
  const { path, query } = requestedPath(request.url);
  const requested = normalize(join(root, path));
  const { handle, file, size, folder } = await openInside(root, requested);
  // A folder's page loads what lies beside it by relative addresses, which resolve inside the
  // folder only when its address ends in a slash.
  if (folder && !path.endsWith('/')) {
    await handle.close();
    const inside = relative(root, requested).split(sep).map(encodeURIComponent).join('/');
    response.writeHead(301, { ...commonHeaders, Location: `/${inside}${inside && '/'}${query}` });
    return response.end();
  }
  if (request.method === 'HEAD') {
    await handle.close();
    response.writeHead(200, headersFor(file, size));
    return response.end();
  }
  response.writeHead(200, headersFor(file, size));
  // Ends both on a read error (the answer is then cut short) or when the client goes away;
  // either way the stream closes the file.
  pipeline(handle.createReadStream(), response, () => {});
}

// The decoded path of a request's address, its dots resolved, and its query as it came (''
// or '?...'). The address is a path (as browsers send it) or a whole URL; a path is read after
// a host of its own, so that the first segment of '//maker.html' is never taken for one.
function requestedPath(address) {
  let path, query;
  try {
    const url = new URL(address.startsWith('/') ? `http://localhost${address}` : address);
    path = decodeURIComponent(url.pathname);
    query = url.search;
  } catch {
    throw new Refusal(400, 'bad address');
  }
  if (path.includes('\0')) throw new Refusal(400, 'bad address');
  return { path, query };
}

// The open plain file that `file` names inside `root` (its index.html for a folder, with
// `folder` true).
async function openInside(root, file, followedIndex = false) {
  const inside = (path) => path === root || path.startsWith(root + sep);
  if (!inside(file)) throw new Refusal(403, 'forbidden');
  let real;
  try {
    real = await realpath(file);
  } catch (error) {
    // A link that leads round in a loop leads to no file, and no file has a name too long.
    if (['ENOENT', 'ENOTDIR', 'ELOOP', 'ENAMETOOLONG'].includes(error.code))
      throw new Refusal(404, 'not found');
    if (error.code === 'EACCES') throw new Refusal(403, 'forbidden');
    throw error;
  }
  if (!inside(real)) throw new Refusal(403, 'forbidden');
  // Without blocking on a FIFO, and without following a link put there since realpath.
  let handle;
  try {
    handle = await open(real, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW);
  } catch (error) {
    if (error.code === 'ENOENT') throw new Refusal(404, 'not found');
    if (['EACCES', 'EPERM', 'ENXIO', 'ELOOP'].includes(error.code))
      throw new Refusal(403, 'forbidden');
    throw error;
  }
  const status = await handle.stat().catch(async (error) => {
    await handle.close();
    throw error;
  });
  if (status.isFile()) return { handle, file: real, size: status.size, folder: followedIndex };
  await handle.close();
  if (status.isDirectory() && !followedIndex) return openInside(root, join(real, 'index.html'), true);
  throw new Refusal(403, 'forbidden');
}

function headersFor(file, size) {
  return {
    ...commonHeaders,
    'Content-Type': contentTypes[extname(file)] ?? 'application/octet-stream',
    'Content-Length': size,
    'Cache-Control': 'no-cache',
  };
}

function answer(response, status, text) {
  response.writeHead(status, { ...commonHeaders, 'Content-Type': 'text/plain; charset=utf-8' });
  response.end(text + '\n');
}

// The project's version, where the build has it: project(... VERSION ...) in CMakeLists.txt.
function projectVersion() {
  const here = dirname(fileURLToPath(import.meta.url));
  const cmake = readFileSync(join(here, '..', 'CMakeLists.txt'), 'utf8');
  return /project\(\s*\S+\s+VERSION\s+([0-9.]+)/.exec(cmake)?.[1] ?? 'unknown';
}

const usage = `usage: node scripts/static_server.mjs FOLDER [PORT]
Serves the plain files of FOLDER on http://127.0.0.1:PORT/ (PORT 0 or none: any free port)
until it is stopped (Ctrl-C).
  --help     this text
  --version  the version of the server
`;

function usageError(message) {
  console.error(`static_server: ${message}\nTry 'node scripts/static_server.mjs --help' for more information.`);
  process.exit(2);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  if (args.includes('--help')) {
    writeOut('static_server', usage);
    process.exit(0);
  }
  if (args.includes('--version')) {
    writeOut('static_server', `static_server ${projectVersion()}\n`);
    process.exit(0);
  }
  const option = args.find((arg) => arg.startsWith('-'));
  if (option) usageError(`unknown option ${option}`);
  const [folder, port = '0'] = args;
  if (!folder || args.length > 2) usageError('needs a FOLDER and at most a PORT');
  if (!/^\d+$/.test(port) || Number(port) > 65535) usageError(`${port} is not a port (0..65535)`);
  try {
    if (!statSync(folder).isDirectory()) throw new Error();
  } catch {
    console.error(`static_server: ${folder} is not a folder`);
    process.exit(2);
  }
  startStaticServer(folder, Number(port)).then(
    ({ url }) => {
      console.log(`Serving the page at ${url} (open it in a browser); Ctrl-C stops it.`);
      if (existsSync(join(folder, 'maker.html')))
        console.log(`The maker, to make the intro with your own text: ${url}maker.html`);
    },
    (error) => {
      console.error(`static_server: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
