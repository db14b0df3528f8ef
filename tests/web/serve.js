// Serves a folder over HTTP on a free port: the browser bundle, when no tilecross-server is
// at hand to serve it (scripts/web.sh). Prints the address; Ctrl-C stops it.
//   node tests/web/serve.js FOLDER [HOST]
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');
const os = require('os');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

function serve(root, host, port = 0) {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    } catch (error) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) {
      name += 'index.html';
    }
    const file = path.join(root, path.normalize(name));
    // Nothing outside the folder, whatever the address says.
    if (!file.startsWith(root + path.sep) || request.method !== 'GET') {
      response.writeHead(request.method !== 'GET' ? 405 : 404).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        // The service worker keeps the game; the server never lets a stale copy stand.
        'Cache-Control': 'no-cache',
      });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const [root, host = '127.0.0.1'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node serve.js FOLDER [HOST]');
    process.exit(2);
  }
  serve(root, host).then((server) => {
    const port = server.address().port;
    console.log(`Tilecross is served at http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${port}/`);
    if (host === '0.0.0.0') {
      for (const list of Object.values(os.networkInterfaces())) {
        for (const address of list) {
          if (address.family === 'IPv4' && !address.internal) {
            console.log(`  on the local network: http://${address.address}:${port}/`);
          }
        }
      }
    }
    console.log('Ctrl-C stops it.');
  });
}
