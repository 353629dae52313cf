// The page's queries, its command line: ?seed=7&look=crt&keys=amp@100,esc@400, in the query or in
// the fragment (#seed=7&keys=...), which no server sees, so a link of any length opens. Each is
// checked here and refused in the page's own words before those the program takes become its
// options (keys=... is --keys=...); and the Seed field, which makes another link.
import {max_frame_number} from './constants.js';
import {looks} from './looks.js';

const in_query = new URLSearchParams(location.search);
const in_fragment = new URLSearchParams(location.hash.slice(1));
export const query = new URLSearchParams([...in_query, ...in_fragment]);

const whole = /^[0-9]+$/;

function frame_number(name) {
    return value => whole.test(value) && BigInt(value) >= 1n && BigInt(value) <= max_frame_number
                        ? ''
                        : `${name} must be a whole number from 1 to ${max_frame_number}`;
}

// The program's own reader of a little language: its reason, under the query's name.
function read_by(reader, name) {
    return value => {
        const reason = Module.ccall(reader, 'string', ['string'], [value]);
        return reason && `${name}: ${reason}`;
    };
}

// What each query takes (none: given alone, as ?help), what it does, and how the page checks
// it; `option`: the program takes it as --NAME[=VALUE], numbers written plainly.
const queries = new Map([
    ['seed', {takes: 'N', does: "the landscape: the data set `vuelo-data --seed N` makes, made " +
                                "in the page (default 1)",
              check: value => whole.test(value) && BigInt(value) < 2n ** 64n
                                  ? ''
                                  : 'seed must be a whole number from 0 to 18446744073709551615'}],
    ['look', {takes: [...looks.keys()].join('|'),
              does: 'how the screen is drawn: sharp (the default) keeps every row equally tall, ' +
                    'pixels scales by nearest pixel alone, crt adds scanlines and a shadow mask',
              check: value => looks.has(value)
                                  ? ''
                                  : `look must be ${[...looks.keys()].join(', ')
                                                        .replace(/, (?!.*, )/, ' or ')}`}],
    ['view', {takes: 'exact|hd',
              does: "exact (the default) shows the original's 320 x 200 frame; hd draws the " +
                    "same flight at the canvas's own size in device pixels, wider than 4:3 where " +
                    "there is room (F4 or HD switches): not the original's picture",
              check: value => value === 'exact' || value === 'hd'
                                  ? ''
                                  : 'view must be exact or hd'}],
    ['keys', {takes: 'KEY@FRAME,...', option: true,
              does: 'keys to type, each once frame FRAME has been shown (0: before the start); ' +
                    'KEY is esc, enter, space, amp, middot, iquest, 0xHH or one printable ' +
                    'character. Share writes every key of the run this way',
              check: read_by('vuelo_check_keys', 'keys')}],
    ['pause-at', {takes: 'N', option: true,
                  does: 'opens the run paused at frame N, reached on virtual time showing ' +
                        'nothing before it (Stop ends the way there)',
                  check: frame_number('pause-at')}],
    ['frames', {takes: 'N', option: true, does: 'ends the run right after frame N',
                check: frame_number('frames')}],
    ['fps', {takes: 'N|vsync', option: true,
             does: 'frames a second: 70 by default, 0 as fast as they are computed, vsync one ' +
                   'each display refresh',
             check: value => value === 'vsync' || (whole.test(value) && BigInt(value) <= 1000n)
                                 ? ''
                                 : 'fps must be a whole number from 0 to 1000, or vsync'}],
    ['headless', {option: true,
                  does: 'runs on virtual time as fast as it can, taking no keys, for scripts: ' +
                        'window.vuelo holds the run and its end'}],
    ['dump-frames', {takes: 'LIST', option: true,
                     does: 'frames, like 1,40,100-110, to keep in window.vuelo.dumps as ' +
                           '--dump-raw writes them: video memory, then the DAC',
                     check: read_by('vuelo_check_frame_list', 'dump-frames')}],
    ['data', {takes: 'DIR', option: true,
              does: "the directory of the page's own files the demo reads (default /data, " +
                    "where the seed's set is made)",
              check: value => {
                  const found = value === '' ? null : Module.FS.analyzePath(value);
                  return found?.exists && Module.FS.isDir(found.object.mode)
                             ? ''
                             : "data must be a directory of the page's files, such as /data";
              }}],
    ['help', {does: 'lists the queries, what each takes and what it does (this text)'}],
    ['version', {option: true, does: "shows the program's version, as the desktop's --version"}],
]);
// Options of the desktop's that a page cannot take, and why.
const desktop_only = new Map([
    ['record', 'the page writes no files: its Record button records the screen'],
]);

