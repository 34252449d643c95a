// Validates every .glb and .gltf below the folders given; fails on any error the glTF validator reports.
// The validator is the one pinned in the project's package-lock.json, which ./dev installs into node_modules.
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
let validator;
try {
    validator = require(path.join(root, 'node_modules', 'gltf-validator'));
} catch (e) {
    console.error(`the glTF validator is not installed in ${root}/node_modules: ./dev test installs it (npm ci)`);
    process.exit(1);
}

function Models(dir) {
    return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
        const full = path.join(dir, e.name);
        if (e.isDirectory()) return Models(full);
        return /\.(glb|gltf)$/.test(e.name) ? [full] : [];
    });
}

async function Validate(file) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
        uri: path.basename(file),
        externalResourceFunction: (uri) =>
            Promise.resolve(new Uint8Array(fs.readFileSync(path.resolve(path.dirname(file), decodeURIComponent(uri))))),
    });
    const i = report.issues;
    console.log(`${file}: ${i.numErrors} errors, ${i.numWarnings} warnings, ${i.numInfos} infos, ${i.numHints} hints`);
    for (const m of i.messages.filter((m) => m.severity <= 1)) console.log(`  ${m.code} at ${m.pointer}: ${m.message}`);
    return i.numErrors === 0;
}

async function Main() {
    const dirs = process.argv.slice(2);
    const files = dirs.flatMap(Models);
    if (files.length === 0) {
        console.error(`no models under ${dirs.join(', ')}`);
        process.exit(1);
    }
    let failed = 0;
    for (const file of files) {
        if (!(await Validate(file))) failed++;
    }
    console.log(`${files.length - failed} valid, ${failed} with errors`);
    process.exit(failed > 0 ? 1 : 0);
}

Main().catch((e) => {
    console.error(e);
    process.exit(1);
});
