// The web build in a real browser, played as a phone by touch: level 1 from the consent window to
// the win screen with checks of the screen's pixels, a reload that goes on from the save, a
// browser killed while it saves, recordings that replay across the browser and the native
// program, and offline play from the service worker's cache. (Its figures of speed and size are
// bench/web's.)
//   node --test tests/web/browser_test.mjs   (after scripts/web and scripts/build)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {startServer} from '../../web/serve.mjs';
import {centre, frame, launch, newProfile, onScreen, openPhonePage, pixel, region, runNative, shown, sleep,
        state, storedFile, tap, waitFor, writtenFile} from './phone.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webRoot = process.env.SIGHTLINE_WEB_ROOT || path.join(root, 'build/web');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sightline-web-test-'));
const profile = newProfile();
let server, url, browser, page;
// What the first test's run left for the later ones.
const played = {};

before(async () => {
  ({server, url} = await startServer({root: webRoot, port: 0}));
  browser = await launch(profile);
});

after(async () => {
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  fs.rmSync(work, {recursive: true, force: true});
  fs.rmSync(profile, {recursive: true, force: true});
});

// The part of the segment from `a` to `b` (CSS points) inside the screen, a pixel in from its
// edges: its ends.
function onScreenPart(a, b, s) {
  let from = 0, to = 1;
  const d = {x: b.x - a.x, y: b.y - a.y};
  for (const [p, dp, size] of [[a.x, d.x, s.cssWidth], [a.y, d.y, s.cssHeight]]) {
    if (dp === 0) continue;
    const t1 = (1 - p) / dp, t2 = (size - 1 - p) / dp;
    from = Math.max(from, Math.min(t1, t2));
    to = Math.min(to, Math.max(t1, t2));
  }
  const at = (t) => ({x: a.x + d.x * t, y: a.y + d.y * t});
  return [at(from), at(Math.max(from, to))];
}

