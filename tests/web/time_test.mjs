// The page's time controls in real headless Chromium: pause-at, stepping, seeking back and on,
// the keys and buttons of the controls, and a Share link, each showing the frame byte for byte
// as the desktop's --dump-raw writes it for the same keys.
// Usage: node time_test.mjs PAGE_DIR VUELO VUELO_DATA
import {check, finish, launch, make_data_set, new_page, read_png, run_native, serve,
        until} from './page.mjs';

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [page_dir, vuelo, vuelo_data] = process.argv.slice(2).map(p => path.resolve(p));

// The frame shown, once the page shows `frame` paused: video memory and the DAC.
async function shown_paused(page, frame) {
    const reached = await until(page, f => window.vuelo.frame === f && window.vuelo.paused, frame);
    if (!reached)
        return undefined;
    return Buffer.from(await page.evaluate(() => Array.from(window.vuelo.screen())));
}

const data = make_data_set(vuelo_data);
const keys = '0xFA@20,0x26@90';
const native = run_native(vuelo, data, `keys=${keys}&frames=400&dump-frames=1-400`);
const same = (bytes, frame) => bytes !== undefined && bytes.equals(native.dumps[frame]);

const server = await serve(page_dir);
const browser = await launch();
try {
    const page = await new_page(browser, {viewport: {width: 1280, height: 800},
                                          permissions: ['clipboard-read', 'clipboard-write']});
    page.on('pageerror', error => check(false, `no error on the page: ${error}`));

    // ---- pause-at, then each way of moving: the API, the keys, the buttons.
    await page.goto(`${server.url}?keys=${keys}&pause-at=100`);
    check(same(await shown_paused(page, 100), 100), 'pause-at=100 shows frame 100, paused');
    const time_text = await page.textContent('#time');
    check(/frame 100/.test(time_text) && /paused/.test(time_text),
          `the status line says so: "${time_text}"`);
    const moves = [
        ['step(1)', () => page.evaluate(() => window.vuelo.step(1)), 101],
        ['step(-1)', () => page.evaluate(() => window.vuelo.step(-1)), 100],
        ['seek(30), back past a key', () => page.evaluate(() => window.vuelo.seek(30)), 30],
        ['seek(175), on past the furthest frame', () => page.evaluate(() => window.vuelo.seek(175)),
         175],
        ['step(-3)', () => page.evaluate(() => window.vuelo.step(-3)), 172],
        ['Left', () => page.keyboard.press('ArrowLeft'), 171],
        ['Right', () => page.keyboard.press('ArrowRight'), 172],
        ['Page Up', () => page.keyboard.press('PageUp'), 102],
        ['Page Down', () => page.keyboard.press('PageDown'), 172],
        ['Home', () => page.keyboard.press('Home'), 1],
        ['the one-second-on button', () => page.click('#time-controls [data-code=PageDown]'), 71],
        ['the frame-back button', () => page.click('#time-controls [data-code=ArrowLeft]'), 70],
    ];
    for (const [what, move, frame] of moves) {
        await move();
        check(same(await shown_paused(page, frame), frame), `${what} shows frame ${frame}`);
    }

    // Paused, typed keys reach nobody: mode 3's key leaves the next frame in mode 1. F5 plays
    // on, and pauses again.
    await page.keyboard.press('F3');
    await page.keyboard.press('ArrowRight');
    check(same(await shown_paused(page, 71), 71), 'paused, a key other than the controls is lost');
    await page.keyboard.press('F5');
    check(await until(page, () => !window.vuelo.paused && window.vuelo.frame > 75),
          'F5 plays on');
    await page.keyboard.press('F5');
    check(await until(page, () => window.vuelo.paused), 'F5 pauses again');
    const at = await page.evaluate(() => window.vuelo.frame);
    check(same(await shown_paused(page, at), at), `played on and paused, frame ${at} is exact`);
    await page.click('#pause');
    check(await until(page, f => window.vuelo.frame > f, at), 'the Play button plays on');
    await page.evaluate(() => window.vuelo.pause());
    check(await until(page, () => window.vuelo.paused), 'pause() pauses');

    // ---- The inspector: the record of a pixel of the frame shown, as --inspect gives it, the
    // frame left as it was; a click on the paused screen shows it, and playing, a click types.
    const pixels = [[30, 160, 150], [30, 10, 5], [100, 200, 120], [172, 0, 199]];
    const inspected = run_native(vuelo, data, `keys=${keys}&frames=172&` +
                                 pixels.map(([f, x, y]) => `inspect=${f}:${x},${y}`).join('&'));
    for (const [i, [frame, x, y]] of pixels.entries()) {
        await page.evaluate(f => window.vuelo.seek(f), frame);
        const before = await shown_paused(page, frame);
        const record = await page.evaluate(([x, y]) => window.vuelo.inspect(x, y), [x, y]);
        check(JSON.stringify(record) === JSON.stringify(inspected.inspected[i]),
              `inspect(${x}, ${y}) of frame ${frame} is --inspect's: ${JSON.stringify(record)}`);
        check(same(await shown_paused(page, frame), frame) && before.equals(native.dumps[frame]),
              `frame ${frame} stays exact after the inspect`);
    }
    const box = await page.locator('#view').boundingBox();
    await page.mouse.click(box.x + (160.5 / 320) * box.width, box.y + (150.5 / 200) * box.height);
    check(await until(page, () => !document.getElementById('inspector').hidden &&
                                      /x160y150/.test(document.getElementById('inspector').textContent)),
          'a click on the paused screen shows the record of the pixel under it in the panel');
    const panel = await page.textContent('#inspector');
    check(/drawn byterrain/.test(panel), `the panel reads: ${panel}`);
    check(await page.isVisible('#cross-section'), 'and draws the column from the side');
    await page.evaluate(() => window.vuelo.play());
    check(await until(page, () => !window.vuelo.paused), 'played on');
    check(await page.evaluate(() => window.vuelo.inspect(10, 10)) === null,
          'playing, inspect gives nothing');
    await page.evaluate(() => window.vuelo.pause());
    await until(page, () => window.vuelo.paused);

    // ---- The panel's place: beside the screen where there is room, else under the controls,
    // which stay where they were, in view. A crosshair marks the pixel clicked; stepping keeps the
    // panel, never hidden, on that pixel, with each frame's record as --inspect gives it, numbers
    // rounded as people read them and exact a hover away (their title).
    const followed = [160, 150], steps = [['ArrowRight', 161], ['ArrowRight', 162],
                                          ['ArrowLeft', 161]];
    const followed_records = run_native(vuelo, data, `keys=${keys}&frames=162&` + [160, 161, 162]
        .map(f => `inspect=${f}:${followed.join(',')}`).join('&')).inspected;
    const panel_shows = (p, frame) => until(p, ([frame, x, y]) => {
        const panel = document.getElementById('inspector');
        return !panel.hidden && !panel.classList.contains('stale') &&
               panel.querySelector('summary').textContent ===
                   `How pixel ${x}, ${y} of frame ${frame} was drawn`;
    }, [frame, ...followed]);
    const panel_record = p => p.evaluate(() => Object.fromEntries(
        [...document.querySelectorAll('#inspector dt')].map(dt => [
            dt.textContent.replace(' ', '_'),
            {shown: dt.nextElementSibling.textContent,
             exact: dt.nextElementSibling.title || dt.nextElementSibling.textContent}])));
    // A fraction reads as three significant digits at most, close to the exact value.
    const read_as = (shown, value) => Number.isInteger(value) || typeof value !== 'number' ||
        (shown.replace(/^[-0.]+|\./g, '').length <= 3 &&
         Math.abs(Number(shown) - value) <= 0.005 * Math.abs(value));
    const same_record = (shown, record) =>
        Object.keys(shown).join() === Object.keys(record).join() &&
        Object.entries(record).every(([name, value]) =>
            shown[name].exact === (Array.isArray(value) ? value.join(', ') : String(value)) &&
            read_as(shown[name].shown, value));
    for (const size of [{what: '1280 x 800', viewport: {width: 1280, height: 800}, beside: true},
                        {what: '390 x 844', viewport: {width: 390, height: 844}, hasTouch: true,
                         isMobile: true, beside: false}]) {
        const p = await new_page(browser, size);
        p.on('pageerror', error => check(false, `no error on the page at ${size.what}: ${error}`));
        await p.goto(`${server.url}?keys=${keys}&pause-at=160`);
        await shown_paused(p, 160);
        const before = await p.locator('#pause').boundingBox();
        const view = await p.locator('#view').boundingBox();
        const at = [view.x + (followed[0] + 0.5) / 320 * view.width,
                    view.y + (followed[1] + 0.5) / 200 * view.height];
        if (size.hasTouch)
            await p.touchscreen.tap(...at);
        else
            await p.mouse.click(...at);
        const shown = await panel_shows(p, 160);
        const after = await p.locator('#pause').boundingBox();
        const panel = await p.locator('#inspector').boundingBox();
        const controls = await p.locator('#controls').boundingBox();
        check(shown && after.y === before.y && after.y + after.height <= size.viewport.height,
              `${size.what}: after a click the Pause button stays at y ${after.y}, in view`);
        check(size.beside ? panel.x >= view.x + view.width && panel.y + panel.height <= view.y +
                                view.height
                          : panel.y >= controls.y + controls.height,
              `${size.what}: the panel is ${size.beside ? 'beside the screen' : 'under the controls'}` +
                  ` (${panel.x}, ${panel.y}, ${panel.width} x ${panel.height})`);
        const cross = await p.locator('#crosshair').boundingBox();
        const centre = cross && [cross.x + cross.width / 2, cross.y + cross.height / 2];
        check(centre && Math.abs(centre[0] - at[0]) <= 1 && Math.abs(centre[1] - at[1]) <= 1,
              `${size.what}: a crosshair marks the pixel`);
        check(same_record(await panel_record(p), followed_records[0]),
              `${size.what}: the panel holds --inspect's record of frame 160`);
        await p.evaluate(() => {
            window.panel_hidden = 0;
            new MutationObserver(() => window.panel_hidden += document.getElementById('inspector')
                                                                .hidden).observe(
                document.getElementById('inspector'), {attributes: true});
        });
        for (const [key, frame] of steps) {
            await p.keyboard.press(key);
            const follows = await panel_shows(p, frame);
            const record = followed_records.find(r => r.frame === frame);
            check(follows && same_record(await panel_record(p), record) &&
                      await p.evaluate(() => window.panel_hidden) === 0,
                  `${size.what}: ${key} to frame ${frame} keeps the panel, on the same pixel`);
        }
        if (size.beside && process.env.VUELO_INSPECTOR_SHOT)
            await p.screenshot({path: process.env.VUELO_INSPECTOR_SHOT});
        await p.close();
    }

    // ---- Share: keys typed live, a frame shown, and the link opened on another page.
    const live = await new_page(browser, {viewport: {width: 1280, height: 800},
                                          permissions: ['clipboard-read', 'clipboard-write']});
    live.on('pageerror', error => check(false, `no error on the live page: ${error}`));
    await live.goto(server.url);
    await until(live, () => window.vuelo.frame >= 15);
    await live.keyboard.press('F2');
    await until(live, () => window.vuelo.frame >= 60);
    await live.keyboard.press('F1');
    await until(live, () => window.vuelo.frame >= 90);
    await live.evaluate(() => window.vuelo.seek(50)); // a moment between the two keys
    await until(live, () => window.vuelo.frame === 50 && window.vuelo.paused);
    await live.click('#share');
    await until(live, () => document.getElementById('share-link').value !== '');
    const link = await live.inputValue('#share-link');
    const copied = await live.evaluate(() => navigator.clipboard.readText());
    check(copied === link, `Share copies the link it shows: ${link}`);
    const shared = new URLSearchParams(new URL(link).hash.slice(1));
    check(new URL(link).search === '' && shared.get('pause-at') === '50' &&
              shared.get('seed') === '1' && /^0x26@\d+,0xFA@\d+$/.test(shared.get('keys')),
          'the link names the seed, both keys typed and the frame shown, in its fragment');
    const at_live = Buffer.from(await live.evaluate(() => Array.from(window.vuelo.screen())));
    const frame_of_link = run_native(vuelo, data,
                                     `keys=${shared.get('keys')}&frames=50&dump-frames=50`);
    await page.goto(link);
    const opened = await shown_paused(page, 50);
    check(opened !== undefined && opened.equals(frame_of_link.dumps[50]) && opened.equals(at_live),
          'the link opens frame 50 paused, the frame the desktop draws and the one shared');
    await live.close();

    // A long moment: 200 KB of keys in a link's fragment, which no server sees (in the query a
    // server refuses it: this one past 16 KB, Python's http.server past 64 KB). It opens as a
    // short link does, and its own Share link holds every key again. The letters typed in the
    // flight do nothing, so the desktop draws the frame from the mode keys alone.
    const letters = Array.from({length: 20000}, (_, i) => `0x41@${i}`);
    letters.splice(100, 0, '0x26@100');
    letters.splice(17000, 0, '0xFA@16999');
    const long_keys = letters.join(',');
    await page.goto('about:blank');
    await page.goto(`${server.url}#keys=${long_keys}&pause-at=20100`);
    const long_frame = await shown_paused(page, 20100);
    const mode_keys_alone = run_native(vuelo, data, 'keys=0x26@100,0xFA@16999&pause-at=20100&' +
                                                    'dump-frames=20100');
    check(long_keys.length > 200000 && long_frame !== undefined &&
              long_frame.equals(mode_keys_alone.dumps[20100]),
          `a link of ${long_keys.length} bytes of keys opens frame 20100 paused, the desktop's`);
    await page.click('#share');
    await until(page, () => document.getElementById('share-link').value !== '');
    const long_link = new URL(await page.inputValue('#share-link'));
    check(new URLSearchParams(long_link.hash.slice(1)).get('keys') === long_keys,
          `its Share link (${long_link.href.length} bytes) holds every key again`);

    // ---- Screenshots: an indexed PNG as the desktop writes its frames, 8 bits a pixel, each the
    // frame's byte, the palette the DAC widened to 8 bits, with the moment as its texts: the seed
    // when one is given, the frame, the key log and the frame's Share link.
    const widened = dump => Buffer.from(dump.subarray(64000).map(v => (v << 2) | (v >> 4)));
    const shots = [{query: 'seed=7&keys=0x26@40&pause-at=150', seed: '7', keys: '0x26@40', frame: 150},
                   {query: 'keys=esc@30&pause-at=95', keys: '0x1B@30', frame: 95}];
    for (const shot of shots) {
        const set = shot.seed === undefined ? data : make_data_set(vuelo_data, shot.seed);
        const desktop = run_native(vuelo, set, `keys=${shot.keys}&pause-at=${shot.frame}&` +
                                               `dump-frames=${shot.frame}`).dumps[shot.frame];
        await page.goto('about:blank');
        await page.goto(`${server.url}?${shot.query}`);
        await shown_paused(page, shot.frame);
        const [download] = await Promise.all([page.waitForEvent('download'),
                                              page.click('#screenshot')]);
        const file = await download.path();
        const png = read_png(fs.readFileSync(file));
        check(png.width === 320 && png.height === 200 && png.depth === 8 && png.colour_type === 3 &&
                  png.palette.equals(widened(desktop)) &&
                  png.pixels.equals(desktop.subarray(0, 64000)),
              `?${shot.query}: ${download.suggestedFilename()} is an 8-bit indexed PNG of the ` +
                  `desktop's frame ${shot.frame}, its palette the DAC widened`);
        await page.click('#share');
        await until(page, () => document.getElementById('share-link').value !== '');
        const link = await page.inputValue('#share-link');
        const texts = {...(shot.seed === undefined ? {} : {seed: shot.seed}),
                       frame: String(shot.frame), keys: shot.keys, link};
        check(JSON.stringify(png.texts) === JSON.stringify(texts),
              `its texts are ${JSON.stringify(png.texts)}`);
        // Another reader: ImageMagick takes the file (its CRCs) and finds the same.
        const magick = spawnSync('identify', ['-format', '%w %h %[png:IHDR.bit-depth-orig] ' +
                                              '%[png:IHDR.color-type-orig] %[frame] %[keys]', file],
                                 {encoding: 'utf8'});
        check(magick.status === 0 && magick.stderr === '' &&
                  magick.stdout === `320 200 8 3 ${shot.frame} ${shot.keys}`,
              `identify reads it: "${magick.stdout}"${magick.stderr ? `, "${magick.stderr}"` : ''}`);
        if (set !== data)
            fs.rmSync(set, {recursive: true});
    }
} finally {
    await browser.close();
    server.close();
}
finish();
