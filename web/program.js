// The compiled program (emscripten's vuelo.js and vuelo.wasm): its settings, its standard output
// and error, its start once the data set is made, and its end.
import {read_constants} from './constants.js';
import {scene, show_mode} from './modes.js';
import {command_line, help_text, query, query_error} from './query.js';
import {paint_screen, size_screen} from './screen.js';
import {console_box, progress, show_error, show_status} from './status.js';
import {show_seek} from './time_controls.js';
import {draw_view, enable_view, invalidate} from './view.js';

const stdout = [], stderr = [];
const decoder = new TextDecoder();

// The controls that act on the screen, which are of use once the program runs (index.html has them
// disabled until then); where nothing was shown and nothing will be, the screen goes too.
const screen_controls = ['fullscreen', 'screenshot', 'record', 'look', 'hd'];
function hide_screen() {
    document.getElementById('screen-box').hidden = true;
    for (const id of screen_controls)
        document.getElementById(id).disabled = true;
}

function finish(status) {
    if (window.vuelo.done)
        return;
    Object.assign(window.vuelo, {
        status,
        console: decoder.decode(new Uint8Array(stdout)),
        errors: decoder.decode(new Uint8Array(stderr)),
        seconds: (performance.now() - window.vuelo.started) / 1000,
        done: true,
    });
    // A run that showed something can run again. One refused before it started (status 2) says
    // why in one line where the screen was; --help and --version print their text there.
    const errors = window.vuelo.errors.trim();
    if (scene.number > 0) {
        document.getElementById('again').hidden = false;
    } else if (!progress.waited) {
        hide_screen();
        if (status === 2 && errors) {
            show_error(errors.split('\n')[0]);
            if (!errors.includes('\n'))
                console_box.textContent = '';
        }
        if (query.has('help') || query.has('version'))
            console_box.textContent = window.vuelo.console;
    }
    show_seek(0, 0);
    show_mode();
    show_status();
    paint_screen();
    invalidate();
    draw_view();
}

// What the program threw, or a failure of the page's own code it called: the run is over, and
// the status line says so. Its exit (ExitStatus) is no failure.
export function program_failed(error) {
    if (error instanceof ExitStatus)
        return;
    console.error(error);
    const what = typeof error === 'number' ? 'an exception the program did not catch'
                 : error instanceof Error  ? `${error.name}: ${error.message}`
                                           : String(error);
    window.vuelo.failure = `The run stopped at frame ${window.vuelo.frames}: ${what}.`;
    finish(1);
}
document.getElementById('fly-again').addEventListener('click', () => location.reload());

// Standard output and error byte for byte, as the desktop program writes them.
function output(bytes, echo) {
    const pending = [];
    return byte => {
        if (byte === null)
            return;
        bytes.push(byte);
        pending.push(byte);
        if (byte === 10)
            echo(decoder.decode(new Uint8Array(pending.splice(0))));
    };
}

// The compiled program's settings: emscripten's vuelo.js reads them as it loads.
const settings = {
    preRun: [() => {
        Module.FS.init(() => null, output(stdout, text => console.log(text)), output(stderr, text => {
            console.error(text);
            console_box.textContent += text;
        }));
    }],
    onRuntimeInitialized() {
        read_constants(Module);
        size_screen();
        window.vuelo.started = performance.now();
        // A query refused is refused in the page's words, and ?help is the page's list.
        const wrong = query_error();
        if (wrong) {
            stderr.push(...new TextEncoder().encode(wrong + '\n'));
            finish(2);
            return;
        }
        if (query.has('help')) {
            stdout.push(...new TextEncoder().encode(help_text()));
            finish(0);
            return;
        }
        const made = Module.ccall('vuelo_make_data_set', 'number', ['string', 'string'],
                                  [query.get('seed') ?? '1', '/data']);
        if (made !== 0) {
            finish(made);
            return;
        }
        progress.loading = '';
        window.vuelo.running = true;
        for (const id of screen_controls)
            document.getElementById(id).disabled = false;
        enable_view();
        show_mode();
        // callMain returns when main first waits for the browser; the program then goes on from
        // browser callbacks, and its return from main ends it as exit() would.
        try {
            Module.callMain(command_line());
        } catch (error) {
            program_failed(error);
            return;
        }
        if (Asyncify.currData)
            Asyncify.whenDone().then(status => Module._exit(status)).catch(program_failed);
    },
    onExit: finish,
    onAbort(what) {
        if (typeof what === 'string')
            program_failed(new Error(what));
        else
            show_error('The program (vuelo.wasm) could not be loaded.');
        finish(1);
    },
};

export function load_program() {
    window.Module = settings;
    const script = document.createElement('script');
    script.src = 'vuelo.js';
    script.onerror = () => {
        show_error('The program (vuelo.js) could not be loaded: is the page served whole?');
        progress.loading = 'Not loaded.';
        hide_screen();
    };
    document.body.append(script);
}
