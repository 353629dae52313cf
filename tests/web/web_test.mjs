// The web page in real headless Chromium: headless runs give the same frames, status, console
// text and errors as the desktop program's, byte for byte, and a person's keys and buttons do
// what they do in the window.
// Usage: node web_test.mjs PAGE_DIR VUELO VUELO_DATA
import {canvas_colours, check, data_files, finish, launch, make_data_set, new_page, rgb_of,
        run_native, run_page, serve, until} from './page.mjs';

import fs from 'node:fs';
import path from 'node:path';

const [page_dir, vuelo, vuelo_data] = process.argv.slice(2).map(p => path.resolve(p));

function first_difference(a, b) {
    for (let i = 0; i < Math.min(a.length, b.length); ++i)
        if (a[i] !== b[i])
            return i < 64000 ? `pixel (${i % 320}, ${Math.trunc(i / 320)})` : `DAC byte ${i - 64000}`;
    return `length ${a.length} against ${b.length}`;
}

// Every `step`-th frame up to `last`, for a frame list.
const every = (step, last) => Array.from({length: last / step}, (_, i) => step * (i + 1)).join(',');

// Each query runs in the page and on the desktop; the page makes its data set from the seed as
// vuelo-data does (no seed: the default set).
const flight_and_wave = 'keys=amp@5,middot@40,iquest@80,amp@80,esc@120,space@300' +
                        `&dump-frames=1,5-7,40-42,80-82,120-123,299,${every(10, 300)}`;
const cases = [
    {what: 'every mode, Esc, the wave and a key to end', query: flight_and_wave},
    {what: 'the wave until it turns back, past frame 2,002 of the scene',
     query: `keys=esc@0&frames=2110&dump-frames=2,49,50,2003-2005,${every(50, 2110)}`},
    {what: 'extended keys: an arrow, Alt+L as 0 and 26h, then Ctrl-C ends the run',
     query: 'keys=0x00@10,0x48@10,0x00@20,0x26@20,0x03@60&dump-frames=10-12,20-23,59-61'},
    {what: 'the flight clock wraps after frame 16,384 and T - 277 turns negative',
     query: `frames=16530&dump-frames=16383-16386,16522-16525,16530,${every(500, 16530)}`},
    {what: 'missing data files: the console message and status 1', query: 'data=/tmp'},
    {what: 'another seed: every mode and the wave', query: flight_and_wave, seed: '7'},
    {what: 'a large seed: every mode and the wave', query: flight_and_wave,
     seed: '18446744073709551615'},
];

