// Indexed PNGs, as the desktop writes its frames: 8 bits a pixel into a palette of 256 colours,
// each row unfiltered, compressed with the browser's zlib (CompressionStream), and text chunks
// of Latin-1 keywords and texts.
const signature = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A];

const crc_table = Uint32Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k)
        c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c;
});

function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const byte of bytes)
        c = crc_table[(c ^ byte) & 255] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
}

const latin1 = text => Uint8Array.from(text, c => c.charCodeAt(0) & 255);

function chunk(type, data) {
    const bytes = new Uint8Array(12 + data.length);
    const view = new DataView(bytes.buffer);
    view.setUint32(0, data.length);
    bytes.set(latin1(type), 4);
    bytes.set(data, 8);
    view.setUint32(8 + data.length, crc32(bytes.subarray(4, 8 + data.length)));
    return bytes;
}

async function deflated(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The PNG of a `width` x `height` frame of palette indices, with its palette (three bytes a
// colour) and the texts, [keyword, text] pairs, as a Blob.
export async function indexed_png(width, height, pixels, palette, texts) {
    const rows = new Uint8Array((width + 1) * height); // each row after its filter byte, 0
    for (let y = 0; y < height; ++y)
        rows.set(pixels.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    header.set([8, 3, 0, 0, 0], 8); // 8 bits of palette; deflate, filter method 0, no interlace
    return new Blob([
        new Uint8Array(signature), chunk('IHDR', header), chunk('PLTE', palette),
        ...texts.map(([keyword, text]) => chunk('tEXt', latin1(keyword + '\0' + text))),
        chunk('IDAT', await deflated(rows)), chunk('IEND', new Uint8Array(0)),
    ], {type: 'image/png'});
}
