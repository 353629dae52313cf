// A picture of the page for the README: a live run in mode 3, taken at frame 150.
// Usage: node screenshot.mjs PAGE_DIR VUELO VUELO_DATA [OUT.png]
import {launch, new_page, serve, until} from './page.mjs';

import path from 'node:path';

const [page_dir] = process.argv.slice(2).map(p => path.resolve(p));
const out = path.resolve(process.argv[5] ?? 'docs/web.png');
const server = await serve(page_dir);
const browser = await launch();
try {
    const page = await new_page(browser, {viewport: {width: 1024, height: 860}});
    await page.goto(server.url + '?fps=70');
    if (!await until(page, () => window.vuelo.frames >= 150))
        throw new Error('the page never showed frame 150');
    await page.screenshot({path: out});
    console.log(`saved ${out}`);
} finally {
    await browser.close();
    server.close();
}
