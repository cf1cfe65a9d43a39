// Plays the browser build in Debian's Chromium as a phone player would: real touch events through the
// DevTools protocol tap through the privacy question and the menu, then one finger holds the joystick
// while another drags on the look pad. The game's trace, written to the console, shows what happened.
//
//   node tests/web/play.mjs [--site build/web/site] [--shots docs/screenshots] [--keep-going]
//
// Exits 0 when the player walked and turned in the house, 1 otherwise (with the reason).
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, existsSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const argv = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 && argv[i + 1] ? argv[i + 1] : fallback;
};
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const site = path.resolve(opt('--site', path.join(root, 'build/web/site')));
const shots = opt('--shots', '');
if (!existsSync(path.join(site, 'moathouse.wasm'))) {
  console.error(`web test: no build in ${site}; run scripts/web --build first`);
  process.exit(2);
}

// A small static server on a free loopback port.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml' };
const server = createServer(async (req, res) => {
  const file = path.join(site, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, ''));
  const name = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
  if (!name.startsWith(site)) { res.writeHead(403); res.end(); return; }
  try {
    const body = await readFile(name);
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const port = server.address().port;

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try { return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim(); }
  catch { return ''; }
}
const exe = chromiumPath();
if (!exe) {
  console.error('web test: chromium not found on PATH (scripts/setup --web installs it), or set CHROMIUM');
  process.exit(2);
}

const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required',
  '--window-size=1280,720'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: exe, headless: true, args });
