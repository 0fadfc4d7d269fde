// The web build's sound and development overlay in a real browser, played as a phone: the audio
// starts at the first tap (under a phone's rule that only a gesture may start it), a shot is
// heard, the settings' sound switch silences everything, a page without WebAudio plays silently
// after one notice, and F1 shows the overlay, whose panels take the clicks on them.
//   node --test tests/web/sound_overlay_test.mjs   (after scripts/web)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {startServer} from '../../web/serve.mjs';
import {centre, frame, launch, newProfile, phone, region, shown, sleep, state, tap, waitFor} from './phone.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webRoot = process.env.SIGHTLINE_WEB_ROOT || path.join(root, 'build/web');
const profile = newProfile();
let server, url, browser, page;

before(async () => {
  ({server, url} = await startServer({root: webRoot, port: 0}));
  browser = await launch(profile);
});

after(async () => {
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  fs.rmSync(profile, {recursive: true, force: true});
});

// A phone browser's rule for audio, which headless Chromium does not apply itself: a context
// starts suspended, and resuming it succeeds only while the page has a gesture's activation (the
// end of a touch, a click, a key; not a finger coming down).
function phoneAudioRule() {
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(options) {
      super(options);
      super.suspend();
    }
    resume() {
      return navigator.userActivation.isActive
        ? super.resume()
        : Promise.reject(new DOMException('no gesture', 'NotAllowedError'));
    }
  };
}

// The page's state read without a gesture's activation (puppeteer's own evaluation grants one).
async function quietLook(cdp) {
  const {result} = await cdp.send('Runtime.evaluate', {
    expression: 'window.sightline && window.sightline.firstFrameMs ? JSON.stringify(window.sightline.state()) : ""',
    returnByValue: true, userGesture: false});
  return result.value ? JSON.parse(result.value) : null;
}

const audio = async (p) => (await state(p)).audio;
const label = (text) => (s) => shown(s, (e) => e.text === text);

// Taps a settings button until `wanted` shows as a label; the settings window opens and closes
// around it.
async function setInSettings(p, button, wanted) {
  const open = await waitFor(p, (s) => shown(s, (e) => e.name === 'SettingsButton' && e.clicks), 'the settings button');
  await tap(p, centre(open));
  for (let i = 0; i < 6 && !label(wanted)(await state(p)); ++i) {
    const b = await waitFor(p, (s) => shown(s, (e) => e.name === button && e.clicks), button);
    const before = JSON.stringify((await state(p)).elements.filter((e) => e.text));
    await tap(p, centre(b));
    await waitFor(p, (s) => JSON.stringify(s.elements.filter((e) => e.text)) !== before, `${button} to change`, 5000);
  }
  assert.ok(label(wanted)(await state(p)), `the settings show ${wanted}`);
  const close = await waitFor(p, (s) => shown(s, (e) => e.name === 'Close' && e.clicks), 'the settings\' close button');
  await tap(p, centre(close));
  await sleep(300);
}

// Plays on until an enemy can be shot and returns it: the tutorial's pointer is tapped on the
// way, and a level's end screen (a win, or a loss where software drawing is slow) goes on to the
// next fight.
async function nextEnemy(p) {
  return waitFor(p, (s) => {
    const enemy = s.targets.find((t) => t.enemy);
    if (enemy) return enemy;
    const overlay = shown(s, (e) => e.name === 'TutorialOverlay' && e.clicks);
    const onward = shown(s, (e) => ['Next', 'Retry', 'TutorScreen'].includes(e.name) && e.clicks);
    const press = overlay ? shown(s, (e) => e.name === 'Pointer') || overlay : onward;
    if (press) tap(p, centre(press)).catch(() => {});
    return null;
  }, 'an enemy to shoot', 120000);
}

// Shoots an enemy and gives its sound time to reach the device: what was sent meanwhile.
async function shoot(p) {
  const enemy = await nextEnemy(p);
  const before = await audio(p);
  await tap(p, enemy);
  await sleep(700);
  const afterShot = await audio(p);
  return {frames: afterShot.frames - before.frames, audible: afterShot.audibleFrames - before.audibleFrames};
}

