// The query as the command line: ?keys=amp@0,esc@300&frames=400 is --keys=... --frames=...; and
// the Seed field, which makes another query.
import {looks} from './looks.js';

export const query = new URLSearchParams(location.search);

// The page takes two names itself: `seed` picks the data set, made in the page as vuelo-data
// makes it (default 1, the build's default set) in /data, where the demo reads it unless `data`
// says otherwise; `look` picks how the screen is drawn.
const page_names = ['seed', 'look'];

export function command_line() {
    const args = query.has('data') ? [] : ['--data=/data'];
    for (const [name, value] of query) {
        if (page_names.includes(name))
            continue;
        args.push(value === '' ? '--' + name : '--' + name + '=' + value);
    }
    return args;
}

// Each name at most once, as the page's own names must be and the desktop's mostly are; the
// program checks the rest as the desktop does. A command line cannot hold a NUL.
export function query_error() {
    for (const [name, value] of query)
        if ((name + value).includes('\0'))
            return 'a query cannot hold a NUL character (%00)';
    for (const name of new Set(query.keys()))
        if (query.getAll(name).length > 1)
            return `${name} is given ${query.getAll(name).length} times; give it once`;
    if (query.has('look') && !(query.get('look') in looks))
        return `look=${query.get('look')} is not a look: choose ${Object.keys(looks).join(', ')}`;
    return '';
}

// A new seed is a new link: the other options stay.
const seed_field = document.getElementById('seed');
seed_field.value = query.get('seed') ?? '1';
document.getElementById('seed-form').addEventListener('submit', event => {
    event.preventDefault();
    const next = new URLSearchParams(location.search);
    next.set('seed', seed_field.value.trim());
    location.search = next.toString();
});
