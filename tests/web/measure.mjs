// Times the web page in headless Chromium beside the desktop program: frames a second of a live
// run over 10 seconds (paced at 70), the hd view's pictures and frames a second on a 1920 x 1080
// canvas, what a frame costs against the desktop's, and the time controls ten minutes (42,000
// frames) into a run: one frame back and jumps. Prints figures only.
// Usage: node measure.mjs PAGE_DIR VUELO VUELO_DATA
import {launch, make_data_set, serve} from './page.mjs';

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [page_dir, vuelo, vuelo_data] = process.argv.slice(2).map(p => path.resolve(p));
const median = list => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const server = await serve(page_dir);
const browser = await launch();
try {
    const page = await browser.newPage();

    await page.goto(server.url);
    await page.waitForFunction(() => window.vuelo.frames >= 10);
    const refresh = await page.evaluate(() => new Promise(resolve => {
        let count = 0;
        const start = performance.now();
        const step = () => ++count === 120 ? resolve(count / ((performance.now() - start) / 1000))
                                           : requestAnimationFrame(step);
        requestAnimationFrame(step);
    }));
    const sample = () => page.evaluate(() => [window.vuelo.frames, performance.now()]);
    const [f0, t0] = await sample();
    await page.waitForTimeout(10000);
    const [f1, t1] = await sample();
    console.log(`live: ${f1 - f0} frames in ${((t1 - t0) / 1000).toFixed(2)} s, ` +
                `${((f1 - f0) / ((t1 - t0) / 1000)).toFixed(2)} frames a second ` +
                `(display refresh ${refresh.toFixed(1)} Hz)`);

    // The hd view live on a canvas of 1920 x 1080 device pixels: the page sized until its canvas
    // is, then pictures drawn and demo frames shown a second, the median of five spells of 4 s.
    await page.goto(server.url + '?view=hd');
    await page.waitForFunction(() => window.vuelo.frames >= 10);
    const canvas_size = () => page.evaluate(() => {
        const view = document.getElementById('view');
        return [view.width, view.height];
    });
    for (let tries = 0; tries < 4; ++tries) {
        const [w, h] = await canvas_size(), size = page.viewportSize();
        if (w === 1920 && h === 1080)
            break;
        await page.setViewportSize({width: size.width + 1920 - w, height: size.height + 1080 - h});
        await page.waitForTimeout(300);
    }
    const hd_rates = {pictures: [], frames: []};
    for (let spell = 0; spell < 5; ++spell) {
        const at = () => page.evaluate(() => [window.vuelo.pictures, window.vuelo.frames,
                                              performance.now()]);
        const [p0, f0, t0] = await at();
        await page.waitForTimeout(4000);
        const [p1, f1, t1] = await at();
        hd_rates.pictures.push((p1 - p0) / ((t1 - t0) / 1000));
        hd_rates.frames.push((f1 - f0) / ((t1 - t0) / 1000));
    }
    console.log(`hd at ${(await canvas_size()).join(' x ')}: ` +
                `${median(hd_rates.pictures).toFixed(1)} pictures and ` +
                `${median(hd_rates.frames).toFixed(1)} frames a second (medians of 5 spells of ` +
                `4 s; display refresh ${refresh.toFixed(1)} Hz)`);
    await page.setViewportSize({width: 1280, height: 720});

    // What a frame costs: the time of a run of `frames` frames less that of a run of one, the least
    // of ten, on the desktop (headless) and in the page, on virtual time (headless) and shown as
    // fast as computed (fps=0), each frame drawn on the page.
    const frames = 3000, rounds = 10;
    const page_seconds = async query => {
        await page.goto(server.url + '?' + query);
        await page.waitForFunction(() => window.vuelo.done, null, {timeout: 600000});
        return page.evaluate(() => window.vuelo.seconds);
    };
    const data = make_data_set(vuelo_data);
    const desktop_seconds = count => {
        const start = process.hrtime.bigint();
        spawnSync(vuelo, ['--headless', `--data=${data}`, `--frames=${count}`, '--jobs=1']);
        return Number(process.hrtime.bigint() - start) / 1e9;
    };
    const least = {desktop: [Infinity, Infinity], headless: [Infinity, Infinity],
                   shown: [Infinity, Infinity]};
    const keep = (which, count, seconds) => {
        const slot = count === 1 ? 0 : 1;
        least[which][slot] = Math.min(least[which][slot], seconds);
    };
    for (let round = 0; round < rounds; ++round)
        for (const count of [1, frames]) {
            keep('desktop', count, desktop_seconds(count));
            keep('headless', count, await page_seconds(`headless&frames=${count}`));
            keep('shown', count, await page_seconds(`fps=0&frames=${count}`));
        }
    fs.rmSync(data, {recursive: true});
    const per_frame = ([one, many]) => (many - one) / (frames - 1) * 1e6;
    const desktop = per_frame(least.desktop);
    for (const [what, which] of [['on virtual time (headless)', 'headless'],
                                 ['shown as fast as computed (fps=0)', 'shown']])
        console.log(`a frame ${what}: page ${per_frame(least[which]).toFixed(0)} us, desktop ` +
                    `${desktop.toFixed(0)} us headless, ratio ` +
                    `${(per_frame(least[which]) / desktop).toFixed(2)} (least of ${rounds})`);

    // Milliseconds from asking for a frame to its being shown, polled as often as the page lets.
    const shown_after = (call, frame) => page.evaluate(([call, frame]) => new Promise(resolve => {
        const start = performance.now();
        window.vuelo[call[0]](call[1]);
        const poll = () => window.vuelo.frame === frame && window.vuelo.paused
                               ? resolve(performance.now() - start)
                               : setTimeout(poll, 0);
        poll();
    }), [call, frame]);
    for (const [what, keys] of [['flight', ''], ['Esc at 21,000', '&keys=esc@21000']]) {
        await page.goto(server.url + '?pause-at=42000' + keys);
        await page.waitForFunction(() => window.vuelo.frame === 42000 && window.vuelo.paused, null,
                                   {timeout: 600000});
        const back = [], jumps = [];
        for (let frame = 41999; frame > 41990; --frame)
            back.push(await shown_after(['step', -1], frame));
        for (const frame of [21000, 41000, 1, 42000, 10000])
            jumps.push(await shown_after(['seek', frame], frame));
        console.log(`${what}, at frame 42,000: one frame back ${median(back).toFixed(1)} ms, ` +
                    `a jump ${median(jumps).toFixed(1)} ms (medians of ${back.length} and ` +
                    `${jumps.length})`);
    }
} finally {
    await browser.close();
    server.close();
}