// The consent window, the tutorial and the fight of level 1 until its win screen, by touch.
async function playLevelOne(p) {
  const accept = await waitFor(p, (s) => shown(s, (e) => e.name === 'Accept' && e.clicks),
                               'the consent window');
  // The privacy policy opens in a new tab.
  const privacy = shown(await state(p), (e) => e.name === 'Privacy' && e.clicks);
  const policyTab = browser.waitForTarget((t) => t.url().startsWith('https://'), {timeout: 10000});
  // (The finger's lifting reaches the page once it shows again.)
  const tapped = tap(p, centre(privacy));
  const policy = await policyTab;
  assert.match(policy.url(), /^https:\/\/[^/]+\/privacy/);
  const policyPage = await policy.page();
  if (policyPage) await policyPage.close();
  await p.bringToFront();
  await tapped;
  await tap(p, centre(accept));
  const tutor = await waitFor(p, (s) => shown(s, (e) => e.name === 'TutorScreen' && e.clicks),
                              'the tutorial screen');
  await tap(p, centre(tutor));
  const checks = {enemy: null, beam: null, analytics: null};
  // Software WebGL draws a phone's pixels slowly; the game's steps stretch with it.
  const end = Date.now() + 300000;
  let s = null, retries = 0;
  while (Date.now() < end) {
    s = await state(p);
    const next = shown(s, (e) => e.name === 'Next' && e.clicks);
    if (next) return {next, state: s, checks};
    // Software WebGL is slow at a phone's pixel count: when the guards win, the level is tried
    // again.
    const retry = shown(s, (e) => e.name === 'Retry' && e.clicks);
    if (retry) {
      ++retries;
      await tap(p, centre(retry));
      await sleep(500);
      continue;
    }
    const overlay = shown(s, (e) => e.name === 'TutorialOverlay' && e.clicks);
    if (overlay) {
      await tap(p, centre(shown(s, (e) => e.name === 'Pointer') || overlay));
      await sleep(300);
      continue;
    }
    const enemy = s.targets.find((t) => t.enemy);
    if (!enemy) {
      await sleep(100);
      continue;
    }
    if (!checks.analytics) {
      // The level's start was reported to the analytics file, which no save copies to storage:
      // its lines reach IndexedDB on their own within a second.
      const written = await writtenFile(p, 'analytics.jsonl');
      if (written && written.includes('"level_start"')) {
        await sleep(1000);
        checks.analytics = {written, stored: await storedFile(p, 'analytics.jsonl')};
        continue;
      }
    }
    if (!checks.enemy) {
      // One frame: where the enemy is and what colour the screen has there.
      const shot = await frame(p);
      const seen = shot.state.targets.find((t) => t.enemy);
      if (seen)
        checks.enemy = {target: seen, colour: pixel(shot, seen),
                        beside: pixel(shot, {x: seen.x + 45, y: seen.y})};
      await tap(p, seen || enemy);
      // The shot's beam, in the first frame that draws it.
      await waitFor(p, (st) => st.lines && st.lines.some((l) => l.name.startsWith('Beam')), 'the beam', 5000);
      const beamShot = await frame(p);
      const beam = beamShot.state.lines.find((l) => l.name.startsWith('Beam'));
      if (beam) {
        // The part of the line on screen (it starts at the gun, which may be beside the view).
        const [a, b] = onScreenPart(beam.points[0], beam.points[beam.points.length - 1], beamShot.state);
        const samples = [0.3, 0.5, 0.7].map((t) => {
          const at = {x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t};
          // The brightest pixel within a CSS pixel of the line (it is a few pixels wide).
          let best = [0, 0, 0];
          for (const dx of [-1, -0.5, 0, 0.5, 1])
            for (const dy of [-1, -0.5, 0, 0.5, 1]) {
              const c = pixel(beamShot, {x: at.x + dx, y: at.y + dy});
              if (c[0] + c[1] + c[2] > best[0] + best[1] + best[2]) best = c;
            }
          return best;
        });
        checks.beam = {beam, samples};
      }
      await sleep(150);
      continue;
    }
    for (const target of s.targets.filter((t) => t.enemy)) await tap(p, target);
  }
  // What the page showed last, to tell a slow fight from a screen the test does not know.
  const seen = s ? s.elements.filter((e) => onScreen(e, s)).map((e) => e.name).join(', ') : 'nothing';
  throw new Error(`level 1 did not end in time (tries lost: ${retries}; frame ${s && s.frame} at ` +
                  `render scale ${s && s.renderScale}; on screen: ${seen})`);
}

test('level 1 plays by touch to its win (the policy in a new tab), and the screen shows the enemy, the beam and the coins', async () => {
  page = await openPhonePage(browser, url);
  const {next, state: won, checks} = await playLevelOne(page);

  // The dock guard's dark cloth is drawn at its torso's projected point: a colour unlike the
  // scene's beside it.
  assert.ok(checks.enemy, 'an enemy was seen');
  const {colour, beside} = checks.enemy;
  const difference = colour.reduce((sum, c, i) => sum + Math.abs(c - beside[i]), 0);
  assert.ok(difference > 30, `enemy colour at its torso ${colour}, beside it ${beside}`);
  // The beam is pale yellow (1, 0.95, 0.6) along its whole line.
  assert.ok(checks.beam, 'the beam was drawn');
  for (const [br, bg, bb] of checks.beam.samples)
    assert.ok(br > 200 && bg > 180 && br - bb > 40, `beam colour: ${checks.beam.samples}`);

  assert.ok(checks.analytics, 'the level start was reported');
  assert.ok(checks.analytics.stored !== null && checks.analytics.stored.startsWith(checks.analytics.written),
            'the analytics lines written a second ago are in IndexedDB');
  assert.equal(shown(won, (e) => e.name === 'Reward').text.trim(), '+100');
  const coins = shown(won, (e) => e.name === 'Amount');
  assert.equal(coins.text, '0');
  const before = region(await frame(page), coins);
  const flushedBefore = won.savesFlushed;
  await tap(page, centre(next));
  await waitFor(page, (s) => shown(s, (e) => e.name === 'Amount' && e.text === '100'), 'the coins paid');
  const afterShot = await frame(page);
  assert.notDeepEqual(region(afterShot, shown(afterShot.state, (e) => e.name === 'Amount')), before,
                      'the coin label looks different after the win');
  // The win's save reached the browser's storage.
  await waitFor(page, (s) => s.saves > 0 && s.savesFlushed > flushedBefore, 'the save flushed');

  await page.evaluate(() => window.sightline.endRecording());
  played.recording = await page.evaluate(() => window.sightline.recording());
  played.transcript = await page.evaluate(() => window.sightline.transcript());
  played.store = await page.evaluate(() => window.sightline.store());
  assert.match(played.recording, /\n/);
});