const t0 = Date.now();
const secs = () => ((Date.now() - t0) / 1000).toFixed(1);
let failed = '';
const events = [];
try {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156 Mobile Safari/537.36',
  });
  const waiters = [];
  page.on('console', (msg) => {
    const text = msg.text();
    if (text.startsWith('{')) {
      try {
        const e = JSON.parse(text);
        events.push(e);
        for (const w of waiters.slice()) if (w.test(e)) { drop(w); w.ok(e); }
      } catch { /* not a trace line */ }
    } else if (msg.type() === 'error' || msg.type() === 'warning') {
      console.log(`[${secs()} s] page: ${text}`);
    }
  });
  page.on('pageerror', (err) => console.log(`[${secs()} s] page error: ${err.message}`));
  const seen = (test) => events.find(test);
  // A waiter leaves the list once: when it is met, or when it gives up. (A give-up that spliced at
  // indexOf -1 would take away whichever waiter happened to be last.)
  const drop = (w) => { const i = waiters.indexOf(w); if (i >= 0) waiters.splice(i, 1); };
  const waitFor = (what, test, seconds) => {
    const hit = seen(test);
    if (hit) return Promise.resolve(hit);
    return new Promise((ok, no) => {
      const w = { test, ok: (e) => { clearTimeout(timer); ok(e); } };
      waiters.push(w);
      const timer = setTimeout(() => { drop(w); no(new Error(`no ${what} within ${seconds} s`)); }, seconds * 1000);
    });
  };
  // Waits for `test` while the game runs: gives up when `gameSeconds` of game time have gone by without
  // it, or when no trace line came for `stallSeconds` of wall time. Prints where the game is every 15 s.
  const gameTime = () => events.at(-1)?.time ?? 0;
  const waitForGameTime = (what, test, gameSeconds, stallSeconds) => {
    const hit = seen(test);
    if (hit) return Promise.resolve(hit);
    const from = gameTime();
    return new Promise((ok, no) => {
      let lastCount = events.length;
      let lastNew = Date.now();
      let lastShown = Date.now();
      const w = { test, ok: (e) => { clearInterval(timer); ok(e); } };
      waiters.push(w);
      const timer = setInterval(() => {
        if (events.length !== lastCount) { lastCount = events.length; lastNew = Date.now(); }
        const gone = gameTime() - from;
        if (Date.now() - lastShown >= 15000) {
          lastShown = Date.now();
          console.log(`[${secs()} s] waiting for ${what}: ${gone.toFixed(1)} s of game time so far`);
        }
        const stalled = (Date.now() - lastNew) / 1000 > stallSeconds;
        if (gone > gameSeconds || stalled) {
          clearInterval(timer);
          drop(w);
          const last = events.slice(-8).map((e) => `  ${e.time} ${e.cat} ${JSON.stringify(e.data)}`).join('\n');
          no(new Error(`no ${what} after ${gone.toFixed(1)} s of game time${stalled ? ` (no trace line for ${stallSeconds} s)` : ''}; the last trace lines:\n${last}`));
        }
      }, 500);
    });
  };
  const scene = (name) => (e) => e.cat === 'scene' && e.data?.event === 'load' && e.data?.name === name;
  const stored = (key) => (e) => e.cat === 'prefs' && e.data?.key === key;

  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 8, radiusY: 8, force: 1 })),
  });
  const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
  const tap = async (x, y) => {
    await touch('touchStart', [[x, y, 1]]);
    await sleep(90);
    await touch('touchEnd', []);
    await sleep(150);
  };
  // Taps until the trace shows `test` (a frame may drop a tap on a slow machine).
  const tapUntil = async (what, x, y, test, tries = 12) => {
    for (let i = 0; i < tries; i++) {
      if (seen(test)) return;
      await tap(x, y);
      await sleep(900);
    }
    if (!seen(test)) throw new Error(`tapping at ${x},${y} did not give ${what}`);
  };

  await page.goto(`http://127.0.0.1:${port}/?trace=1&cats=scene,prefs,obj,pose&seed=7`);
  await waitFor('Splash scene', scene('Splash'), 60);
  console.log(`[${secs()} s] splash`);
  // The first launch asks the privacy question when the splash is over.
  await waitFor('Menu scene', scene('Menu'), 40).catch(() => {});
  await sleep(1500);
  await tapUntil('the privacy answer', 470, 460, stored('GDPRoption'));
  const menuAt = secs();
  console.log(`[${menuAt} s] menu, privacy answered`);
  if (shots) { mkdirSync(shots, { recursive: true }); await page.screenshot({ path: path.join(shots, 'web-menu.png') }); }
  await tap(250, 340);  // Play
  await sleep(800);
  await tapUntil('Normal chosen', 272, 262, stored('DifficultyData'));
  await tapUntil('the house', 408, 636, scene('Scene'), 6);  // Continue
  console.log(`[${secs()} s] the house is loading`);
  // The intro film: its skip button comes up after a few seconds of the film. The player's camera may
  // be the one drawn on the house's first frame, before the film's camera takes over, so the skip is
  // read from the button itself: tapped until it goes away again.
  const objEvent = (what, name) => (e) => e.cat === 'obj' && e.data?.event === what && e.data?.name === name;
  await waitForGameTime('the skip button', objEvent('show', 'SkipIntroButton'), 40, 90);
  const shownAt = events.findIndex(objEvent('show', 'SkipIntroButton'));
  const skipGone = (e) => objEvent('hide', 'SkipIntroButton')(e) && events.indexOf(e) > shownAt;
  for (let i = 0; i < 40 && !seen(skipGone); i++) {
    await tap(640, 650);
    await sleep(1500);
  }
  if (!seen(skipGone)) throw new Error('tapping the skip button did not skip the intro');
  const playerView = (e) => e.cat === 'pose' && e.data?.name === 'Main Camera' && events.indexOf(e) > shownAt;
  await waitForGameTime("the player's own view", playerView, 10, 90);
  console.log(`[${secs()} s] intro skipped`);
  // The day's title cards, then the wake-up: the joystick comes back with the controls, about 15 s of
  // game time after the skip. Software WebGL may draw the house at a frame or two a second, so the
  // wait is counted in game time; it fails when the game stops moving or the controls stay away.
  await waitForGameTime('the joystick', (e) => e.cat === 'obj' && e.data?.event === 'show' && e.data?.name === 'JoystickParent', 60, 90);
  await sleep(1500);
  console.log(`[${secs()} s] the controls are back`);
  // The house as the player wakes in it, before the fingers turn the view to a wall.
  if (shots) await page.screenshot({ path: path.join(shots, 'web-house.png') });
  const before = events.filter((e) => e.cat === 'pose').at(-1);
  if (!before) throw new Error('no camera pose in the trace');
  console.log(`[${secs()} s] before: ${JSON.stringify(before.data)}`);

  // Two fingers at once: the left holds the joystick forward, the right drags across the look pad.
  const stick = [210, 520];
  const look = [820, 250];
  await touch('touchStart', [[stick[0], stick[1], 1]]);
  await sleep(100);
  await touch('touchMove', [[stick[0], stick[1] - 110, 1]]);
  await touch('touchStart', [[stick[0], stick[1] - 110, 1], [look[0], look[1], 2]]);
  for (let i = 1; i <= 30; i++) {
    await touch('touchMove', [[stick[0], stick[1] - 110, 1], [look[0] + i * 8, look[1], 2]]);
    await sleep(60);
  }
  await touch('touchEnd', [[stick[0], stick[1] - 110, 1]]);
  await sleep(2500);
  await touch('touchEnd', []);
  await sleep(1500);
  const after = events.filter((e) => e.cat === 'pose').at(-1);
  console.log(`[${secs()} s] after: ${JSON.stringify(after.data)}`);

  const walked = Math.hypot(after.data.x - before.data.x, after.data.z - before.data.z);
  let turned = Math.abs(after.data.yaw - before.data.yaw) % 360;
  turned = Math.min(turned, 360 - turned);
  console.log(`web test: walked ${walked.toFixed(2)} m, turned ${turned.toFixed(1)} degrees; menu after ${menuAt} s`);
  if (walked < 0.5) failed = `the player did not walk (${walked.toFixed(2)} m)`;
  else if (turned < 5) failed = `the player did not turn (${turned.toFixed(1)} degrees)`;

  // Frame time in the house, measured by the page over a few seconds.
  const fps = await page.evaluate(() => new Promise((ok) => {
    let n = 0;
    const start = performance.now();
    const step = () => { n++; if (performance.now() - start < 4000) requestAnimationFrame(step); else ok(n / ((performance.now() - start) / 1000)); };
    requestAnimationFrame(step);
  }));
  console.log(`web test: ${fps.toFixed(1)} frames a second in the house (headless Chromium, software WebGL)`);
} catch (err) {
  failed = err.message;
  // The whole trace of a failed run, for reading what the game did.
  const file = path.join(root, 'build', 'web', 'play-trace.jsonl');
  mkdirSync(path.dirname(file), { recursive: true });
  writeFileSync(file, events.map((e) => JSON.stringify(e)).join('\n') + '\n');
  console.error(`web test: the run's trace is in ${file}`);
} finally {
  await browser.close();
  server.close();
}
if (failed) {
  console.error(`web test: FAILED: ${failed}`);
  process.exit(1);
}
console.log('web test: passed');
