// The page's on-screen display, its view keys and the hd view in headless Chromium: each key does
// what it says and none reaches the demo (the key log stays empty, the frames stay the desktop's),
// the display is never in the view's pixels nor in a screenshot, and the hd view's picture is the
// desktop's `--view hd --size WxH` picture of the same frame at the canvas's size, after a resize
// too; in hd the inspector explains the exact frame's pixel under the cursor and says so.
// Usage: node view_test.mjs PAGE_DIR VUELO VUELO_DATA
import {check, finish, launch, make_data_set, new_page, read_png, run_native, serve, temp_dir,
        until} from './page.mjs';

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [page_dir, vuelo, vuelo_data] = process.argv.slice(2).map(p => path.resolve(p));
const data = make_data_set(vuelo_data);

// The desktop's hd picture of `frame` at width x height, given `keys`: its dumped PNG.
function native_hd(keys, frame, width, height) {
    const dump = temp_dir('hd');
    const run = spawnSync(vuelo, ['--headless', `--data=${data}`, '--view=hd',
                                  `--size=${width}x${height}`, `--dump-dir=${dump}`,
                                  `--dump-frames=${frame}`, `--frames=${frame}`,
                                  ...(keys ? [`--keys=${keys}`] : [])]);
    const file = path.join(dump, `frame-${String(frame).padStart(6, '0')}.png`);
    const png = run.status === 0 && fs.existsSync(file) ? read_png(fs.readFileSync(file)) : null;
    fs.rmSync(dump, {recursive: true});
    return png;
}

// The page's hd picture shown, null in the exact view; its pixels as a Buffer.
async function hd_picture(page) {
    const shown = await page.evaluate(() => {
        const hd = window.vuelo.hd_screen();
        if (!hd)
            return null;
        let text = '';
        for (let i = 0; i < hd.pixels.length; i += 0x8000)
            text += String.fromCharCode(...hd.pixels.subarray(i, i + 0x8000));
        return {width: hd.width, height: hd.height, pixels: btoa(text)};
    });
    return shown && {...shown, pixels: Buffer.from(shown.pixels, 'base64')};
}

const same_picture = (a, b) => a !== null && b !== null && a.width === b.width &&
                               a.height === b.height && a.pixels.equals(b.pixels);
const canvas_size = page => page.evaluate(() => {
    const view = document.getElementById('view');
    return {width: view.width, height: view.height, css: [view.clientWidth, view.clientHeight]};
});
const key_log = page => page.evaluate(() => Module.UTF8ToString(Module._vuelo_key_log()));
// Paused on `frame` with the hd picture of the canvas's size drawn (or, `hd` false, none).
const settled = (page, frame, hd = true) => until(page, ([frame, hd]) => {
    const v = window.vuelo, view = document.getElementById('view'), shown = v.hd_screen();
    return v.frame === frame && v.paused && !v.seeking &&
           (hd ? shown !== null && shown.width === view.width && shown.height === view.height
               : shown === null);
}, [frame, hd]);

