// The browser bundle's figures, in Debian's chromium, headless, as a phone (390 x 844 CSS
// pixels, pixel ratio 3, touch), served from loopback by tilecross-server:
//   - the bundle's size, each file compressed as a server sends it (gzip -9 and brotli);
//   - navigation to the first frame, first visit (fresh profile) and later visit (the
//     service worker's cache): the page's clock when the game handed its first frame to the
//     browser, from the navigation's start (not when the compositor showed it);
//   - memory after a level in each language: the WebAssembly memory plus the page's
//     JavaScript heap with the buffers it holds (chromium's Runtime.getHeapUsage);
//   - the game's frame times while letters fly (a word found, the second after the finger
//     lifts), p50 / p99 / max, without and with chromium's 4x CPU throttling.
//
//   node bench/web/bench.js --server PATH --bundle DIR --seasons DIR [--runs N]
// scripts/web-bench.sh builds what it needs and runs it.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const tests = path.join(__dirname, '..', '..', 'tests', 'web');
const { launchPhone, Phone, sleep, startServer, tracePath, which } =
  require(path.join(tests, 'phone'));

function options() {
  const args = process.argv.slice(2);
  const named = { runs: '5', chromium: 'chromium' };
  for (let i = 0; i + 1 < args.length; i += 2) {
    named[args[i].replace(/^--/, '')] = args[i + 1];
  }
  named.runs = Number(named.runs);
  return named;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const median = (values) => percentile(values, 50);
const mb = (bytes) => (bytes / 1e6).toFixed(2);

function bundleSizes(bundle) {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  const rows = [];
  for (const file of fs.readdirSync(bundle).sort()) {
    const data = fs.readFileSync(path.join(bundle, file));
    const g = zlib.gzipSync(data, { level: 9 }).length;
    const b = zlib.brotliCompressSync(data, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 },
    }).length;
    raw += data.length;
    gzip += g;
    brotli += b;
    rows.push(`  ${file.padEnd(22)} ${mb(data.length).padStart(6)} MB raw, ${mb(g).padStart(6)} gzip, ${mb(b).padStart(6)} brotli`);
  }
  return { raw, gzip, brotli, rows };
}

async function firstFrame(page, url) {
  await page.goto(url);
  const phone = new Phone(page, os.tmpdir());
  await phone.started();
  return (await page.evaluate(() => window.tilecross.frameReport())).firstPresentMs;
}

async function memory(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  const wasm = await page.evaluate(() => window.Module.HEAP8.length);
  // The heap's objects and the buffers they hold outside it (the data folder's files).
  const js = heap.usedSize + (heap.backingStorageSize || 0);
  return { wasm, js, total: wasm + js };
}

// Letters fly for a word found: the frames from the finger's lift to a second after.
async function flightFrames(phone) {
  const state = await phone.until('a board to play', (s) => s.activeBoard &&
    !s.letterBoard.locked && s.popups.length === 0);
  const board = state.activeBoard;
  const next = board.words.findIndex((word, i) => !board.foundWords[i]);
  const tiles = tracePath(state.letterBoard.tiles, state.letterBoard.size, board.words[next]);
  const points = [];
  for (const tile of tiles) {
    points.push(await phone.page.evaluate(([x, y]) => window.tilecross.designToPage(x, y),
      [tile.x, tile.y]));
  }
  await phone.drag(points, async () => {
    await phone.page.evaluate(() => window.tilecross.frameReport());
  });
  await sleep(1000);
  return (await phone.page.evaluate(() => window.tilecross.frameReport())).frameMs;
}

async function main() {
  const opts = options();
  const browser = which(opts.chromium);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tilecross-web-bench-'));
  const { server, origin } = await startServer(opts, folder);
  const lines = [];
  try {
    const sizes = bundleSizes(opts.bundle);
    lines.push(`bundle: ${mb(sizes.raw)} MB raw, ${mb(sizes.gzip)} MB gzip -9, ${mb(sizes.brotli)} MB brotli 11`);
    lines.push(...sizes.rows);

    const first = [];
    const later = [];
    for (let run = 0; run < opts.runs; ++run) {
      const context = await launchPhone(browser, path.join(folder, `profile-${run}`));
      const page = context.pages()[0] || await context.newPage();
      first.push(await firstFrame(page, origin + '/?lang=en'));
      await page.evaluate(() => navigator.serviceWorker.ready);
      await sleep(500);
      later.push(await firstFrame(page, origin + '/?lang=en'));
      await context.close();
    }
    const list = (values) => values.map((v) => v.toFixed(0)).join(', ');
    lines.push(`first frame, first visit: median ${median(first).toFixed(0)} ms (${list(first)})`);
    lines.push(`first frame, later visit: median ${median(later).toFixed(0)} ms (${list(later)})`);

    // Each language from a first start: its first levels played by finger, the frames of
    // every word's flight kept, the memory taken once the first level is done.
    const play = async (lang, rate, levels) => {
      const context = await launchPhone(browser, path.join(folder, `profile-${lang}-${rate}`));
      const page = context.pages()[0] || await context.newPage();
      const phone = new Phone(page, os.tmpdir());
      await page.goto(`${origin}/?lang=${lang}&seed=3`);
      await phone.started();
      await phone.until('the main screen', (s) => s.screen === 'main');
      await phone.tap('Continue');
      await phone.until('the tutorial', (s) => s.screen === 'game' && s.popups.length > 0);
      await sleep(500);
      while ((await phone.state()).popups.length > 0) {
        await phone.tap('close');
        await sleep(400);
      }
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      const frames = [];
      let used = null;
      for (let level = 0; level < levels; ++level) {
        for (;;) {
          const state = await phone.until(`level ${level + 1}`, (s) => s.popups.length > 0 ||
            (s.activeBoard && s.activeBoard.levelIndex === level && !s.letterBoard.locked));
          if (state.popups.length > 0) {
            break;
          }
          frames.push(...await flightFrames(phone));
          await phone.until('the word found', (s) => s.popups.length > 0 ||
            s.activeBoard.foundWords.filter(Boolean).length >
              state.activeBoard.foundWords.filter(Boolean).length);
        }
        await sleep(2000);
        if (level === 0) {
          used = await memory(page);
        }
        await phone.tap('continue');
        await phone.until('the finish popup closed', (s) => s.popups.length === 0);
      }
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      await context.close();
      return { frames, used };
    };
    for (const rate of [1, 4]) {
      const { frames, used } = await play('en', rate, 3);
      lines.push(`frame time while letters fly, levels 1-3 (en), CPU throttling ${rate}x: ` +
        `${frames.length} frames, p50 ${percentile(frames, 50).toFixed(1)} ms, ` +
        `p99 ${percentile(frames, 99).toFixed(1)} ms, max ${Math.max(...frames).toFixed(1)} ms`);
      if (rate === 1) {
        lines.push(`memory after level 1 (en): ${mb(used.total)} MB (WebAssembly ${mb(used.wasm)} MB + JavaScript heap ${mb(used.js)} MB)`);
      }
    }
    const { used } = await play('tr', 1, 1);
    lines.push(`memory after level 1 (tr): ${mb(used.total)} MB (WebAssembly ${mb(used.wasm)} MB + JavaScript heap ${mb(used.js)} MB)`);
  } finally {
    server.kill('SIGTERM');
    fs.rmSync(folder, { recursive: true, force: true });
  }
  console.log(lines.join('\n'));
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
