// A static file server for the web build's site, on 127.0.0.1 only.
//   node serve.js FOLDER [PORT]   (PORT 0 or none: any free port)
// Prints "serving http://127.0.0.1:PORT/" once it listens.
//
// Every answer carries validators (ETag, Last-Modified) and "no-cache", so
// a browser keeps the files and asks again with If-None-Match, which costs
// a 304 without a body when the file is unchanged. The build writes FILE.br
// and FILE.gz beside most files; a browser that accepts them gets the
// compressed copy (Content-Encoding), the one that is smallest.
//
// A request whose path cannot name a file of the site (not decodable, a
// NUL in it, longer than MAX_PATH_CHARS, or climbing out of the site's
// folder by its ".." steps) is answered 400; a failure while answering is
// answered 500. No request ends the server.
//
// The server counts what it sends (headers and bodies, bytes on the
// sockets) and keeps a line for each of its last answers, for the tests and
// the benchmark: server.bytesSent(), server.answers (the last
// MAX_ANSWERS_KEPT as [{ path, status, encoding, bytes }]),
// server.answerCount() (every answer so far) and server.answersSince(count).
// A refused path is kept cut to MAX_LOGGED_PATH_CHARS: a server that runs
// for days, or is sent long bad paths, keeps a bounded log.
'use strict';
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};
// The compressed copies by preference: brotli packs tighter than gzip.
const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

// The longest path taken, in characters as the request writes it: far
// beyond any file of the site, and short of the host's limit on a path.
// The query (a key script of a shared sky) is not counted.
const MAX_PATH_CHARS = 1024;

// The log of answers: the last this many, and of a path that names no
// file of the site its first this many characters (then "…").
const MAX_ANSWERS_KEPT = 1000;
const MAX_LOGGED_PATH_CHARS = 200;

// The answers' log: the last MAX_ANSWERS_KEPT, numbered from the first
// answer on; the oldest half goes when it is full.
class AnswerLog {
  constructor() {
    this.kept = [];
    this.firstKept = 0;
  }

  add(answer) {
    if (this.kept.length >= MAX_ANSWERS_KEPT) {
      const dropped = this.kept.length - MAX_ANSWERS_KEPT / 2;
      this.kept.splice(0, dropped);
      this.firstKept += dropped;
    }
    this.kept.push(answer);
  }

  count() {
    return this.firstKept + this.kept.length;
  }

  // The answers from number `count` on; throws when the log no longer
  // holds them all, so that none is missed unawares.
  since(count) {
    if (count < this.firstKept) {
      throw new Error('serve.js: answers ' + count + ' to ' + this.firstKept + ' are no longer kept');
    }
    return this.kept.slice(count - this.firstKept);
  }
}

// The path below the site's folder that a request's target names, its
// "." and ".." steps taken and a folder's index.html added
// ("/index.html"), or null when it names none.
function sitePath(target) {
  const queryAt = target.search(/[?#]/);
  const written = queryAt < 0 ? target : target.slice(0, queryAt);
  if (!written.startsWith('/') || written.length > MAX_PATH_CHARS) return null;
  let name;
  try {
    name = decodeURIComponent(written);
  } catch (e) {
    return null;  // a "%" without two hex digits, or bytes that are no UTF-8
  }
  if (name.includes('\0')) return null;
  const steps = [];
  const parts = name.split('/');
  for (const step of parts) {
    if (step === '' || step === '.') continue;
    if (step !== '..') steps.push(step);
    else if (steps.length === 0) return null;
    else steps.pop();
  }
  const last = parts[parts.length - 1];
  const folder = steps.length === 0 || last === '' || last === '.' || last === '..';
  return '/' + steps.join('/') + (folder ? (steps.length === 0 ? '' : '/') + 'index.html' : '');
}

// The encodings an Accept-Encoding header allows (q=0 refuses one).
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || '').split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (token && !(q && Number(q.slice(2)) === 0)) accepted.add(token);
  }
  return accepted;
}

// The file to send for `file`: the best compressed copy the request takes,
// or the file itself; null when there is none.
function representation(file, accepted) {
  const choices = ENCODINGS.filter((e) => accepted.has(e.name) || accepted.has('*'))
    .map((e) => ({ path: file + e.suffix, encoding: e.name }));
  choices.push({ path: file, encoding: null });
  for (const choice of choices) {
    try {
      const stat = fs.statSync(choice.path);
      if (stat.isFile()) return Object.assign(choice, { stat });
    } catch (e) {
      // not there: the next choice
    }
  }
  return null;
}

