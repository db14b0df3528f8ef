// What the browser test and the browser benchmark share: tilecross-server serving the bundle,
// Debian's chromium as a phone, and a finger on the game, which the page's hook
// (window.tilecross) reports on.
'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

function which(program) {
  if (program.includes('/')) {
    return fs.existsSync(program) ? program : null;
  }
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, program);
    if (dir && fs.existsSync(candidate)) {
      return candidate;
    }
  }
  return null;
}

// tilecross-server on a free loopback port, serving the bundle at / beside its endpoints.
function startServer(opts, folder) {
  const config = path.join(folder, 'server.json');
  fs.writeFileSync(config, JSON.stringify({ webRoot: path.resolve(opts.bundle) }));
  const server = spawn(opts.server, ['--config', config, '--listen', '127.0.0.1', '--port', '0',
    '--data-dir', path.join(folder, 'server'), '--season-dir', opts.seasons],
  { stdio: ['ignore', 'pipe', fs.openSync(path.join(folder, 'server.log'), 'w')] });
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /listening on 127\.0\.0\.1:(\d+)/.exec(seen);
      if (match) {
        resolve({ server, origin: `http://127.0.0.1:${match[1]}` });
      }
    });
    server.on('exit', (code) => reject(new Error(`tilecross-server ended (${code}); see ${folder}/server.log`)));
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class Phone {
  constructor(page, out) {
    this.page = page;
    this.out = out;
    this.shots = 0;
  }

  state() {
    return this.page.evaluate(() => window.tilecross.state());
  }

  // Waits until `test` holds for the game's state; fails naming `what`.
  async until(what, test, seconds = 40) {
    const end = Date.now() + seconds * 1000;
    let state;
    while (Date.now() < end) {
      state = await this.state();
      if (test(state)) {
        return state;
      }
      await sleep(100);
    }
    await this.shot('failed-' + what.replace(/\W+/g, '-'));
    throw new Error(`${what}: not within ${seconds} s; the state was ${JSON.stringify(state).slice(0, 2000)}`);
  }

  async started() {
    await this.page.waitForFunction(() => window.tilecross && window.Module &&
      window.Module.calledRun, null, { timeout: 120000 });
    await this.until('the first frame', (s) => s.frame > 2);
  }

  async shot(name) {
    this.shots += 1;
    const file = path.join(this.out, `${String(this.shots).padStart(2, '0')}-${name}.png`);
    await this.page.screenshot({ path: file });
  }

  // A finger's tap on the button that the script's "click NAME" would press.
  async tap(name) {
    const at = await this.page.evaluate((n) => window.tilecross.buttonCenter(n), name);
    assert(at, `no button '${name}' to tap`);
    await this.page.touchscreen.tap(at.x, at.y);
    await sleep(150);
  }

  // One finger down on the first point, through the others, up on the last: CSS pixels.
  // `beforeLift`, when given, runs just before the finger lifts.
  // `secondFinger`, when given, is a point where another finger rests after the first is down.
  async drag(points, beforeLift, secondFinger) {
    const cdp = await this.page.context().newCDPSession(this.page);
    let fingers = 1;
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: !p ? [] : fingers === 1 ? [{ x: p.x, y: p.y, id: 0 }]
        : [{ x: p.x, y: p.y, id: 0 }, { x: secondFinger.x, y: secondFinger.y, id: 1 }],
    });
    await touch('touchStart', points[0]);
    await sleep(60);
    if (secondFinger) {
      fingers = 2;
      await touch('touchStart', points[0]);
      await sleep(60);
    }
    for (let i = 1; i < points.length; ++i) {
      for (let step = 1; step <= 4; ++step) {
        const t = step / 4;
        await touch('touchMove', {
          x: points[i - 1].x + (points[i].x - points[i - 1].x) * t,
          y: points[i - 1].y + (points[i].y - points[i - 1].y) * t,
        });
        await sleep(40);
      }
    }
    await sleep(60);
    if (beforeLift) {
      await beforeLift();
    }
    await touch('touchEnd', null);
    await cdp.detach();
    await sleep(150);
  }
}

// The tiles that spell `word`, each next to the one before (across, up, down, diagonally) and
// none twice: a path over the letter board's tiles as the state dump gives them.
function tracePath(tiles, size, word) {
  const letters = Array.from(word);
  const byIndex = new Map(tiles.map((t) => [t.index, t]));
  const near = (a, b) => a !== b && Math.abs(Math.floor(a / size) - Math.floor(b / size)) <= 1 &&
    Math.abs((a % size) - (b % size)) <= 1;
  const walk = (pathSoFar) => {
    if (pathSoFar.length === letters.length) {
      return pathSoFar;
    }
    for (const tile of tiles) {
      const last = pathSoFar[pathSoFar.length - 1];
      if (tile.letter === letters[pathSoFar.length] && !pathSoFar.includes(tile.index) &&
          (last === undefined || near(last, tile.index))) {
        const found = walk([...pathSoFar, tile.index]);
        if (found) {
          return found;
        }
      }
    }
    return null;
  };
  const found = walk([]);
  return found && found.map((i) => byIndex.get(i));
}

// Drags every word of the board in play not yet found; with `secondFinger`, another finger
// rests on the board's last tile through the first word's drag.
async function solveByDrags(phone, secondFinger = false) {
  let first = true;
  for (;;) {
    const state = await phone.until('an unlocked board', (s) => !s.activeBoard ||
      s.popups.length > 0 || !s.letterBoard.locked);
    const board = state.activeBoard;
    if (!board || state.popups.length > 0) {
      return;
    }
    const next = board.words.findIndex((word, i) => !board.foundWords[i]);
    if (next < 0) {
      return;
    }
    const word = board.words[next];
    const tiles = tracePath(state.letterBoard.tiles, state.letterBoard.size, word);
    assert(tiles, `'${word}' cannot be traced on the board`);
    const points = [];
    for (const tile of tiles) {
      points.push(await phone.page.evaluate(([x, y]) => window.tilecross.designToPage(x, y),
        [tile.x, tile.y]));
    }
    let rest;
    if (secondFinger && first) {
      const last = state.letterBoard.tiles[state.letterBoard.tiles.length - 1];
      rest = await phone.page.evaluate(([x, y]) => window.tilecross.designToPage(x, y),
        [last.x, last.y]);
    }
    first = false;
    await phone.drag(points, null, rest);
    await phone.until(`'${word}' found`, (s) => !s.activeBoard ||
      s.activeBoard.foundWords[next] || s.popups.length > 0);
  }
}


// Debian's chromium, headless, with a fresh profile in `profile`, as a phone of 390 x 844 CSS
// pixels at pixel ratio 3 with a touch screen.
function launchPhone(browser, profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  return chromium.launchPersistentContext(profile, {
    executablePath: browser, headless: true, args,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
}

module.exports = { Phone, launchPhone, sleep, solveByDrags, startServer, tracePath, which };