test('a reload goes on at level 2 with 100 coins', async () => {
  await page.reload();
  await page.waitForFunction(() => window.sightline && window.sightline.firstFrameMs && window.sightline.state, {timeout: 60000});
  const s = await waitFor(page, (st) => shown(st, (e) => e.name === 'Level' && e.text) && st,
                          'the level label');
  assert.equal(shown(s, (e) => e.name === 'Level').text, 'level 2');
  assert.equal(shown(s, (e) => e.name === 'Amount').text, '100');
});

test('the browser\'s recording replays natively to the same transcript and save', () => {
  const recording = path.join(work, 'browser.recording');
  const transcript = path.join(work, 'browser-replay.transcript');
  const data = path.join(work, 'browser-replay-data');
  fs.writeFileSync(recording, played.recording);
  runNative(root, ['run', '--replay', recording, '--transcript', transcript, '--data-dir', data]);
  assert.equal(fs.readFileSync(transcript, 'utf8'), played.transcript);
  // The native replay's newest slot holds the browser's store text.
  const slots = ['store-a.slot', 'store-b.slot'].map((n) => path.join(data, n)).filter((f) => fs.existsSync(f));
  const newest = slots.map((f) => fs.readFileSync(f, 'utf8')).find((t) => t.endsWith(played.store));
  assert.ok(newest, 'a native slot ends with the browser\'s store text');
});

// All eight levels, played natively by the bot: physics, splines and every float the game
// computes must come out the same in the browser's C library as in the native one.
test('a native recording of every level replays in the browser to the same transcript', async () => {
  const recording = path.join(work, 'native.recording');
  const transcript = path.join(work, 'native.transcript');
  runNative(root, ['run', '--autoplay', '--consent', 'yes', '--record', recording, '--transcript',
                   transcript, '--data-dir', path.join(work, 'native-data')]);
  const text = fs.readFileSync(recording, 'utf8');
  // The game is paused meanwhile, so that the replay has the page's thread to itself.
  await page.evaluate(() => window.sightline.pause(true));
  const replayed = await page.evaluate((r) => window.sightline.replay(r), text);
  // A recording broken in its second line: the reader throws, and the replay catches it and
  // reports the line, as natively (the build's exceptions work across the whole program).
  const broken = await page.evaluate(
      (r) => window.sightline.replay(r), text.split('\n')[0] + '\nnot a frame\n');
  await page.evaluate(() => window.sightline.pause(false));
  assert.equal(replayed.transcript, fs.readFileSync(transcript, 'utf8'));
  assert.match(broken.transcript, /^error 2\n.*line 2: unknown header line "not"/s);
});

