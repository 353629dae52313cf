// What the web tests share: the page served on 127.0.0.1, Debian's Chromium driven by
// playwright-core, and runs of the desktop program to hold the page's runs against.
import {chromium} from 'playwright-core';

import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const types = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.wasm': 'application/wasm',
};

// The checks of a test script: each says ok or FAIL; finish() sums them up and ends the script,
// failed if any failed.
let failures = 0;
export function check(ok, what) {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok)
        ++failures;
}
export function finish() {
    console.log(failures ? `${failures} checks failed` : 'all checks passed');
    process.exit(failures ? 1 : 0);
}

// Serves `dir` on an unused port of 127.0.0.1.
export async function serve(dir) {
    const server = http.createServer((request, response) => {
        const name = new URL(request.url, 'http://127.0.0.1').pathname;
        const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
        if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'text/plain'});
        fs.createReadStream(file).pipe(response);
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    return {url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()};
}

// Debian's Chromium, found on PATH; Playwright downloads no browser of its own.
export function launch() {
    const found = spawnSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'});
    const executablePath = found.stdout.trim();
    if (!executablePath)
        throw new Error('chromium is not on PATH');
    return chromium.launch({executablePath, headless: true});
}

// Every wait is for something the page does (a frame, a scene, the end): it polls, and gives up
// only after this long, which no loaded machine comes near; ctest's limit ends a hung run.
export const bound_ms = 10 * 60 * 1000;

// Waits for `condition(arg)` to hold in the page: true once it does, false if it never does.
export async function until(page, condition, arg) {
    try {
        await page.waitForFunction(condition, arg, {timeout: bound_ms, polling: 50});
        return true;
    } catch (error) {
        if (error.name === 'TimeoutError')
            return false;
        throw error;
    }
}

// A page whose every action (loading, clicking, waiting for a download) has the same bound.
export async function new_page(browser, options) {
    const page = await browser.newPage(options);
    page.setDefaultTimeout(bound_ms);
    page.setDefaultNavigationTimeout(bound_ms);
    return page;
}

export function temp_dir(name) {
    return fs.mkdtempSync(path.join(os.tmpdir(), `vuelo-web-${name}-`));
}

// The eight files of `vuelo-data DIR [--seed N]`.
export function make_data_set(vuelo_data, seed) {
    const dir = temp_dir('data');
    execFileSync(vuelo_data, seed === undefined ? [dir] : [dir, '--seed', seed]);
    return dir;
}

export const data_files = ['dac.dat', 'p2.act', 'p4.act', 'p5.act', 'alturas.dat',
                           'colores.dat', 'colores.raw', 'sin.raw'];

// The page's query as the desktop's command line, the way the page turns one into the other.
export function arguments_of(query) {
    return [...new URLSearchParams(query)].map(([name, value]) =>
        value === '' ? `--${name}` : `--${name}=${value}`);
}

// A headless desktop run with the same options, its frames dumped raw: status, standard output
// and error, each dumped frame as video memory followed by the DAC, and the --inspect records. A query that names a
// data directory names one of the page's, empty: the desktop gets an empty one.
export function run_native(vuelo, data, query) {
    const dump = temp_dir('dump'), empty = temp_dir('empty');
    const args = ['--headless', `--dump-dir=${dump}`, '--dump-raw',
                  ...arguments_of(query).filter(a => a !== '--headless' && !a.startsWith('--data='))];
    args.push(`--data=${new URLSearchParams(query).has('data') ? empty : data}`);
    const run = spawnSync(vuelo, args, {encoding: 'utf8', maxBuffer: 1 << 26});
    const dumps = {};
    for (const name of fs.readdirSync(dump)) {
        const match = /^frame-(\d+)\.vga$/.exec(name);
        if (match) {
            const base = path.join(dump, name.slice(0, -4));
            dumps[Number(match[1])] = Buffer.concat(
                [fs.readFileSync(base + '.vga'), fs.readFileSync(base + '.dac')]);
        }
    }
    const inspect_file = path.join(dump, 'inspect.jsonl');
    const inspected = fs.existsSync(inspect_file)
                          ? fs.readFileSync(inspect_file, 'utf8').trim().split('\n').map(JSON.parse)
                          : [];
    fs.rmSync(dump, {recursive: true});
    fs.rmSync(empty, {recursive: true});
    return {status: run.status, console: run.stdout, errors: run.stderr, dumps, inspected};
}

