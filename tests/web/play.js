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
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Phone, launchPhone, sleep, solveByDrags, startServer, which } = require('./phone');
const SKIP = 77;
try {
  require.resolve('playwright-core');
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

async function main() {
  const opts = options();
  const browser = which(opts.chromium);
  if (!browser || !fs.existsSync(path.join(opts.bundle, 'tilecross.wasm'))) {
    console.log(`skipped: ${browser ? 'no bundle in ' + opts.bundle + ' (scripts/web.sh --build-only)' : 'no chromium'}`);
    process.exit(SKIP);
  }
  fs.mkdirSync(opts.out, { recursive: true });
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tilecross-web-'));
  // A copy of the bundle is served, so that a new version of it can be put in its place.
  const served = path.join(folder, 'bundle');
  fs.cpSync(opts.bundle, served, { recursive: true });
  const { server, origin } = await startServer({ ...opts, bundle: served }, folder);
  const context = await launchPhone(browser, path.join(folder, 'profile'));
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
      // On level 2 a second finger rests on the board through the first word: it is ignored.
      await solveByDrags(phone, level === 1);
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

    // A larger phone, or the same turned: the canvas follows with the screen's pixels.
    await page.setViewportSize({ width: 430, height: 932 });
    await phone.until('the window at 430 x 932', (s) => s.window.width === 1290 &&
      s.window.height === 2796);
    await sleep(800);
    await phone.shot('430x932');

    // A new version on the server: the service worker fetches it at the next visit and the
    // game takes it at the start after that, with the progress as it was.
    const page2 = fs.readFileSync(path.join(served, 'index.html'), 'utf8')
      .replace('<title>', '<meta name="tilecross-test" content="new version">\n<title>');
    fs.writeFileSync(path.join(served, 'index.html'), page2);
    const worker = fs.readFileSync(path.join(served, 'sw.js'), 'utf8')
      .replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-new'");
    fs.writeFileSync(path.join(served, 'sw.js'), worker);
    const isNew = () => page.evaluate(() =>
      document.querySelector('meta[name="tilecross-test"]') !== null);
    await page.reload();
    await phone.started();
    assert(!await isNew(), 'the version in use stays until the next start');
    // The worker now installs the new version beside the old; a start after that takes it.
    let starts = 0;
    while (!await isNew()) {
      assert(++starts <= 5, 'the new version is not taken at a later start');
      await sleep(1000);
      await page.reload();
      await page.waitForFunction(() => window.tilecross && window.Module &&
        window.Module.calledRun, null, { timeout: 120000 });
    }
    await phone.started();
    state = await phone.until('the main screen of the new version', (s) => s.screen === 'main');
    assert.strictEqual(state.activeLevelIndex, 4, 'the new version keeps the progress');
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
