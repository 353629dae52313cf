// The page as a person meets it, in real headless Chromium: what a link shows before anything
// runs (heading, preview tags, favicon), the one visible line for every query it refuses, the
// help and version texts, a phone's screen in both orientations, the looks, the recorder, and
// flying again at the end.
// Usage: node page_test.mjs PAGE_DIR VUELO VUELO_DATA
import {arguments_of, bound_ms, check, finish, launch, new_page, serve, temp_dir,
        until} from './page.mjs';

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [page_dir, vuelo, vuelo_data] = process.argv.slice(2).map(p => path.resolve(p));

const ended = page => until(page, () => window.vuelo.done);
const frames_pass = async (page, count) => {
    const now = await page.evaluate(() => window.vuelo.frames);
    return until(page, n => window.vuelo.frames >= n, now + count);
};
const error_line = page => page.evaluate(() => {
    const line = document.getElementById('error');
    return line.hidden || line.offsetHeight === 0 ? '' : line.textContent;
});

// The first line of standard error of a refused run: vuelo-data's for a seed, vuelo's for the
// rest of a query (with --headless, so a run wrongly taken opens no window).
function first_error_line(program, args) {
    const run = spawnSync(program, args, {encoding: 'utf8', timeout: bound_ms});
    return {status: run.status, line: run.stderr.split('\n')[0]};
}
function vuelo_data_error(seed) {
    const out = temp_dir('seed');
    const refused = first_error_line(vuelo_data, [out, '--seed', seed]);
    fs.rmSync(out, {recursive: true});
    return refused;
}
function vuelo_error(query) {
    const args = arguments_of(query);
    return first_error_line(vuelo, args.includes('--headless') ? args : ['--headless', ...args]);
}

