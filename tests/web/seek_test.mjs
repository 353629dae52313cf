// Long seeks in real headless Chromium: while the program runs frames through unseen the page goes
// on answering (its animation frames keep coming, Stop is taken at once) and says how far it has
// got; it lands on, or stops at, a frame byte for byte the desktop's --dump-raw of it; and what
// the program throws ends the run with one line in the status.
// Usage: node seek_test.mjs PAGE_DIR VUELO VUELO_DATA
import {check, finish, launch, make_data_set, new_page, run_native, run_page, serve,
        until} from './page.mjs';

import path from 'node:path';

const [page_dir, vuelo, vuelo_data] = process.argv.slice(2).map(p => path.resolve(p));
const data = make_data_set(vuelo_data);

// The desktop's frame `frame` of a run given `keys`, video memory then the DAC.
const native_frame = (keys, frame) =>
    run_native(vuelo, data, `${keys ? `keys=${keys}&` : ''}pause-at=${frame}&dump-frames=${frame}`)
        .dumps[frame];

// Since the last call: the longest wait between two of the page's animation frames in ms (a seek
// that held the browser still shows as seconds), and whether the status line showed a seek's
// progress, where it goes and how far it has come.
const since = page => page.evaluate(() => {
    const seen = {wait: window.longest_wait, progress: window.progress_seen};
    Object.assign(window, {longest_wait: 0, progress_seen: false});
    return seen;
});
const responsive_ms = 1000;

