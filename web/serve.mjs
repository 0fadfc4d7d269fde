// Serves the web build's folder over HTTP, compressed as a web server would send it (gzip when
// the browser accepts it), and prints the address. A phone on the same network opens the
// address printed for --host 0.0.0.0 with this machine's network address in place of 0.0.0.0.
//   node web/serve.mjs --root build/web [--host 127.0.0.1] [--port 8080]
// As a module: startServer({root, host, port}) resolves to {server, url}.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

export function startServer({root, host = '127.0.0.1', port = 8080}) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let relative = decodeURIComponent(url.pathname);
    if (relative.endsWith('/')) relative += 'index.html';
    const file = path.resolve(base, '.' + relative);
    // Only files inside the folder, and only regular files.
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, {'content-type': 'text/plain'});
      response.end('not found\n');
      return;
    }
    const headers = {
      'content-type': types[path.extname(file)] || 'application/octet-stream',
      // The service worker keeps the files for offline play; the browser asks again each load.
      'cache-control': 'no-cache',
    };
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    if (gzip) headers['content-encoding'] = 'gzip';
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    const stream = fs.createReadStream(file);
    (gzip ? stream.pipe(zlib.createGzip({level: 9})) : stream).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
      resolve({server, url: `http://${shown}:${address.port}/`});
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const options = {root: 'build/web'};
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--root') options.root = args[++i];
    else if (args[i] === '--host') options.host = args[++i];
    else if (args[i] === '--port') options.port = Number(args[++i]);
    else {
      console.error('usage: node web/serve.mjs --root DIR [--host ADDR] [--port N]');
      process.exit(2);
    }
  }
  startServer(options).then(({url}) => {
    console.log(`Sightline is served at ${url}`);
    if (options.host === '0.0.0.0' || options.host === '::')
      console.log('From a phone on this network, open that address with this machine\'s network address.');
  }, (error) => {
    console.error(`cannot serve ${options.root}: ${error.message}`);
    process.exit(1);
  });
}