test('a browser killed during a long run of saves keeps its last complete save', async () => {
  // The settings window: every tap on its sound switch or a volume steps it and saves, a save
  // every few frames. (The first tap may only start the level that waits for one.)
  const buttons = ['Sound', 'Master volume', 'Music volume', 'Effects volume'];
  let settings = null;
  for (let tries = 0; !settings && tries < 5; ++tries) {
    const gear = await waitFor(page, (st) => shown(st, (e) => e.name === 'SettingsButton' && e.clicks),
                               'the settings button');
    await tap(page, centre(gear));
    settings = await waitFor(page, (st) => buttons.every((name) => shown(st, (e) => e.name === name && e.clicks)) && st,
                             'the settings window', 3000).catch(() => null);
  }
  assert.ok(settings, 'the settings window opens');
  const store = () => page.evaluate(() => window.sightline.store());
  // Each save's store text, by its save number.
  const saved = new Map([[settings.saves, await store()]]);
  for (let i = 0; i < 32; ++i) {
    const button = shown(settings, (e) => e.name === buttons[i % buttons.length] && e.clicks);
    const saves = (await state(page)).saves;
    await tap(page, centre(button));
    const st = await waitFor(page, (x) => x.saves > saves && x, 'a settings save', 5000);
    saved.set(st.saves, await store());
  }
  // The last save has just been made and its copy to IndexedDB is under way: the browser dies.
  const last = await state(page);
  assert.equal(last.failedSaves, 0);
  browser.process().kill('SIGKILL');
  await sleep(500);
  browser = await launch(profile);
  page = await openPhonePage(browser, url);
  const restored = await page.evaluate(() => window.sightline.store());
  // Whole saves only: the store is exactly one of the stores saved, not a mixture of two, and
  // none older than the newest copy IndexedDB had completed before the kill.
  // (A text may come twice: the switch has two states, a volume five.)
  const numbers = [...saved].filter(([, text]) => text === restored).map(([n]) => n);
  assert.ok(numbers.length > 0, 'the store after the kill is one of the saves made');
  assert.ok(last.storedSave > Math.min(...saved.keys()), 'copies to IndexedDB completed during the run');
  assert.ok(Math.max(...numbers) >= last.storedSave,
            `restored save ${numbers}; in storage before the kill: ${last.storedSave}; the last: ${last.saves}`);
  assert.equal(await page.evaluate(() => document.getElementById('notice').textContent), '');
});

// What the page says when it cannot do its work, each in a fresh browser context (no cache, no
// service worker).
test('the page says plainly what fails', async () => {
  const cases = [
    {what: 'no WebGL 2', expect: /has no WebGL 2/, playable: false,
     prepare: (p) => p.evaluateOnNewDocument(() => {
       const original = HTMLCanvasElement.prototype.getContext;
       HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
         return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
       };
     })},
    {what: 'no WebAssembly', expect: /has no WebAssembly/, playable: false,
     prepare: (p) => p.evaluateOnNewDocument(() => { delete window.WebAssembly; })},
    {what: 'no WebAssembly exceptions', expect: /has no exceptions/, playable: false,
     prepare: (p) => p.evaluateOnNewDocument(() => {
       // An older engine: it validates no module that holds a try block (opcode 0x06).
       const validate = WebAssembly.validate;
       WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(0x06) && validate(bytes);
     })},
    {what: 'a file that does not download', expect: /sightline\.data could not be downloaded/,
     playable: false,
     prepare: async (p) => {
       await p.setRequestInterception(true);
       p.on('request', (r) => (r.url().endsWith('sightline.data') ? r.abort() : r.continue()));
     }},
    {what: 'no storage', expect: /progress will not be kept/, playable: true,
     prepare: (p) => p.evaluateOnNewDocument(() => {
       Object.defineProperty(window, 'indexedDB', {get: () => undefined});
     })},
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    try {
      const p = await context.newPage();
      await c.prepare(p);
      await p.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true}});
      await p.goto(url);
      const shownText = await p.waitForFunction((selector) => {
        const text = document.getElementById(selector).textContent;
        return document.getElementById(selector).style.display === 'block' && text;
      }, {timeout: 30000}, c.playable ? 'notice' : 'message').catch((error) => {
        throw new Error(`${c.what}: ${error.message}`);
      });
      assert.match(await shownText.jsonValue(), c.expect, c.what);
      if (c.playable) {
        // The game plays on without storage.
        await p.waitForFunction(() => window.sightline.state && window.sightline.firstFrameMs, {timeout: 30000});
        const first = (await state(p)).frame;
        await sleep(300);
        assert.ok((await state(p)).frame > first, `${c.what}: the game plays`);
      }
    } finally {
      await context.close();
    }
  }
});

test('after a first load the game starts and plays offline', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  server.close();
  server.closeAllConnections?.();
  server = null;
  await page.reload();
  await page.waitForFunction(() => window.sightline && window.sightline.firstFrameMs && window.sightline.state, {timeout: 60000});
  const first = (await state(page)).frame;
  await sleep(500);
  assert.ok((await state(page)).frame > first, 'frames go on offline');
});
