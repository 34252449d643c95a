// Validates every .glb and .gltf below a folder; fails on any error or warning the validator reports.
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

function Models(dir) {
    return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
        const full = path.join(dir, e.name);
        if (e.isDirectory()) return Models(full);
        return /\.(glb|gltf)$/.test(e.name) ? [full] : [];
    });
}

async function Main() {
    const files = Models(process.argv[2]);
    if (files.length === 0) {
        console.error(`no models under ${process.argv[2]}`);
        process.exit(1);
    }
    let failed = 0;
    for (const file of files) {
        const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
            uri: path.basename(file),
            externalResourceFunction: (uri) => Promise.resolve(new Uint8Array(fs.readFileSync(path.resolve(path.dirname(file), decodeURIComponent(uri))))),
        });
        const i = report.issues;
        console.log(`${path.relative(process.argv[2], file)}: ${i.numErrors} errors, ${i.numWarnings} warnings, ${i.numInfos} infos, ${i.numHints} hints`);
        for (const m of i.messages.filter((m) => m.severity <= 1)) console.log(`  ${m.code} at ${m.pointer}: ${m.message}`);
        if (i.numErrors > 0 || i.numWarnings > 0) failed++;
    }
    console.log(`${files.length - failed} passed, ${failed} failed`);
    process.exit(failed > 0 ? 1 : 0);
}

Main().catch((e) => {
    console.error(e);
    process.exit(1);
});