const server = await serve(page_dir);
const browser = await launch();
try {
    // ---- Each view key while the run plays, then while it is paused: what it does, said over
    // the screen, and the demo never sees it.
    const page = await new_page(browser, {viewport: {width: 1280, height: 800},
                                          permissions: ['clipboard-read', 'clipboard-write']});
    page.on('pageerror', error => check(false, `no error on the page: ${error}`));
    await page.goto(server.url);
    check(await until(page, () => /^flight, mode 3, frame \d+\n$/.test(window.vuelo.osd ?? '')),
          'the status line over the screen says the scene, the mode and the frame');
    const said = pattern => until(page, pattern => new RegExp(pattern).test(window.vuelo.osd),
                                  pattern.source);
    const playing = [
        ['Tab', 'hides the status line', () => until(page, () => window.vuelo.osd === '')],
        // With the status line hidden, a change of pace is said in a message.
        ['F7', 'slows to 1/2', () => said(/^slow motion 1\/2\n$/)],
        ['F7', 'slows to 1/4', () => said(/^(slow motion 1\/2\n)?slow motion 1\/4\n$/)],
        ['F7', "goes back to the run's pace", () => said(/(^|\n)the run's pace\n$/)],
        ['Tab', 'shows the status line again', () => said(/^flight, mode 3, frame \d+\n/)],
        ['F7', 'slows to 1/2, said in the status line',
         () => said(/frame \d+, slow motion 1\/2\n/)],
        ['F7', 'slows to 1/4', () => said(/frame \d+, slow motion 1\/4\n/)],
        ['F7', "goes back to the run's pace", () => said(/^flight, mode 3, frame \d+\n/)],
        ['F9', 'goes to the next look', async () => await said(/\nlook: pixels\n/) &&
                                                   await page.inputValue('#look') === 'pixels'],
        ['F10', 'starts a recording',
         () => said(/, recording 0:\d\d\n(.*\n)*recording to vuelo-\d{6}\.webm\n/)],
        ['F4', 'goes to the hd view',
         () => until(page, () => window.vuelo.hd_screen() !== null &&
                                 /, recording 0:\d\d, hd view\n/.test(window.vuelo.osd))],
        ['F4', 'goes back to the exact view',
         () => until(page, () => window.vuelo.hd_screen() === null &&
                                 !/hd view/.test(window.vuelo.osd))],
    ];
    const osd = () => page.evaluate(() => window.vuelo.osd);
    for (const [key, what, done] of playing) {
        await page.keyboard.press(key);
        check(await done(), `playing, ${key} ${what}: ${JSON.stringify(await osd())}`);
    }
    const [recording] = await Promise.all([page.waitForEvent('download'),
                                           page.keyboard.press('F10')]);
    check(recording.suggestedFilename().endsWith('.webm') &&
              await said(new RegExp(`\nsaved ${recording.suggestedFilename()}\n`)),
          `F10 again saves ${recording.suggestedFilename()} and says so`);
    // At 1/4 a second shows no more than a quarter of the run's 70 frames (and some slack).
    await page.keyboard.press('F7');
    await page.keyboard.press('F7');
    await said(/slow motion 1\/4/);
    const rate = await page.evaluate(() => new Promise(resolve => {
        const [f0, t0] = [window.vuelo.frame, performance.now()];
        setTimeout(() => resolve((window.vuelo.frame - f0) / ((performance.now() - t0) / 1000)),
                   2000);
    }));
    check(rate <= 70 / 4 * 1.3, `at 1/4 the run shows ${rate.toFixed(1)} frames a second`);
    await page.keyboard.press('F7');
    await page.keyboard.press('F6');
    check(await until(page, () => window.vuelo.paused), 'F6 pauses');
    const frame = await page.evaluate(() => window.vuelo.frame);
    const copied = await said(/\nlink copied\n/);
    const link = await page.evaluate(() => navigator.clipboard.readText());
    check(copied && new RegExp(`#seed=1&pause-at=${frame}&look=pixels$`).test(link),
          `F6 copies the link of frame ${frame}, and says so: ${link}`);

    const native = run_native(vuelo, data, `frames=${frame}&dump-frames=${frame}`);
    const screen_is_native = async () => Buffer.from(await page.evaluate(
        () => Array.from(window.vuelo.screen()))).equals(native.dumps[frame]);
    check(await key_log(page) === '' && await screen_is_native(),
          `no key reached the demo: the key log is empty, frame ${frame} is the desktop's`);
    // Paused, the same keys leave the frame shown; F4 draws it again in the hd view, as the
    // desktop draws it at the canvas's size.
    for (const key of ['Tab', 'Tab', 'F7', 'F7', 'F7', 'F9', 'F4'])
        await page.keyboard.press(key);
    check(await settled(page, frame), 'paused, F4 draws the frame shown in the hd view');
    const size = await canvas_size(page);
    check(same_picture(await hd_picture(page), native_hd('', frame, size.width, size.height)),
          `and it is the desktop's --view hd --size ${size.width}x${size.height} picture`);
    await page.keyboard.press('F4');
    check(await settled(page, frame, false) && await screen_is_native() &&
              await key_log(page) === '',
          `paused, the keys leave frame ${frame} as it was and the key log empty`);

    // ---- The display is never in what is saved: a screenshot taken while the status line and
    // a message show is the frame's own picture, in either view.
    for (const hd of [false, true]) {
        if (hd) {
            await page.keyboard.press('F4');
            await settled(page, frame);
        }
        const [shot] = await Promise.all([page.waitForEvent('download'),
                                          page.click('#screenshot')]);
        const png = read_png(fs.readFileSync(await shot.path()));
        const exact = {width: 320, height: 200, pixels: native.dumps[frame].subarray(0, 64000)};
        const expected = hd ? native_hd('', frame, size.width, size.height) : exact;
        check(same_picture(png, expected) &&
                  await said(new RegExp(`^flight, mode \\d, frame ${frame}, paused.*\n` +
                                        `(.*\n)*saved ${shot.suggestedFilename()}\n`)),
              `${hd ? 'hd' : 'exact'}: ${shot.suggestedFilename()} ` +
                  `(${png.width} x ${png.height}) is the frame without the display over it`);
    }
    // The view's own pixels, which a recording in hd is drawn from, are the hd picture through
    // the DAC, under the status line and the message too.
    const clean = await page.evaluate(() => {
        const view = document.getElementById('view'), hd = window.vuelo.hd_screen();
        const seen = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
        const dac = window.vuelo.screen().subarray(64000);
        const widen = v => (v << 2) | (v >> 4);
        for (let i = 0; i < hd.pixels.length; ++i)
            for (let k = 0; k < 3; ++k)
                if (seen[4 * i + k] !== widen(dac[3 * hd.pixels[i] + k]))
                    return false;
        return window.vuelo.osd.startsWith('flight');
    });
    check(clean, "the hd view's canvas holds its picture alone, the status line over it elsewhere");

    // In full screen the display is over the screen, at the view's place and size.
    await page.click('#fullscreen');
    const full = await until(page, () => {
        const osd = document.getElementById('osd'), view = document.getElementById('view');
        const [a, b] = [osd.getBoundingClientRect(), view.getBoundingClientRect()];
        return document.fullscreenElement?.id === 'screen-box' && !osd.hidden &&
               ['left', 'top', 'width', 'height'].every(side => Math.abs(a[side] - b[side]) < 1) &&
               osd.width === view.width && /^flight, mode \d, frame \d+, paused, hd view\n/.test(
                                                 window.vuelo.osd);
    });
    check(full, 'in full screen the display is over the screen');
    await page.evaluate(() => document.exitFullscreen());
    await until(page, () => document.fullscreenElement === null);
    await settled(page, frame);

    // ---- The inspector in hd: a click explains the exact frame's pixel under it, and says so;
    // where the view widens past the exact frame there is none.
    const box = await page.locator('#view').boundingBox();
    const rows = size.height, scale = rows / 240;
    const css = box.width / size.width;
    const at = ([x, y]) => [box.x + (size.width / 2 + (x + 0.5 - 160) * scale) * css,
                            box.y + (y + 0.5) * rows / 200 * css];
    await page.mouse.click(...at([160, 150]));
    check(await until(page, f => {
        const panel = document.getElementById('inspector');
        return !panel.hidden &&
               panel.querySelector('summary').textContent ===
                   `How pixel 160, 150 of frame ${f} was drawn in the exact frame, which the hd ` +
                       'view is drawn beside from the same state';
    }, frame), 'in hd a click shows the exact frame\'s pixel under it, and says so');
    const cross = await page.locator('#crosshair').boundingBox();
    const [cx, cy] = at([160, 150]);
    check(Math.abs(cross.x + cross.width / 2 - cx) < 2 &&
              Math.abs(cross.y + cross.height / 2 - cy) < 2,
          'the crosshair is on the place clicked');
    await page.mouse.click(box.x + 3, box.y + box.height / 2);
    check(await said(/the exact frame has no pixel here/),
          'a click where the hd view widens past the exact frame says it has no pixel there');
    await page.close();

    // ---- ?view=hd: the desktop's picture of each frame at the canvas's size (its CSS size times
    // devicePixelRatio), in the flight, the wave (its trail whole) and on a phone; and after a
    // resize, at the new size.
    const cases = [
        {what: 'the flight', frame: 100, viewport: {width: 1280, height: 800}, scale: 1,
         resize: {width: 1000, height: 900}},
        {what: 'the wave', keys: 'esc@60', frame: 130, viewport: {width: 1280, height: 800},
         scale: 1},
        {what: 'a phone', frame: 300, viewport: {width: 390, height: 844}, scale: 2},
        // More device pixels than the page marches at its refresh rate: fewer, of the same shape.
        {what: 'a 4K display', frame: 100, viewport: {width: 1920, height: 1080}, scale: 2,
         capped: true},
    ];
    for (const c of cases) {
        const phone = await new_page(browser, {viewport: c.viewport, deviceScaleFactor: c.scale});
        phone.on('pageerror', error => check(false, `no error on the page: ${error}`));
        await phone.goto(`${server.url}?view=hd&pause-at=${c.frame}` +
                         (c.keys ? `&keys=${c.keys}` : ''));
        const sizes = c.resize ? [c.viewport, c.resize] : [c.viewport];
        for (const viewport of sizes) {
            const before = await canvas_size(phone);
            await phone.setViewportSize(viewport);
            // The page follows a resize on its next refresh: until then the old picture stands.
            if (viewport !== c.viewport)
                await until(phone, ([width, height]) => {
                    const view = document.getElementById('view');
                    return view.width !== width || view.height !== height;
                }, [before.width, before.height]);
            const ready = await settled(phone, c.frame);
            const size = await canvas_size(phone);
            const device = size.css.map(n => Math.round(n * c.scale));
            const sized = c.capped ? size.width * size.height <= 1920 * 1080 &&
                                         Math.abs(size.width / size.height -
                                                  device[0] / device[1]) < 0.01
                                   : size.width === device[0] && size.height === device[1];
            check(ready && sized &&
                      same_picture(await hd_picture(phone),
                                   native_hd(c.keys, c.frame, size.width, size.height)),
                  `${c.what}, ${viewport.width} x ${viewport.height} at ${c.scale}x: frame ` +
                      `${c.frame} is the desktop's --view hd --size ${size.width}x${size.height}`);
        }
        await phone.close();
    }
} finally {
    await browser.close();
    server.close();
    fs.rmSync(data, {recursive: true});
}
finish();
