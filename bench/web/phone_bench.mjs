// Figures of the web build on a phone-sized page in Debian's headless Chromium (software WebGL):
// the transfer size of the page's files as the server sends them (gzip), the time from
// navigation to the first drawn frame, frames per second at 390 x 844 CSS pixels and pixel
// ratios 1, 2 and 3 with the render scale the game picks there (also with the canvas's own
// multisampling, for what four samples a pixel would cost), and the game's logic in the browser
// against the native program: the engine step of the fight frames of the same recording of the
// eight levels, replayed headless by both. The page's clock ticks in steps of 0.1 ms (the
// browser coarsens it), longer than one fight frame's step, so the fight frames are taken in runs
// of 256 in a row and the figure is the median of the runs' means, the same on both sides. It
// prints them and judges nothing.
//   node bench/web/phone_bench.mjs   (after scripts/web and scripts/build; tests/web's packages)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launch, nativeProgram, newProfile, openPhonePage, sleep, state} from '../../tests/web/phone.mjs';
import {startServer} from '../../web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const {server, url} = await startServer({root: path.join(root, 'build/web'), port: 0});
const profile = newProfile();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sightline-web-bench-'));
const browser = await launch(profile);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
  // A first visit: the cache and the service worker left out, so that every file is counted
  // once, as the server sends it.
  const sizes = new Map();
  const urls = new Map();
  const measured = await browser.newPage();
  const mclient = await measured.createCDPSession();
  await mclient.send('Network.enable');
  await mclient.send('Network.setCacheDisabled', {cacheDisabled: true});
  await mclient.send('Network.setBypassServiceWorker', {bypass: true});
  mclient.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  mclient.on('Network.loadingFinished', (e) => sizes.set(urls.get(e.requestId), e.encodedDataLength));
  await measured.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}});
  await measured.goto(url);
  await measured.waitForFunction(() => window.sightline && window.sightline.firstFrameMs, {timeout: 60000});
  const firstFrame = await measured.evaluate(() => window.sightline.firstFrameMs);
  await sleep(500);
  let total = 0;
  for (const [address, bytes] of sizes) {
    if (!address || !address.startsWith(url)) continue;
    total += bytes;
    console.log(`file ${address.slice(url.length) || '/'}: ${(bytes / 1024).toFixed(0)} KiB`);
  }
  console.log(`figure: transfer size: ${(total / 1048576).toFixed(2)} MiB (gzip)`);
  console.log(`figure: navigation to first drawn frame: ${Math.round(firstFrame)} ms`);
  await measured.close();

  // The render scale settles within a few seconds; frames are counted after that.
  // Each ratio with and without multisampling one after the other, so that both meet the same
  // load of the machine.
  for (const [ratio, query] of [[1, ''], [1, '?antialias=1'], [2, ''], [2, '?antialias=1'], [3, ''], [3, '?antialias=1']]) {
    const p = await openPhonePage(browser, url + query, {deviceScaleFactor: ratio});
    await sleep(15000);
    const a = await state(p);
    const t0 = Date.now();
    await sleep(8000);
    const b = await state(p);
    const fps = ((b.frame - a.frame) * 1000) / (Date.now() - t0);
    const scale = a.renderScale === b.renderScale ? b.renderScale.toFixed(3) : `${a.renderScale.toFixed(3)}-${b.renderScale.toFixed(3)}`;
    console.log(`figure: frames per second at pixel ratio ${ratio}${query ? ' with the canvas multisampled' : ''}: ` +
                `${fps.toFixed(1)} at render scale ${scale} (${b.width}x${b.height} drawn)`);
    await p.close();
  }

  // The game's logic: the eight levels played by the bot natively, their recording replayed
  // headless by both, three times each; the median of every fight frame's engine step.
  const recording = path.join(work, 'levels.recording');
  const program = nativeProgram(root);
  const content = ['--content', path.join(root, 'content')];
  execFileSync(program, [...content, 'run', '--autoplay', '--consent', 'yes', '--record', recording,
                         '--data-dir', path.join(work, 'record')]);
  const text = fs.readFileSync(recording, 'utf8');
  // The means of each run of kRun fight frames in a row, in microseconds.
  const kRun = 256;
  const fightFrames = (times) => {
    const means = [];
    let sum = 0, count = 0;
    for (const line of times.split('\n')) {
      if (!line.endsWith(' fight')) continue;
      sum += Number(line.split(' ')[0]);
      if (++count === kRun) {
        means.push(sum / kRun);
        sum = count = 0;
      }
    }
    return means;
  };
  const native = [], inBrowser = [];
  const p = await openPhonePage(browser, url);
  await p.evaluate(() => window.sightline.pause(true));
  for (let i = 0; i < 3; ++i) {
    const times = path.join(work, `n${i}.frames`);
    execFileSync(program, [...content, 'run', '--replay', recording, '--data-dir', path.join(work, `n${i}`),
                           '--frame-times', times]);
    native.push(...fightFrames(fs.readFileSync(times, 'utf8')));
    inBrowser.push(...fightFrames((await p.evaluate((r) => window.sightline.replay(r), text)).frameTimes));
  }
  console.log(`figure: fight frames' engine step, median of ${inBrowser.length / 3} runs of ${kRun} x 3: browser ` +
              `${median(inBrowser).toFixed(1)} us / native ${median(native).toFixed(1)} us = ` +
              `${(median(inBrowser) / median(native)).toFixed(2)}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, {recursive: true, force: true});
  fs.rmSync(profile, {recursive: true, force: true});
}
