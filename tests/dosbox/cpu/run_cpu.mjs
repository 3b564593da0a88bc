// Runs one DOS session in DOSBox-X (the emulators package, headless) and
// prints what it left as JSON: {finished, console, files}, and error when
// the emulator failed.
//
//   node run_cpu.mjs SESSION.json
//
// SESSION: {dist: the package's dist folder, conf: dosbox.conf text,
// files: {path: host path}, keys: [{after: [console texts], press: [[key
// codes]]}], until: console text that ends the session, read: [paths],
// timeout: ms}.  The console is the stream of the machine's DOS output;
// the session ends when it shows until, or after timeout.  Each entry of
// keys waits for its texts to show in turn, after where the entry before
// it was typed, then presses its chords one after another, the codes of
// a chord together.  A path of read that ends in "/" stands for every
// file of that folder; files come back in base64, null where missing.
import fs from "node:fs";
import { createRequire } from "node:module";

const session = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const require = createRequire(import.meta.url);
require(session.dist + "/emulators.js");
const emulators = globalThis.emulators;
emulators.pathPrefix = session.dist + "/";
const CHORD_MS = 16;        // a chord held down, as the package's own press
const KEY_GAP_MS = 40;      // from one chord to the next

const init = [{ dosboxConf: session.conf, jsdosConf: { version: "8" } }];
for (const [name, path] of Object.entries(session.files))
    init.push({ path: name, contents: new Uint8Array(fs.readFileSync(path)) });

let stream = "";
let seen = 0;               // where the stream was read up to for the next keys
let texts = 0;              // of the next keys' texts, how many have shown
const keys = session.keys || [];
let done;
const finished = new Promise((resolve) => { done = resolve; });
const timer = setTimeout(() => done(false), session.timeout);

// The machine plays its queue of key events at the gaps of their times,
// and stalls for good on a time earlier than the one before: a program
// may have read a key and ended before its release was played, so the
// next keys come after that release however soon they are typed.
let nextAt = 0;
function press(ci, chords) {
    nextAt = Math.max(nextAt, Date.now() - ci.startedAt);
    for (const chord of chords) {
        chord.forEach((code) => ci.addKey(code, true, nextAt));
        chord.forEach((code) => ci.addKey(code, false, nextAt + CHORD_MS));
        nextAt += KEY_GAP_MS;
    }
}

function typeDue(ci) {
    while (keys.length) {
        const after = keys[0].after;
        while (texts < after.length) {
            const found = stream.indexOf(after[texts], seen);
            if (found < 0)
                return;
            seen = found + after[texts].length;
            texts++;
        }
        press(ci, keys.shift().press);
        texts = 0;
    }
}

async function readFiles(ci, paths) {
    const tree = await ci.fsTree();
    const names = [];
    for (const path of paths) {
        if (!path.endsWith("/")) {
            names.push(path);
            continue;
        }
        let node = tree;
        for (const part of path.split("/").filter((p) => p))
            node = (node && node.nodes || []).find((n) => n.name === part);
        for (const n of node && node.nodes || [])
            if (n.nodes === null)
                names.push(path + n.name);
    }
    const files = {};
    for (const name of names) {
        try {
            files[name] = Buffer.from(await ci.fsReadFile(name)).toString("base64");
        } catch {
            files[name] = null;
        }
    }
    return files;
}

// the emulator's own faults end the session, with what it showed so far
process.on("uncaughtException", (e) => {
    const result = { finished: false, console: stream, files: {}, error: String(e) };
    process.stdout.write(JSON.stringify(result) + "\n", () => process.exit(0));
});

const ci = await emulators.dosboxXNode(init);
ci.events().onStdout((text) => {
    stream += text;
    typeDue(ci);
    if (stream.includes(session.until))
        done(true);
});
const ok = await finished;
clearTimeout(timer);
if (ok)
    ci.pause();         // nothing runs while its files are read
const files = ok ? await readFiles(ci, session.read) : {};
// nothing of the machine is kept: no need to wait for its own shutdown,
// only for the pipe to take the whole result
process.stdout.write(JSON.stringify({ finished: ok, console: stream, files }) + "\n",
    () => process.exit(0));
