// Times the web page in headless Chromium beside the desktop program: frames a second of a live
// run over 10 seconds (paced at 70), a 2,000-frame headless run, and the time controls ten
// minutes (42,000 frames) into a run: one frame back and jumps. Prints figures only.
// Usage: node measure.mjs PAGE_DIR VUELO VUELO_DATA
import {launch, make_data_set, serve} from './page.mjs';

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [page_dir, vuelo, vuelo_data] = process.argv.slice(2).map(p => path.resolve(p));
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

    const runs = [];
    for (let i = 0; i < 3; ++i) {
        await page.goto(server.url + '?headless&frames=2000');
        await page.waitForFunction(() => window.vuelo.done, null, {timeout: 600000});
        runs.push(await page.evaluate(() => window.vuelo.seconds));
    }
    const data = make_data_set(vuelo_data);
    const native = [];
    for (let i = 0; i < 3; ++i) {
        const start = process.hrtime.bigint();
        spawnSync(vuelo, ['--headless', `--data=${data}`, '--frames=2000']);
        native.push(Number(process.hrtime.bigint() - start) / 1e9);
    }
    fs.rmSync(data, {recursive: true});
    const median = list => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
    console.log(`headless, 2,000 frames: page ${median(runs).toFixed(2)} s, desktop ` +
                `${median(native).toFixed(2)} s (medians of 3), ratio ` +
                `${(median(runs) / median(native)).toFixed(1)}`);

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
