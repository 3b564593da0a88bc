// Runs one DOS session in DOSBox-X (the emulators package, headless) and
// prints what it left as JSON: {finished, console, files}.
//
//   node run_cpu.mjs SESSION.json
//
// SESSION: {dist: the package's dist folder, conf: dosbox.conf text,
// files: {DOS name: host path}, keys: {after: console text, codes: [key
// codes]}, until: console text that ends the session, read: [DOS names],
// timeout: ms}.  The console is the stream of the machine's DOS output;
// the session ends when it shows until, or after timeout.
import fs from "node:fs";
import { createRequire } from "node:module";

const session = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const require = createRequire(import.meta.url);
require(session.dist + "/emulators.js");
const emulators = globalThis.emulators;
emulators.pathPrefix = session.dist + "/";

const init = [{ dosboxConf: session.conf, jsdosConf: { version: "8" } }];
for (const [name, path] of Object.entries(session.files))
    init.push({ path: name, contents: new Uint8Array(fs.readFileSync(path)) });

let stream = "";
let keysSent = !session.keys;
let done;
const finished = new Promise((resolve) => { done = resolve; });
const timer = setTimeout(() => done(false), session.timeout);

const ci = await emulators.dosboxXNode(init);
ci.events().onStdout((text) => {
    stream += text;
    if (!keysSent && stream.includes(session.keys.after)) {
        keysSent = true;
        ci.simulateKeyPress(...session.keys.codes);
    }
    if (stream.includes(session.until))
        done(true);
});
const ok = await finished;
clearTimeout(timer);
const files = {};
if (ok) {
    for (const name of session.read) {
        try {
            files[name] = Buffer.from(await ci.fsReadFile(name)).toString("latin1");
        } catch {
            files[name] = null;
        }
    }
}
process.stdout.write(JSON.stringify({ finished: ok, console: stream, files }) + "\n");
// nothing of the machine is kept: no need to wait for its own shutdown
process.exit(0);
