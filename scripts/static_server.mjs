// A small static web server for the web page: serves one folder on 127.0.0.1 only, with no
// special headers, as any plain web space would.
//
//   node scripts/static_server.mjs FOLDER [PORT]      (PORT 0 or none: any free port)
//
// Prints the address to open once it listens; runs until it is stopped (Ctrl-C).
// Tests import startStaticServer() instead.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Resolves to { server, url } once the server listens.
export function startStaticServer(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      return answer(response, 400, 'bad address');
    }
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) return answer(response, 403, 'forbidden');
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const size = statSync(file).size;
      response.writeHead(200, {
        'Content-Type': contentTypes[extname(file)] ?? 'application/octet-stream',
        'Content-Length': size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') return response.end();
      createReadStream(file).pipe(response);
    } catch {
      answer(response, 404, 'not found');
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolvePromise({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

function answer(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  response.end(text + '\n');
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, port = '0'] = process.argv.slice(2);
  if (!folder || !/^\d+$/.test(port) || Number(port) > 65535) {
    console.error('usage: node scripts/static_server.mjs FOLDER [PORT]');
    process.exit(2);
  }
  try {
    if (!statSync(folder).isDirectory()) throw new Error();
  } catch {
    console.error(`static_server: ${folder} is not a folder`);
    process.exit(2);
  }
  startStaticServer(folder, Number(port)).then(
    ({ url }) => console.log(`Serving the page at ${url} (open it in a browser); Ctrl-C stops it.`),
    (error) => {
      console.error(`static_server: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