const server = await serve(page_dir);
const browser = await launch();
try {
    const page = await new_page(browser, {viewport: {width: 1280, height: 800}});
    page.on('pageerror', error => check(false, `no error on the page: ${error}`));

    // ---- What a link shows.
    await page.goto(server.url);
    const head = await page.evaluate(() => {
        const meta = name => document.querySelector(`meta[name="${name}"], meta[property="${
                                 name}"]`)?.content ?? '';
        return {
            title: document.title, heading: document.querySelector('h1')?.textContent ?? '',
            description: meta('description'), og_title: meta('og:title'),
            og_description: meta('og:description'), og_image: meta('og:image'),
            icon: document.querySelector('link[rel=icon]')?.href ?? '',
            words: document.getElementById('top').textContent.trim().split(/\s+/).length,
            keys: document.querySelectorAll('#about kbd').length,
        };
    });
    check(/vuelo/.test(head.heading) && /vuelo/.test(head.title) && head.words > 20,
          `a heading "${head.heading}", a title and words on what it is (${head.words})`);
    check(head.description.length > 50 && head.og_title && head.og_description.length > 50,
          'a description, og:title and og:description');
    check(head.keys >= 5, `the keys are listed (${head.keys})`);
    for (const [what, url] of [['favicon', head.icon], ['og:image', head.og_image]]) {
        const response = await page.request.get(new URL(url, server.url).href);
        const body = response.ok() ? await response.body() : Buffer.alloc(0);
        check(body.subarray(1, 4).toString() === 'PNG',
              `the ${what} ${url} loads as a PNG (${body.length} bytes)`);
    }

    // The mode in force is marked, and only during the flight.
    check(await frames_pass(page, 5), 'the flight runs');
    const marked = expected => until(page, expected => [...document.querySelectorAll(
        'button.mode')].map(b => b.getAttribute('aria-pressed') === 'true' ? 'on' : 'off')
        .join() === expected, expected);
    check(await marked('off,off,on'), 'the flight starts with Mode 3 marked');
    await page.keyboard.press('F1');
    check(await marked('on,off,off'), 'F1 marks Mode 1');
    await page.click('button[data-mode="2"]');
    check(await marked('off,on,off'), 'the Mode 2 button marks itself');
    const status_text = await page.textContent('#status');
    check(/mode 2/.test(status_text) && !/\d{2,}/.test(status_text),
          `the status line says the mode, with no frame counter: "${status_text}"`);
    await page.keyboard.press('Escape');
    check(await until(page, () => window.vuelo.scene === 2) && await marked('off,off,off'),
          'in the wave no mode is marked');

    // The end: the status says so, no key acts any more, and Fly again starts the same link
    // afresh.
    await frames_pass(page, 3);
    await page.keyboard.press('q');
    check(await ended(page), 'a key ends the wave');
    const end = await page.evaluate(() => ({
        status: document.getElementById('status').textContent,
        keys_off: [...document.querySelectorAll('button[data-key]')].every(b => b.disabled),
        again: !document.getElementById('again').hidden,
    }));
    check(/over/.test(end.status) && end.keys_off && end.again,
          `at the end "${end.status}", the key buttons off and a Fly again button`);
    await Promise.all([page.waitForNavigation(), page.click('#fly-again')]);
    check(await frames_pass(page, 3) && !(await page.evaluate(() => window.vuelo.done)),
          'Fly again flies again');

    // ---- Queries the page refuses: one visible line where the screen was, in the page's words
    // and naming the query, status 2, nothing run, and nothing of the query taken as markup. Where
    // the desktop has the option it refuses the same value (vuelo-data the same seed); the
    // program's own readers give the reason for a bad key script or frame list.
    const long_name = '9'.repeat(1000);
    const numbers = (name, lowest, highest) =>
        `${name} must be a whole number from ${lowest} to ${highest}`;
    const seed_line = numbers('seed', 0, '18446744073709551615');
    const look_line = 'look must be sharp, pixels or crt';
    const unknown = name => `unknown query '${name}'; ?help lists the queries`;
    const markup = '%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E';
    const refused = [
        ...['abc', '', '-1', '+5', ' 5', '0x10', '1.0', '18446744073709551616',
            '1000000000000000000000000000000'].map(seed => ({
            query: 'seed=' + encodeURIComponent(seed), line: seed_line, seed})),
        {query: 'seed=%00', line: 'a query cannot hold a NUL character (%00)'},
        {query: 'seed=3&seed=4', line: 'seed is given 2 times; give it once'},
        {query: 'headless&headless', line: 'headless is given 2 times; give it once'},
        {query: 'headless=1', line: 'headless takes no value: give ?headless alone'},
        {query: 'help=me', line: 'help takes no value: give ?help alone'},
        // Names and values are looked up as the page's own, never as what every object has.
        ...['blurry', '%3Cb%3Ebold%3C%2Fb%3E', '__proto__', 'constructor', 'toString',
            'hasOwnProperty', ''].map(look => ({query: 'look=' + look, line: look_line})),
        ...['bogus', '__proto__', 'constructor', 'toString', 'valueOf'].map(name => ({
            query: name + '=1', line: unknown(name)})),
        ...['wide', 'HD', ''].map(view => ({query: 'view=' + view,
                                            line: 'view must be exact or hd',
                                            desktop: view !== ''})),
        {query: 'scale=2', line: unknown('scale')},
        {query: 'jobs=2', line: unknown('jobs')},
        ...['0', 'abc', '-5', '1.5', '2147483648', ' 7', markup].flatMap(value =>
            ['frames', 'pause-at'].map(name => ({
                query: `${name}=${value}`, line: numbers(name, 1, 2147483647),
                desktop: value !== markup}))),
        ...['1001', '-1', 'fast', ''].map(fps => ({
            query: 'fps=' + fps, line: 'fps must be a whole number from 0 to 1000, or vsync',
            desktop: true})),
        {query: 'keys=zzz@5', line: /^keys: .*'zzz'/, desktop: true},
        {query: 'keys=esc', line: /^keys: .*'esc'/, desktop: true},
        {query: 'dump-frames=5-1', line: /^dump-frames: .*'5-1'/, desktop: true},
        {query: 'dump-frames=', line: /^dump-frames: ./, desktop: true},
        ...['', '/nowhere', '/data/dac.dat'].map(dir => ({
            query: 'data=' + dir, line: "data must be a directory of the page's files, such as /data"})),
        {query: 'record=x.gif',
         line: 'record: the page writes no files: its Record button records the screen'},
        // A direction override would turn the rest of the line around.
        {query: '%E2%80%AEseed=1', line: unknown('\\u{202E}seed')},
        {query: long_name + '=1', line: unknown(long_name).slice(0, 300) + '…'},
        // The fragment holds queries as the query does.
        {query: '#seed=abc', line: seed_line},
        {query: 'seed=3#seed=4', line: 'seed is given 2 times; give it once'},
        {query: '#look=__proto__', line: look_line},
        {query: 'headless&dump-frames=1-2147483647',
         line: 'vuelo: the page keeps dumped frames in memory, at most 4144 (256 MiB); ' +
               'the query dump-frames lists 2147483647'},
        // Overlapping ranges count each frame once.
        {query: 'headless&dump-frames=1-3000,2000-4145',
         line: 'vuelo: the page keeps dumped frames in memory, at most 4144 (256 MiB); ' +
               'the query dump-frames lists 4145'},
    ];
    for (const c of refused) {
        await page.goto('about:blank');
        await page.goto(server.url + (c.query.startsWith('#') ? '' : '?') + c.query);
        await ended(page);
        const line = await error_line(page);
        const run = await page.evaluate(() => ({
            status: window.vuelo.status, frames: window.vuelo.frames,
            screen: !document.getElementById('screen-box').hidden,
            markup: document.querySelectorAll('body img, body b').length,
        }));
        const said = c.line instanceof RegExp ? c.line.test(line) : line === c.line;
        const native = c.seed !== undefined ? vuelo_data_error(c.seed)
                       : c.desktop          ? vuelo_error(c.query)
                                            : {status: 2};
        const ok = run.status === 2 && run.frames === 0 && !run.screen && run.markup === 0 &&
                   said && native.status === 2;
        check(ok, `${c.query.slice(0, 60)}: status ${run.status}, "${line.slice(0, 160)}"` +
                      (said ? '' : `, expected "${String(c.line).slice(0, 160)}"`) +
                      (native.status === 2 ? '' : `, and the desktop takes it (${native.status})`));
    }
    // The controls are of no use until the program runs: after a refusal only the Seed field
    // and its button, to fly another seed, and the same while the program loads.
    const controls_off = () => page.evaluate(() => {
        const all = [...document.querySelectorAll('#controls button, #controls select')];
        const seed = [...document.querySelectorAll('#seed-form button, #seed')];
        return all.filter(c => !seed.includes(c)).every(c => c.disabled) &&
               seed.every(c => !c.disabled);
    });
    check(await controls_off(), 'after a refusal every control is off but Seed and Fly');
    await page.route('**/vuelo.wasm', () => {}); // never answered
    await page.goto(server.url);
    check(await until(page, () => document.getElementById('status').textContent === 'Loading…') &&
              await controls_off(),
          'while the program loads every control is off but Seed and Fly');
    await page.unroute('**/vuelo.wasm');
    // Listed frames count up to --frames only, so a short run may list many.
    await page.goto(server.url + '?headless&frames=10&dump-frames=1-4145');
    await ended(page);
    const short = await page.evaluate(() => ({status: window.vuelo.status,
                                              dumps: Object.keys(window.vuelo.dumps).length}));
    check(short.status === 0 && short.dumps === 10,
          `?headless&frames=10&dump-frames=1-4145 runs: status ${short.status}, ${
              short.dumps} frames dumped`);
    // Values at the ends of each range are taken, as the desktop takes them, in the query or
    // the fragment.
    for (const query of ['?seed=0', '?seed=18446744073709551615', '?seed=007', '?fps=1000',
                         '?fps=0', '?fps=vsync', '?pause-at=2', '?pause-at=00000000000002',
                         '?keys=', '#seed=5&keys=esc@1', '?seed=5#keys=0x41@1', '?view=hd',
                         '?view=exact']) {
        await page.goto('about:blank');
        await page.goto(server.url + query.replace(/^(.)/, '$1headless&frames=2&'));
        await ended(page);
        check(await page.evaluate(() => window.vuelo.status) === 0 && !(await error_line(page)),
              `${query} runs`);
    }

    // ?help lists the page's queries, each with what it does, and none of the desktop's options
    // the page has no use for; ?version shows the desktop's text. Both where the screen would be.
    const native_version = spawnSync(vuelo, ['--version'], {encoding: 'utf8'}).stdout;
    const page_queries = ['seed', 'look', 'view', 'keys', 'pause-at', 'frames', 'fps', 'headless',
                          'dump-frames', 'data', 'help', 'version'];
    const listed = text => [...text.matchAll(/^  ([a-z-]+)(=\S+)?\n {6}\S.{30,}$/gm)]
                               .map(m => m[1]);
    for (const [name, native, same] of [
             ['help', '', a => listed(a).join() === page_queries.join() &&
                              !/--(jobs|capture-dir|scale|data)/.test(a)],
             ['version', native_version, (a, b) => a === b && /^vuelo \d/.test(a)]]) {
        await page.goto(server.url + '?' + name);
        await ended(page);
        const shown = await page.evaluate(() => {
            const box = document.getElementById('console');
            const top = box.getBoundingClientRect().top;
            return box.offsetHeight > 0 && top < innerHeight ? box.textContent : '';
        });
        check(same(shown, native) && await page.evaluate(() => window.vuelo.status) === 0,
              `?${name} shows its text (${shown.split('\n').length} lines)`);
    }

    // Opened from disk, the page says how to serve it.
    await page.goto('file://' + path.join(page_dir, 'index.html'));
    await until(page, () => !document.getElementById('error').hidden);
    const from_disk = await error_line(page);
    check(/scripts\/web --serve/.test(from_disk) &&
              !(await page.textContent('body')).includes('[object'),
          `opened from disk: "${from_disk}"`);

    // ---- The looks: each draws the frame, `pixels` exactly nearest-neighbour.
    for (const look of ['sharp', 'pixels', 'crt']) {
        await page.goto(server.url + `?look=${look}&fps=0&frames=60`);
        await ended(page);
        const seen = await page.evaluate(() => {
            const view = document.getElementById('view');
            const copy = new OffscreenCanvas(view.width, view.height).getContext('2d');
            copy.drawImage(view, 0, 0);
            const shown = copy.getImageData(0, 0, view.width, view.height).data;
            const frame = document.getElementById('screen').getContext('2d')
                              .getImageData(0, 0, 320, 200).data;
            const mean = (pixels) => pixels.reduce((sum, v, i) => i % 4 === 3 ? sum : sum + v, 0) /
                                     (pixels.length * 3 / 4);
            // At the centre of each frame pixel, the view's colour against the frame's.
            let exact = 0, count = 0;
            for (let y = 0; y < 200; y += 7)
                for (let x = 0; x < 320; x += 7) {
                    const vx = Math.floor((x + 0.5) * view.width / 320);
                    const vy = Math.floor((y + 0.5) * view.height / 200);
                    const a = 4 * (vy * view.width + vx), b = 4 * (y * 320 + x);
                    exact += [0, 1, 2].every(k => shown[a + k] === frame[b + k]);
                    ++count;
                }
            return {mean_view: mean(shown), mean_frame: mean(frame), exact: exact / count,
                    chosen: document.getElementById('look').value};
        });
        const close = Math.abs(seen.mean_view - seen.mean_frame) < 0.25 * seen.mean_frame;
        check(seen.chosen === look && close && (look !== 'pixels' || seen.exact === 1),
              `look=${look}: mean ${seen.mean_view.toFixed(1)} against the frame's ${
                  seen.mean_frame.toFixed(1)}, ${(100 * seen.exact).toFixed(0)}% exact`);
    }

    // ---- The recorder: 4:3 at 960 x 720, of the type it names.
    await page.goto(server.url);
    await frames_pass(page, 5);
    await page.click('#record');
    await frames_pass(page, 35);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
    const video = fs.readFileSync(await download.path());
    const size = await page.evaluate(async base64 => {
        const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
        const element = document.createElement('video');
        element.src = URL.createObjectURL(new Blob([bytes]));
        await new Promise(resolve => element.onloadedmetadata = resolve);
        return [element.videoWidth, element.videoHeight];
    }, video.toString('base64'));
    check(size.join('x') === '960x720' && /\.(webm|mp4)$/.test(download.suggestedFilename()),
          `Record saves ${download.suggestedFilename()} at ${size.join(' x ')}`);
    await page.close();
    // A browser that records no video says so when asked to.
    const no_video = await new_page(browser);
    await no_video.addInitScript(() => delete window.MediaRecorder);
    await no_video.goto(server.url);
    await frames_pass(no_video, 3);
    await no_video.click('#record');
    await until(no_video, () => !document.getElementById('error').hidden);
    const no_video_line = await error_line(no_video);
    check(/cannot record video/.test(no_video_line) && !(await no_video.evaluate(
                                                           () => window.vuelo.done)),
          `without a video recorder Record says "${no_video_line}", and the run goes on`);
    await no_video.close();

    // ---- A phone: the screen the whole width upright, the whole height on its side, nothing
    // to scroll sideways, a refusal's line on the first screenful, and a tap on the screen types
    // a key.
    const phone = await new_page(browser, {viewport: {width: 390, height: 844}, hasTouch: true,
                                           isMobile: true, deviceScaleFactor: 3});
    phone.on('pageerror', error => check(false, `no error on the phone: ${error}`));
    await phone.goto(server.url + '?seed=abc');
    await ended(phone);
    const refusal = await phone.evaluate(() => document.getElementById('error')
                                                   .getBoundingClientRect().toJSON());
    check(refusal.height > 0 && refusal.bottom <= 844 && refusal.right <= 390,
          `390 x 844: ?seed=abc's line is in sight (${refusal.top}-${refusal.bottom})`);
    await phone.goto(server.url);
    await frames_pass(phone, 5);
    const layout = () => phone.evaluate(() => {
        const box = document.getElementById('view').getBoundingClientRect();
        const controls = document.getElementById('controls').getBoundingClientRect();
        return {width: box.width, height: box.height, scroll: document.documentElement.scrollWidth,
                client: document.documentElement.clientWidth, controls_right: controls.right,
                controls_top: controls.top, controls_left: controls.left};
    });
    let shape = await layout();
    check(shape.width >= 380 && shape.scroll <= shape.client && shape.controls_right <= 390 &&
              shape.controls_top >= shape.height,
          `390 x 844 upright: the screen is ${shape.width} x ${shape.height}, the page ${
              shape.scroll} wide, the controls below`);
    await phone.setViewportSize({width: 844, height: 390});
    check(await until(phone, () => document.getElementById('view').offsetHeight >= 389),
          '844 x 390: the screen fits the new height');
    shape = await layout();
    check(shape.height >= 389 && shape.scroll <= shape.client && shape.width <= 844 - 200 &&
              shape.controls_left >= shape.width,
          `844 x 390 on its side: the screen is ${shape.width} x ${shape.height}, the controls ` +
              `beside it`);
    await phone.setViewportSize({width: 390, height: 844});
    await phone.keyboard.press('Escape');
    // Once the wave shows frames, the pause between the scenes is over.
    await until(phone, () => window.vuelo.scene === 2);
    await frames_pass(phone, 3);
    await phone.tap('#view');
    check(await ended(phone) && await phone.evaluate(() => window.vuelo.status) === 0,
          'a tap on the screen ends the wave');
    await phone.close();
} finally {
    await browser.close();
    server.close();
}
finish();