const server = await serve(page_dir);
const browser = await launch();
try {
    const page = await new_page(browser, {viewport: {width: 1280, height: 800}});
    page.on('pageerror', error => check(false, `no error on the page: ${error}`));
    await page.addInitScript(() => {
        Object.assign(window, {longest_wait: 0, progress_seen: false});
        // Waits count from the program's start: loading the page and making its data set come
        // before it (a seek that never yields shows as no progress seen).
        let last = performance.now(), was_running = false;
        const tick = now => {
            if (was_running)
                window.longest_wait = Math.max(window.longest_wait, now - last);
            last = now;
            was_running = window.vuelo?.running === true;
            const status = document.getElementById('status')?.textContent ?? '';
            if (/^Going to frame \d+: \d+%$/.test(status) &&
                !document.getElementById('seek').hidden)
                window.progress_seen = true;
            requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
    });
    const shown = async frame => {
        if (!await until(page, f => window.vuelo.frame === f && window.vuelo.paused &&
                                    !window.vuelo.seeking, frame))
            return undefined;
        return Buffer.from(await page.evaluate(() => Array.from(window.vuelo.screen())));
    };

    // Each seek starts where the one before it landed; a frame behind the one shown runs the
    // program again from power-on.
    const seeks = [
        {what: 'a link far into the flight', frame: 600000,
         go: () => page.goto(`${server.url}?pause-at=600000`)},
        {what: 'one frame back (Left)', frame: 599999, go: () => page.keyboard.press('ArrowLeft')},
        {what: 'seek() back half way', frame: 300000,
         go: () => page.evaluate(() => window.vuelo.seek(300000))},
        {what: 'step() on', frame: 900000, go: () => page.evaluate(() => window.vuelo.step(600000))},
        // The wave's unseen frames are cheap: far enough that even a seek back takes slices.
        {what: 'a link far into the wave', keys: 'esc@1', frame: 900000,
         go: () => page.goto(`${server.url}?keys=esc@1&pause-at=900000`)},
        {what: 'back in the wave (Page Up)', keys: 'esc@1', frame: 899930,
         go: () => page.keyboard.press('PageUp')},
    ];
    for (const s of seeks) {
        await since(page);
        await s.go();
        const bytes = await shown(s.frame);
        const {wait, progress} = await since(page);
        check(progress, `${s.what}: the status line shows the seek's progress`);
        check(wait < responsive_ms, `${s.what}: the page answers all the while (longest wait ` +
                                        `between animation frames ${wait.toFixed(0)} ms)`);
        check(bytes !== undefined && bytes.equals(native_frame(s.keys, s.frame)),
              `${s.what}: frame ${s.frame}, paused, is the desktop's`);
    }

    // Stop, partway: the seek ends at once on the frame it has reached, paused, and that frame is
    // the desktop's: on in the wave, and from power-on in a link far into the flight.
    const stops = [
        {what: 'on in the wave', keys: 'esc@1', go: () => page.evaluate(() =>
                                                     window.vuelo.seek(40000000))},
        {what: 'in a link far into the flight',
         go: () => page.goto(`${server.url}?pause-at=3000000`)},
    ];
    for (const s of stops) {
        await s.go();
        await until(page, () => window.vuelo.seeking && window.vuelo.frame > 20000);
        const clicked = Date.now();
        await page.click('#stop');
        const stopped = await until(page, () => !window.vuelo.seeking && window.vuelo.paused);
        const took = Date.now() - clicked;
        const at = await page.evaluate(() => window.vuelo.frame);
        const status = await page.textContent('#status');
        check(stopped && took < responsive_ms && !/Going/.test(status),
              `Stop ${s.what}: taken in ${took} ms, status "${status}"`);
        const bytes = await shown(at);
        check(bytes !== undefined && bytes.equals(native_frame(s.keys, at)),
              `Stop ${s.what}: frame ${at}, paused, is the desktop's`);
    }

    // A far inspect goes back to power-on in slices too, and gives --inspect's record.
    await page.evaluate(() => window.vuelo.seek(600000));
    await shown(600000);
    await since(page);
    const record = await page.evaluate(() => window.vuelo.inspect(100, 150));
    const {wait} = await since(page);
    const native = run_native(vuelo, data, 'pause-at=600000&inspect=600000:100,150');
    check(JSON.stringify(record) === JSON.stringify(native.inspected[0]) &&
              wait < responsive_ms,
          `inspect(100, 150) of frame 600000 is --inspect's, the page answering all the while ` +
              `(${wait.toFixed(0)} ms)`);

    // Stopped on its way, a far inspect gives nothing, and the next one its own record.
    const nothing = await page.evaluate(() => {
        const record = window.vuelo.inspect(100, 150);
        window.vuelo.stop(); // taken at the end of the inspect's first slice
        return record;
    });
    const stopped_at = await page.evaluate(() => window.vuelo.frame);
    const next = await page.evaluate(() => window.vuelo.inspect(100, 150));
    const at_stop = run_native(vuelo, data, `pause-at=${stopped_at}&inspect=${stopped_at}:100,150`);
    check(nothing === null && JSON.stringify(next) === JSON.stringify(at_stop.inspected[0]),
          `Stop during a far inspect: it gives ${JSON.stringify(nothing)}, the next one frame ` +
              `${stopped_at}'s record`);

    // Headless, the frames before --pause-at run through in slices as well.
    const headless = await run_page(page, server.url, 'headless&pause-at=600000&dump-frames=600000');
    const headless_wait = (await since(page)).wait;
    check(headless.status === 0 && headless.dumps[600000]?.equals(native_frame('', 600000)) &&
              headless_wait < responsive_ms,
          `headless, pause-at=600000: frame 600000 is the desktop's, the page answering all the ` +
              `while (${headless_wait.toFixed(0)} ms)`);

    // What the program throws, or what the page's code throws inside it, ends the run: one line in
    // the status, and no error left uncaught.
    const failures = [
        ['a JavaScript error', 'error', /^The run stopped at frame \d+: RangeError: drawn wrong\.$/],
        ['a C++ exception', 'number',
         /^The run stopped at frame \d+: an exception the program did not catch\.$/],
    ];
    for (const [what, kind, line] of failures) {
        await page.goto(server.url);
        await until(page, () => window.vuelo.frames >= 5);
        await page.evaluate(kind => {
            window.vuelo_page.draw = () => {
                throw kind === 'number' ? 6395688 : new RangeError('drawn wrong');
            };
        }, kind);
        const ended = await until(page, () => window.vuelo.done);
        const status = await page.textContent('#status');
        check(ended && line.test(status), `${what} ends the run: "${status}"`);
    }
} finally {
    await browser.close();
    server.close();
}
finish();