test('the sound starts at the first tap, a shot is heard, and the sound switch silences it', async () => {
  page = await browser.newPage();
  await page.evaluateOnNewDocument(phoneAudioRule);
  await page.emulate({viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile Safari/537.36'});
  const cdp = await page.createCDPSession();
  await page.goto(url);
  let s = null;
  for (const end = Date.now() + 60000; !s && Date.now() < end; await sleep(100)) s = await quietLook(cdp);
  assert.ok(s, 'the game started');
  // Before any gesture the audio waits, and the mixer with it: only the first buffers were mixed.
  assert.equal(s.audio.state, 'suspended');
  const waiting = s.audio.frames;
  await sleep(500);
  assert.equal((await quietLook(cdp)).audio.frames, waiting, 'nothing is mixed while the audio waits');

  const accept = shown(s, (e) => e.name === 'Accept' && e.clicks) ||
                 (await waitFor(page, (st) => shown(st, (e) => e.name === 'Accept' && e.clicks), 'the consent window'));
  await tap(page, centre(accept));
  await waitFor(page, (st) => st.audio.state === 'running', 'the audio to run', 10000);
  // The consent tap's click is heard.
  await waitFor(page, (st) => st.audio.audibleFrames > 0, 'the consent click to sound', 10000);

  const tutor = await waitFor(page, (st) => shown(st, (e) => e.name === 'TutorScreen' && e.clicks), 'the tutorial screen');
  await tap(page, centre(tutor));
  // In the fight, with the music at 0% only effects sound: the shot's.
  await nextEnemy(page);
  await setInSettings(page, 'Music volume', 'MUSIC 0%');
  const heard = await shoot(page);
  assert.ok(heard.audible > 1000, `a shot sounds (${heard.audible} audible frames of ${heard.frames})`);

  await setInSettings(page, 'Sound', 'SOUND OFF');
  assert.equal((await audio(page)).muted, true);
  const silent = await shoot(page);
  assert.ok(silent.frames > 0, 'the device still plays');
  assert.equal(silent.audible, 0, 'nothing sounds with the sound switched off');
});

test('F1 shows the overlay in the page, and a click or a touch on its panels shoots nothing', async () => {
  const beforeShot = await frame(page);
  await page.keyboard.press('F1');
  const opened = await waitFor(page, (s) => s.overlay.visible && s.overlay.panels.length > 0 && s, 'the overlay');
  const panel = opened.overlay.panels[0];
  // The panel's dark background is drawn where it shows.
  const dark = (shot) => {
    const pixels = region(shot, panel);
    let count = 0;
    for (let i = 0; i < pixels.length; i += 3)
      if (Math.max(pixels[i], pixels[i + 1], pixels[i + 2]) < 60) ++count;
    return count / (pixels.length / 3);
  };
  const withOverlay = await frame(page);
  assert.ok(dark(withOverlay) > 0.6 && dark(withOverlay) > dark(beforeShot) + 0.2,
            `the panel is drawn (dark share ${dark(withOverlay)}, before ${dark(beforeShot)})`);

  const taps = (await state(page)).taps;
  const shots = async () => (await page.evaluate(() => window.sightline.transcript())).split('\n').filter((l) => / shot at /.test(l)).length;
  const shotsBefore = await shots();
  const inside = centre(panel);
  await page.mouse.click(inside.x, inside.y);
  await tap(page, {x: inside.x, y: inside.y + 20});
  await sleep(500);
  assert.equal((await state(page)).taps, taps, 'the game got no tap');
  assert.equal(await shots(), shotsBefore, 'no shot in the run');

  // Beside the panels the game takes taps as ever, and once the overlay is hidden, on them too.
  const gap = {x: phone.width / 2, y: (panel.bottom + opened.overlay.panels[1].top) / 2};
  await tap(page, gap);
  await waitFor(page, (s) => s.taps === taps + 1, 'the tap beside the panels');
  await page.keyboard.press('F1');
  await waitFor(page, (s) => !s.overlay.visible, 'the overlay to hide');
  await tap(page, inside);
  await waitFor(page, (s) => s.taps === taps + 2, 'the tap where the panel was');
});

// A page without WebAudio plays silently after one notice; one whose audio will not run at the
// mixer's rate plays at its own.
test('a page without WebAudio plays silently after one notice, and one at another rate plays', async () => {
  const cases = [
    {what: 'no WebAudio', sound: false,
     prepare: () => {
       delete window.AudioContext;
       delete window.webkitAudioContext;
     }},
    {what: 'no 48 kHz', sound: true,
     prepare: () => {
       const Real = window.AudioContext;
       window.AudioContext = class extends Real {
         constructor(options) {
           if (options && options.sampleRate) throw new DOMException('rate', 'NotSupportedError');
           super(options);
         }
       };
     }},
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    try {
      const p = await context.newPage();
      await p.evaluateOnNewDocument(c.prepare);
      const notices = [];
      p.on('console', (m) => { if (m.text().includes('no sound')) notices.push(m.text()); });
      await p.emulate({viewport: {...phone, deviceScaleFactor: 1}});
      await p.goto(url);
      await p.waitForFunction(() => window.sightline && window.sightline.firstFrameMs, {timeout: 60000});
      const first = await state(p);
      await sleep(500);
      const later = await state(p);
      assert.ok(later.frame > first.frame, `${c.what}: the game plays`);
      if (c.sound) {
        assert.equal(notices.length, 0, `${c.what}: ${notices}`);
        const accept = await waitFor(p, (st) => shown(st, (e) => e.name === 'Accept' && e.clicks), 'the consent window');
        await tap(p, centre(accept));
        await waitFor(p, (st) => st.audio.state === 'running' && st.audio.audibleFrames > 0, `${c.what}: the click heard`, 10000);
      } else {
        assert.equal(later.audio.state, 'none');
        assert.equal(notices.length, 1, `${c.what}: one notice: ${notices}`);
        assert.match(notices[0], /playing silently/);
      }
    } finally {
      await context.close();
    }
  }
});
