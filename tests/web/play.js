// Plays the browser bundle in Debian's chromium, headless, as a phone (390 x 844 CSS pixels,
// pixel ratio 3, touch), served with the weekly puzzle by the game's own tilecross-server:
// a first start shows the language screen; English is chosen and the tutorial closed by
// taps; level 1 is solved by finger drags over its tiles; the finish popup pays; a reload
// comes back to level 2 with the gold; the weekly puzzle has come from the server; a reload
// with the network cut still plays. The game's state is read through the page's hook to the
// state dump of the desktop's scripts; the screenshots of each step are kept.
//
//   node play.js --server PATH --bundle DIR --seasons DIR --out DIR [--chromium PATH]
'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const SKIP = 77;
let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (error) {
  console.log('skipped: playwright-core is not installed (scripts/setup.sh installs it)');
  process.exit(SKIP);
}

function options() {
  const args = process.argv.slice(2);
  const named = {};
  for (let i = 0; i + 1 < args.length; i += 2) {
    named[args[i].replace(/^--/, '')] = args[i + 1];
  }
  for (const key of ['server', 'bundle', 'seasons', 'out']) {
    if (!named[key]) {
      console.error('usage: node play.js --server PATH --bundle DIR --seasons DIR --out DIR');
      process.exit(2);
    }
  }
  named.chromium = named.chromium || 'chromium';
  return named;
}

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
  async until(what, test, seconds = 20) {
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
      window.Module.calledRun, null, { timeout: 60000 });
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
  async drag(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 0 }] : [] });
    await touch('touchStart', points[0]);
    await sleep(60);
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

async function solveByDrags(phone) {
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
    await phone.drag(points);
    await phone.until(`'${word}' found`, (s) => !s.activeBoard ||
      s.activeBoard.foundWords[next] || s.popups.length > 0);
  }
}

async function main() {
  const opts = options();
  const browser = which(opts.chromium);
  if (!browser || !fs.existsSync(path.join(opts.bundle, 'tilecross.wasm'))) {
    console.log(`skipped: ${browser ? 'no bundle in ' + opts.bundle + ' (scripts/web.sh --build-only)' : 'no chromium'}`);
    process.exit(SKIP);
  }
  fs.mkdirSync(opts.out, { recursive: true });
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tilecross-web-'));
  const { server, origin } = await startServer(opts, folder);
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  const context = await chromium.launchPersistentContext(path.join(folder, 'profile'), {
    executablePath: browser, headless: true, args,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const logs = [];
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('console', (message) => logs.push(message.text()));
    page.on('pageerror', (error) => logs.push('page error: ' + error.message));
    const phone = new Phone(page, opts.out);

    await page.goto(origin + '/?seed=7');
    await phone.started();
    let state = await phone.until('the language screen', (s) => s.screen === 'language');
    const shown = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, css: c.getBoundingClientRect().width };
    });
    assert.deepStrictEqual([shown.width, shown.height, shown.css], [1170, 2532, 390],
      'the canvas has the screen\'s pixels');
    await phone.shot('language');

    await phone.tap('en');
    await phone.tap('Confirm');
    state = await phone.until('the main screen in English', (s) => s.screen === 'main');
    assert.strictEqual(state.language, 'en');
    await phone.shot('main');
    const golds = state.currentGolds;

    await phone.tap('Continue');
    await phone.until('the tutorial', (s) => s.screen === 'game' && s.popups.length > 0);
    await sleep(600);
    await phone.shot('tutorial');
    while ((await phone.state()).popups.length > 0) {
      await phone.tap('close');
      await sleep(400);
    }
    await phone.shot('level-1');

    await solveByDrags(phone);
    state = await phone.until('the finish popup', (s) => s.popups.length > 0);
    await sleep(1500);
    await phone.shot('finish');
    await phone.tap('continue');
    state = await phone.until('the gold of the finish popup', (s) => s.currentGolds > golds);
    const earned = state.currentGolds;
    assert.strictEqual(state.activeLevelIndex, 1, 'the player is on level 2');
    await sleep(1000);
    await page.evaluate(() => window.tilecross.synced());

    await page.reload();
    await phone.started();
    state = await phone.until('the main screen after a reload', (s) => s.screen === 'main');
    assert.strictEqual(state.language, 'en');
    assert.strictEqual(state.activeLevelIndex, 1, 'a reload comes back to level 2');
    assert.strictEqual(state.currentGolds, earned, 'a reload keeps the gold earned');
    await phone.shot('reloaded');

    // The weekly puzzle is asked for at a start from the fourth level on: levels 2 and 3
    // are played by finger too, then the game starts again.
    await phone.tap('Continue');
    for (const level of [1, 2]) {
      await phone.until(`level ${level + 1}`, (s) => s.screen === 'game' && s.activeBoard &&
        s.activeBoard.levelIndex === level);
      await solveByDrags(phone);
      await phone.until(`the finish popup of level ${level + 1}`, (s) => s.popups.length > 0);
      await sleep(1500);
      await phone.tap('continue');
      await phone.until(`the progress past level ${level + 1}`,
        (s) => s.activeLevelIndex === level + 1 && s.popups.length === 0);
    }
    await sleep(1000);
    await page.evaluate(() => window.tilecross.synced());
    await page.reload();
    await phone.started();
    state = await phone.until('the weekly puzzle from tilecross-server',
      (s) => s.screen === 'main' && s.weeklyLevel !== '');
    await sleep(500);
    await phone.shot('weekly-offered');
    await phone.tap('Weekly');
    state = await phone.until('the weekly board', (s) => s.screen === 'game' && s.activeBoard &&
      s.activeBoard.categoryId === -1);
    await sleep(1500);
    await phone.shot('weekly');

    // The service worker has the bundle since the first visit.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.evaluate(() => window.tilecross.synced());
    await context.setOffline(true);
    await page.reload();
    await phone.started();
    state = await phone.until('the main screen offline', (s) => s.screen === 'main');
    assert.strictEqual(state.activeLevelIndex, 3);
    await phone.tap('Continue');
    state = await phone.until('level 4 offline', (s) => s.screen === 'game' && s.activeBoard &&
      s.activeBoard.categoryId === 1 && s.activeBoard.levelIndex === 3);
    await solveByDrags(phone);
    await phone.until('the finish popup of level 4 offline', (s) => s.popups.length > 0);
    await sleep(1500);
    await phone.shot('offline-level-4');
    await context.setOffline(false);
    console.log(`passed: ${phone.shots} screenshots in ${opts.out}`);
  } catch (error) {
    console.error(error.stack || String(error));
    console.error('The page said:\n  ' + logs.filter((l) => !/GL Driver|WebGL|ScriptProcessor/.test(l)).slice(-40).join('\n  '));
    process.exitCode = 1;
  } finally {
    await context.close();
    server.kill('SIGTERM');
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