export function command_line() {
    const args = query.has('data') ? [] : ['--data=/data'];
    for (const [name, value] of query) {
        const known = queries.get(name);
        if (!known.option || (known.takes !== undefined && value === ''))
            continue; // an empty key script is no keys
        const plain = whole.test(value) ? BigInt(value).toString() : value;
        args.push(known.takes === undefined ? '--' + name : `--${name}=${plain}`);
    }
    return args;
}

// The query as the page refuses it, in one line, or '' when every name is given once and known and
// every value is one it takes. A command line cannot hold a NUL.
export function query_error() {
    for (const [name, value] of query)
        if ((name + value).includes('\0'))
            return 'a query cannot hold a NUL character (%00)';
    for (const name of new Set(query.keys())) {
        const count = query.getAll(name).length;
        if (count > 1)
            return `${name} is given ${count} times; give it once`;
        if (desktop_only.has(name))
            return `${name}: ${desktop_only.get(name)}`;
        if (!queries.has(name))
            return `unknown query '${name}'; ?help lists the queries`;
        const value = query.get(name), known = queries.get(name);
        if (known.takes === undefined && value !== '')
            return `${name} takes no value: give ?${name} alone`;
        const wrong = known.check?.(value);
        if (wrong)
            return wrong;
    }
    return '';
}

// `text` in lines of at most 80 characters after `indent`.
function wrapped(text, indent) {
    return text.match(/\S.{0,79}(?=\s|$)|\S+/g).map(line => indent + line);
}

// ?help: each query, what it takes and what it does.
export function help_text() {
    const lines = wrapped('The page takes its command line as queries, as in ' +
                          '?seed=7&look=crt&keys=amp@100,esc@400, or after a # instead of the ?, ' +
                          'where no server sees them:', '');
    lines.push('');
    for (const [name, known] of queries)
        lines.push(`  ${name}${known.takes === undefined ? '' : '=' + known.takes}`,
                   ...wrapped(known.does, '      '));
    return lines.join('\n') + '\n';
}

// A query's name and value in a link: escaped where a link needs it, but not the commas, @ and :
// of key scripts and frame lists.
function link_text(pairs) {
    const escape = text => encodeURIComponent(text).replace(/%(2C|40|3A)/g, decodeURIComponent);
    return pairs.map(([name, value]) => value === '' ? escape(name)
                                                     : `${escape(name)}=${escape(value)}`)
        .join('&');
}

// A link to this page with these queries, in the fragment.
export function moment_link(pairs) {
    return location.origin + location.pathname + '#' + link_text(pairs);
}

// This page's link with `name` set to `value` (null: without it), in the part of the link that
// gives it, else in the query.
export function link_with(name, value) {
    const search = new URLSearchParams(location.search);
    const fragment = new URLSearchParams(location.hash.slice(1));
    const part = fragment.has(name) ? fragment : search;
    if (value === null)
        part.delete(name);
    else
        part.set(name, value);
    const text = [...search].length ? '?' + link_text([...search]) : '';
    return location.pathname + text + ([...fragment].length ? '#' + link_text([...fragment]) : '');
}

// Another fragment is another command line, so another run.
addEventListener('hashchange', () => location.reload());

// A new seed is a new link: the other queries stay.
const seed_field = document.getElementById('seed');
seed_field.value = query.get('seed') ?? '1';
document.getElementById('seed-form').addEventListener('submit', event => {
    event.preventDefault();
    location.assign(link_with('seed', seed_field.value.trim()));
});