// A strong validator of one representation: the hash of its content, so
// that a rebuilt but unchanged file keeps its tag. Hashes are kept per
// file while its size and modification time stay the same.
const tags = new Map();
function entityTag(chosen) {
  const { stat } = chosen;
  const key = chosen.path + ' ' + stat.size + ' ' + stat.mtimeMs;
  let tag = tags.get(key);
  if (tag === undefined) {
    const hash = crypto.createHash('sha256').update(fs.readFileSync(chosen.path)).digest('base64url');
    tag = '"' + hash.slice(0, 22) + (chosen.encoding ? '-' + chosen.encoding : '') + '"';
    tags.set(key, tag);
  }
  return tag;
}

function notModified(request, tag, modified) {
  const match = request.headers['if-none-match'];
  if (match !== undefined) {
    return match.split(',').some((t) => t.trim() === tag || t.trim() === 'W/' + tag || t.trim() === '*');
  }
  const since = Date.parse(request.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(modified / 1000) <= Math.floor(since / 1000);
}

function serve(folder, port) {
  const root = path.resolve(folder);
  const sockets = new Set();
  let sentOnClosedSockets = 0;
  const answers = new AnswerLog();
  const answerRequest = (request, response) => {
    const name = sitePath(request.url);
    const refused = request.url.length > MAX_LOGGED_PATH_CHARS
      ? request.url.slice(0, MAX_LOGGED_PATH_CHARS) + '…' : request.url;
    const answer = { path: name === null ? refused : name, status: 0, encoding: null, bytes: 0 };
    answers.add(answer);
    const socketBefore = request.socket.bytesWritten;
    response.on('finish', () => {
      answer.status = response.statusCode;
      answer.bytes = request.socket.bytesWritten - socketBefore;
    });
    if (name === null) {
      response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad path\n');
      return;
    }
    // Only files inside the site's folder are served.
    const file = path.resolve(root, '.' + name);
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const chosen = representation(file, acceptedEncodings(request.headers['accept-encoding']));
    if (!chosen) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const tag = entityTag(chosen);
    const headers = {
      'Cache-Control': 'no-cache',
      ETag: tag,
      'Last-Modified': new Date(chosen.stat.mtimeMs).toUTCString(),
      Vary: 'Accept-Encoding',
    };
    if (notModified(request, tag, chosen.stat.mtimeMs)) {
      response.writeHead(304, headers).end();
      return;
    }
    fs.readFile(chosen.path, (error, body) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      answer.encoding = chosen.encoding;
      headers['Content-Type'] = TYPES[path.extname(file)] || 'application/octet-stream';
      headers['Content-Length'] = body.length;
      if (chosen.encoding) headers['Content-Encoding'] = chosen.encoding;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    });
  };
  const server = http.createServer((request, response) => {
    try {
      answerRequest(request, response);
    } catch (error) {
      // A file changed or went away while it was answered: this request
      // fails, the server goes on.
      console.error('serve.js: ' + request.url.slice(0, MAX_LOGGED_PATH_CHARS) + ': ' + error.message);
      if (!response.headersSent) response.writeHead(500, { 'Content-Type': 'text/plain' }).end('server error\n');
      else response.destroy();
    }
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => {
      sentOnClosedSockets += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  Object.defineProperty(server, 'answers', { get: () => answers.kept });
  server.answerCount = () => answers.count();
  server.answersSince = (count) => answers.since(count);
  // Every byte written to the browser so far.
  server.bytesSent = () => {
    let sent = sentOnClosedSockets;
    for (const socket of sockets) sent += socket.bytesWritten;
    return sent;
  };
  // Stops listening and drops the open connections, as a server gone away.
  server.shutDown = () => new Promise((resolve) => {
    server.close(() => resolve());
    for (const socket of sockets) socket.destroy();
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const folder = process.argv[2];
  const port = Number(process.argv[3] || 0);
  if (!folder) {
    console.error('usage: node serve.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, port).then((server) => {
    console.log('serving http://127.0.0.1:' + server.address().port + '/');
  });
}