const server = await serve(page_dir);
const browser = await launch();
const data_sets = {};
try {
    const page = await new_page(browser);
    page.on('pageerror', error => check(false, `no error on the page: ${error}`));

    for (const c of cases) {
        const seed = c.seed;
        data_sets[seed] ??= make_data_set(vuelo_data, seed);
        const query = 'headless&' + c.query + (seed === undefined ? '' : `&seed=${seed}`);
        const native = run_native(vuelo, data_sets[seed], c.query);
        const web = await run_page(page, server.url, query);
        const label = `${c.what}${seed === undefined ? '' : ` (seed ${seed})`}`;
        check(web.status === native.status,
              `${label}: status ${web.status}, desktop ${native.status}`);
        check(web.console === native.console,
              `${label}: console ${JSON.stringify(web.console)}, desktop ${
                  JSON.stringify(native.console)}`);
        check(web.errors === native.errors,
              `${label}: errors ${JSON.stringify(web.errors)}, desktop ${
                  JSON.stringify(native.errors)}`);
        const frames = Object.keys(native.dumps).join(',');
        check(Object.keys(web.dumps).join(',') === frames,
              `${label}: frames dumped ${Object.keys(web.dumps).join(',')}, desktop ${frames}`);
        for (const frame of Object.keys(native.dumps)) {
            const a = web.dumps[frame], b = native.dumps[frame];
            if (a)
                check(a.equals(b), `${label}: frame ${frame}` +
                                       (a.equals(b) ? '' : `, first difference at ${
                                                               first_difference(a, b)}`));
        }
        if (web.seconds !== undefined)
            console.log(`     ${web.frames} frames in ${web.seconds.toFixed(2)} s in the page`);
        // The data set the page made is the one vuelo-data writes.
        if (c.query === flight_and_wave) {
            for (const name of data_files) {
                const made = Buffer.from(await page.evaluate(
                    name => Array.from(window.Module.FS.readFile('/data/' + name)), name));
                check(made.equals(fs.readFileSync(path.join(data_sets[seed], name))),
                      `${label}: the page's ${name} is vuelo-data's`);
            }
        }
    }

    // Live, as a person uses it: the keyboard, the buttons and what the canvas shows.
    const data = data_sets[undefined];
    const palettes = {
        1: canvas_colours(path.join(data, 'dac.dat'), 1),
        2: canvas_colours(path.join(data, 'p4.act'), 4),
        3: canvas_colours(path.join(data, 'p2.act'), 4),
        wave: canvas_colours(path.join(data, 'p5.act'), 4),
    };
    const shown = () => page.evaluate(() => {
        const pixels = document.getElementById('screen').getContext('2d')
                           .getImageData(0, 0, 320, 200).data;
        const colours = [];
        for (let i = 0; i < pixels.length; i += 4)
            colours.push((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
        return {frame: window.vuelo.frames, colours, done: window.vuelo.done};
    });
    // The canvas shows the scene with this palette: every colour is one of it and not all of
    // them are of the mode it came from.
    const in_palette = (screen, palette) => screen.colours.every(c => palette.has(c));
    const frames_pass = async count => {
        const start = (await shown()).frame;
        await until(page, n => window.vuelo.frames >= n, start + count);
    };

    await page.goto(server.url);
    await frames_pass(20);
    let screen = await shown();
    const native = run_native(vuelo, data, `frames=${screen.frame}&dump-frames=${screen.frame}`);
    check(screen.colours.every((c, i) => c === rgb_of(native.dumps[screen.frame], i)),
          `live: the canvas shows frame ${screen.frame} exactly as the desktop draws it`);
    check(in_palette(screen, palettes[3]), 'live: the flight starts in mode 3');

    await page.keyboard.press('F2');
    await frames_pass(5);
    screen = await shown();
    check(in_palette(screen, palettes[2]) && !in_palette(screen, palettes[3]),
          'live: F2 switches to mode 2');

    await page.click('button[data-mode="1"]');
    await frames_pass(5);
    screen = await shown();
    check(in_palette(screen, palettes[1]) && !in_palette(screen, palettes[2]),
          'live: the Mode 1 button switches to mode 1');

    // Full screen: the screen at 4:3, as large as the display allows.
    await page.click('#fullscreen');
    // The page fits the screen when the full-screen change has been announced.
    await until(page, () => document.fullscreenElement !== null &&
                            Math.min(innerWidth - document.getElementById('view').offsetWidth,
                                     innerHeight - document.getElementById('view').offsetHeight) < 2);
    const size = await page.evaluate(() => {
        const box = document.getElementById('view').getBoundingClientRect();
        return {width: box.width, height: box.height, screen: [innerWidth, innerHeight]};
    });
    check(Math.abs(size.width / size.height - 4 / 3) < 0.01 &&
              (Math.abs(size.width - size.screen[0]) < 2 ||
               Math.abs(size.height - size.screen[1]) < 2),
          `live: full screen shows ${size.width} x ${size.height} in ${size.screen.join(' x ')}`);
    await page.keyboard.press('Alt+Enter');
    check(await until(page, () => document.fullscreenElement === null),
          'live: Alt+Enter leaves full screen');

    await page.keyboard.press('Escape');
    await until(page, () => window.vuelo.scene === 2);
    await frames_pass(5);
    screen = await shown();
    const border = screen.colours.filter((c, i) => i % 320 < 35 || i % 320 >= 275);
    check(in_palette(screen, palettes.wave) && border.every(c => c === 0),
          'live: Esc starts the wave, with black around the picture');

    // The recording is a WebM file (EBML's magic number first).
    await page.click('#record');
    await frames_pass(35);
    const [recording] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
    const video = fs.readFileSync(await recording.path());
    check(recording.suggestedFilename().endsWith('.webm') && video.length > 1000 &&
              video.subarray(0, 4).equals(Buffer.from([0x1A, 0x45, 0xDF, 0xA3])),
          `live: Record, then Stop, saves ${recording.suggestedFilename()} (${video.length} bytes)`);

    await page.keyboard.press('q');
    await until(page, () => window.vuelo.done);
    check(await page.evaluate(() => window.vuelo.status) === 0, 'live: a key ends the run, 0');
    const status_text = await page.textContent('#status');
    check(/over/.test(status_text), `live: the page says so: "${status_text}"`);

    // The screenshot of the last frame: a 320 x 200 PNG of exactly the canvas's pixels.
    const [shot] = await Promise.all([page.waitForEvent('download'), page.click('#screenshot')]);
    const png = fs.readFileSync(await shot.path()).toString('base64');
    const same = await page.evaluate(async png => {
        const image = await createImageBitmap(
            await (await fetch('data:image/png;base64,' + png)).blob());
        const copy = new OffscreenCanvas(image.width, image.height).getContext('2d');
        copy.drawImage(image, 0, 0);
        const a = copy.getImageData(0, 0, image.width, image.height).data;
        const b = document.getElementById('screen').getContext('2d')
                      .getImageData(0, 0, 320, 200).data;
        return image.width === 320 && image.height === 200 && a.every((v, i) => v === b[i]);
    }, png);
    check(same, `live: Screenshot saves ${shot.suggestedFilename()}, the canvas exactly`);

    // The seed field makes a link to another landscape.
    await page.fill('#seed', '7');
    await Promise.all([page.waitForURL(/[?&]seed=7$/), page.click('#seed-form button')]);
    await frames_pass(5);
    const alturas = Buffer.from(await page.evaluate(
        () => Array.from(window.Module.FS.readFile('/data/alturas.dat'))));
    check(alturas.equals(fs.readFileSync(path.join(data_sets['7'], 'alturas.dat'))),
          'live: Seed 7 and Fly fly the landscape of seed 7');

    // A console message shows on the page and over the screen (so in full screen too), and
    // waits for a key, as on the PC.
    await page.goto(server.url + '?data=/tmp');
    await until(page, () => document.getElementById('status').textContent === 'Press a key.');
    const message = await page.evaluate(() => {
        const over = document.getElementById('message'), screen = document.getElementById('view');
        const a = over.getBoundingClientRect(), b = screen.getBoundingClientRect();
        const inside = a.width > 0 && a.left >= b.left && a.right <= b.right && a.top >= b.top &&
                       a.bottom <= b.bottom;
        return {box: document.getElementById('console').textContent,
                over: inside ? over.querySelector('pre').textContent : ''};
    });
    await page.keyboard.press('Enter');
    await until(page, () => window.vuelo.done);
    const text = 'no se pudo abrir el archivo dac.dat';
    check(message.box === text && message.over === text &&
              await page.evaluate(() => window.vuelo.status) === 1 &&
              await page.isHidden('#message'),
          `live: the console message "${message.over}" shows over the screen and waits for a ` +
              'key, then status 1');

    await page.goto(server.url);
    await frames_pass(10);
    await page.keyboard.press('Control+C');
    await until(page, () => window.vuelo.done);
    check(await page.evaluate(() => window.vuelo.status) === 0, 'live: Ctrl-C ends the run, 0');
} finally {
    await browser.close();
    server.close();
    for (const dir of Object.values(data_sets))
        fs.rmSync(dir, {recursive: true});
}
finish();
