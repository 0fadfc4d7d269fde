// The browser test's phone: Debian's Chromium, headless, driven through the DevTools protocol by
// puppeteer-core (which never downloads a browser), showing the web build as a phone does
// (390 x 844 CSS pixels, pixel ratio 3, mobile, touch), and what the test reads off the page.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

// A phone of 390 x 844 CSS pixels at its pixel ratio of 3 (SIGHTLINE_WEB_RATIO sets another).
// Chromium's software WebGL cannot fill its 3.5 million pixels sixty times a second; the game's
// render scale draws fewer and the browser stretches them to the canvas.
const ratio = Number(process.env.SIGHTLINE_WEB_RATIO || 3);
export const phone = {width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true, hasTouch: true};
const userAgent =
  'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36';

// The browser: $CHROMIUM, else chromium on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

export function newProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'sightline-browser-'));
}

// Headless Chromium with a profile folder of its own (a second launch with the same folder
// finds the same storage). Its software WebGL needs --enable-unsafe-swiftshader; the machine's
// network is closed, so nothing runs in the background that would reach out.
export async function launch(profile) {
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-gpu',
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--disable-quic'];
  // Chromium will not start its sandbox as root; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromiumPath(), headless: true, userDataDir: profile,
                           args, protocolTimeout: 120000});
}

export async function openPhonePage(browser, url, {deviceScaleFactor = phone.deviceScaleFactor} = {}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.log('page error:', error.message));
  // SIGHTLINE_WEB_CONSOLE=1 shows what the page logs.
  if (process.env.SIGHTLINE_WEB_CONSOLE) page.on('console', (m) => console.log('page:', m.text()));
  await page.emulate({viewport: {...phone, deviceScaleFactor}, userAgent});
  await page.goto(url);
  await page.waitForFunction(() => window.sightline && window.sightline.firstFrameMs && window.sightline.state,
                              {timeout: 60000});
  return page;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export const state = (page) => page.evaluate(() => window.sightline.state());
export const centre = (e) => ({x: (e.left + e.right) / 2, y: (e.top + e.bottom) / 2});
export const onScreen = (e, s) =>
  e.right > 0 && e.left < s.cssWidth && e.bottom > 0 && e.top < s.cssHeight;
// The first UI element on screen that passes `test` (none before the game has started).
export const shown = (s, test) => (s.elements || []).find((e) => onScreen(e, s) && test(e));

// A touch at a CSS point: a finger down and up (the game takes the finger coming down).
export async function tap(page, point) {
  await page.touchscreen.tap(point.x, point.y);
}

// Waits until `find(state)` gives something, and returns it.
export async function waitFor(page, find, what, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const found = find(await state(page));
    if (found) return found;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The game paused on one frame: what it shows and the screen's pixels of that same frame.
export async function frame(page) {
  await page.evaluate(() => window.sightline.pause(true));
  try {
    // The paused page keeps showing the last frame it drew.
    await sleep(50);
    const s = await state(page);
    const png = PNG.sync.read(Buffer.from(await page.screenshot({type: 'png'})));
    return {state: s, png};
  } finally {
    await page.evaluate(() => window.sightline.pause(false));
  }
}

// The colour at a CSS point of a screenshot, [r, g, b] from 0 to 255.
export function pixel(shot, point) {
  const ratio = shot.png.width / shot.state.cssWidth;
  const x = Math.min(shot.png.width - 1, Math.max(0, Math.round(point.x * ratio)));
  const y = Math.min(shot.png.height - 1, Math.max(0, Math.round(point.y * ratio)));
  const i = (y * shot.png.width + x) * 4;
  return [shot.png.data[i], shot.png.data[i + 1], shot.png.data[i + 2]];
}

// Every pixel of a CSS rectangle, for comparing two pictures of it.
export function region(shot, rect) {
  const ratio = shot.png.width / shot.state.cssWidth;
  const out = [];
  for (let y = Math.round(rect.top * ratio); y < Math.round(rect.bottom * ratio); ++y)
    for (let x = Math.round(rect.left * ratio); x < Math.round(rect.right * ratio); ++x) {
      const i = (y * shot.png.width + x) * 4;
      out.push(shot.png.data[i], shot.png.data[i + 1], shot.png.data[i + 2]);
    }
  return out;
}

// The native program for replays: $SIGHTLINE_PROGRAM, else the optimised build's.
export function nativeProgram(root) {
  const program = process.env.SIGHTLINE_PROGRAM || path.join(root, 'build/release/sightline');
  if (!fs.existsSync(program)) throw new Error(`no native program at ${program} (run scripts/build)`);
  return program;
}

export function runNative(root, args) {
  return execFileSync(nativeProgram(root), ['--content', path.join(root, 'content'), ...args],
                      {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
}

// A file of the game's data folder as IndexedDB holds it (what a reload would find), as text;
// null when it is not there. The folder's files are the records of emscripten's IDBFS database
// named after the folder, keyed by their paths.
export function storedFile(page, name) {
  return page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(null);
        return;
      }
      const request = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/data/' + file);
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        db.close();
        const entry = request.result;
        resolve(entry && entry.contents ? new TextDecoder().decode(entry.contents) : null);
      };
    };
  }), name);
}

// A file of the game's data folder as the game has written it (in memory), as text; null when
// it is not there.
export async function writtenFile(page, name) {
  const base64 = await page.evaluate((file) => window.sightline.dataFile(file), name);
  return base64 === null ? null : Buffer.from(base64, 'base64').toString('utf8');
}