// Loads the page with this query and waits for the run to end: status, console text, standard
// error and the dumped frames, as window.vuelo holds them.
export async function run_page(page, url, query) {
    await page.goto(url + '?' + query);
    await page.waitForFunction(() => window.vuelo.done, null, {timeout: bound_ms, polling: 250});
    return page.evaluate(() => {
        const dumps = {};
        for (const [frame, bytes] of Object.entries(window.vuelo.dumps)) {
            let text = '';
            for (let i = 0; i < bytes.length; i += 0x8000)
                text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
            dumps[frame] = btoa(text);
        }
        const {status, console, errors, frames, seconds} = window.vuelo;
        return {status, console, errors, frames, seconds, dumps};
    }).then(result => {
        for (const frame of Object.keys(result.dumps))
            result.dumps[frame] = Buffer.from(result.dumps[frame], 'base64');
        return result;
    });
}

// The 8-bit colours the canvas shows for a palette file uploaded with this divisor.
export function canvas_colours(file, divisor) {
    const bytes = fs.readFileSync(file);
    const colours = new Set();
    for (let i = 0; i < 256; ++i) {
        const rgb = [0, 1, 2].map(k => {
            const v = Math.trunc(bytes[3 * i + k] / divisor) & 63;
            return (v << 2) | (v >> 4);
        });
        colours.add((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
    }
    return colours;
}

// The colour pixel `i` of a dumped frame shows on the canvas, as 0xRRGGBB.
export function rgb_of(dump, i) {
    const entry = 64000 + 3 * dump[i];
    const widen = v => (v << 2) | (v >> 4);
    return (widen(dump[entry]) << 16) | (widen(dump[entry + 1]) << 8) | widen(dump[entry + 2]);
}

// A PNG as a decoder reads it: its header, palette (three bytes a colour), each pixel's value
// (one byte a pixel, after undoing each row's filter) and its text chunks; CRCs are checked by
// `identify`, which reads the file apart from this.
export function read_png(bytes) {
    const chunks = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        chunks.push({type: bytes.toString('latin1', at + 4, at + 8),
                     data: bytes.subarray(at + 8, at + 8 + length)});
        at += 12 + length;
    }
    const header = chunks.find(c => c.type === 'IHDR').data;
    const [width, height] = [header.readUInt32BE(0), header.readUInt32BE(4)];
    const rows = zlib.inflateSync(Buffer.concat(chunks.filter(c => c.type === 'IDAT')
                                                    .map(c => c.data)));
    const pixels = Buffer.alloc(width * height);
    for (let y = 0; y < height; ++y) {
        const filter = rows[y * (width + 1)], row = rows.subarray(y * (width + 1) + 1);
        for (let x = 0; x < width; ++x) {
            const a = x > 0 ? pixels[y * width + x - 1] : 0, b = y > 0 ? pixels[(y - 1) * width + x] : 0;
            const c = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
            const paeth = () => {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            };
            const predicted = [0, a, b, (a + b) >> 1, filter === 4 ? paeth() : 0][filter];
            pixels[y * width + x] = (row[x] + predicted) & 255;
        }
    }
    const texts = {};
    for (const c of chunks.filter(c => c.type === 'tEXt')) {
        const nul = c.data.indexOf(0);
        texts[c.data.toString('latin1', 0, nul)] = c.data.toString('latin1', nul + 1);
    }
    return {width, height, depth: header[8], colour_type: header[9],
            palette: chunks.find(c => c.type === 'PLTE')?.data, pixels, texts};
}
