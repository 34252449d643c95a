#!/usr/bin/env node
// Takes the README's pictures by playing the real game through the play-test driver, with keys, mouse and
// fingers only, into docs/screenshots/. Run it after ./dev build: node tools/screenshots.mjs
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const driverPath = join(root, 'build/release/bin/playtest');
const out = join(root, 'docs/screenshots');

// One run of the driver: a request a line in, an answer a line out.
class Game {
    constructor(args, seed = 1) {
        // The full look, as players with a graphics card see it, even where the build machine draws in software.
        this.process = spawn(driverPath, ['--seed', String(seed), '--full-look', ...args], {
            stdio: ['pipe', 'pipe', 'inherit'],
            env: { ...process.env, SDL_AUDIODRIVER: 'dummy' },
        });
        this.pending = [];
        createInterface({ input: this.process.stdout }).on('line', (line) => this.pending.shift()(JSON.parse(line)));
        this.exited = new Promise((done) => this.process.on('exit', done));
    }

    async ask(request) {
        const answer = await new Promise((done) => {
            this.pending.push(done);
            this.process.stdin.write(JSON.stringify(request) + '\n');
        });
        if (!answer.ok) throw new Error(`${JSON.stringify(request)}: ${answer.why}`);
        if (answer.errors.length) throw new Error(`${JSON.stringify(request)} logged: ${answer.errors.join('; ')}`);
        return answer;
    }

    wait(seconds) { return this.ask({ do: 'wait', seconds }); }
    frames(frames) { return this.ask({ do: 'wait', frames }); }
    key(key, state = 'tap') { return this.ask({ do: 'key', key, state }); }
    mouse(request) { return this.ask({ do: 'mouse', ...request }); }
    shot(name) { return this.ask({ do: 'shot', file: join(out, `${name}.png`) }); }

    // The first active object of the type whose path holds every one of the words.
    async find(type, ...words) {
        const { objects } = await this.ask({ do: 'find', type });
        const found = objects.find((o) => o.active && words.every((w) => o.path.includes(w)));
        if (!found) throw new Error(`no active ${type} at ${words.join(', ')}`);
        return found;
    }

    // The active object of the type, named so, nearest to a place.
    async nearest(type, name, [x, y, z]) {
        const { objects } = await this.ask({ do: 'find', type });
        const away = (o) => Math.hypot(o.position[0] - x, o.position[1] - y, o.position[2] - z);
        const found = objects.filter((o) => o.active && o.name === name).sort((a, b) => away(a) - away(b))[0];
        if (!found) throw new Error(`no active ${name}`);
        return found;
    }

    async hold(key, seconds) {
        await this.key(key, 'down');
        await this.wait(seconds);
        await this.key(key, 'up');
    }

    async click(label) {
        const { controls } = await this.ask({ do: 'controls' });
        const control = controls.find((c) => c.label === label);
        if (!control) throw new Error(`no control '${label}' among ${controls.map((c) => c.label).join(', ')}`);
        await this.ask({ do: 'click', id: control.id });
    }

    async end() {
        this.process.stdin.end();
        const code = await this.exited;
        if (code !== 0) throw new Error(`the driver ended with ${code}`);
    }
}

// One picture: a new run of the game on a scene, two seconds to settle, what the player does, the picture.
async function take(name, args, play, seed = 1) {
    const game = new Game(args, seed);
    await game.wait(2);
    await play(game);
    await game.shot(name);
    await game.end();
}

// The player steps back to the hatchback parked behind the start and takes it with F.
async function takeTheHatchback(game) {
    await game.hold('S', 0.8);
    await game.hold('A', 0.5);
    const car = await game.nearest('LevelItemCar', 'Hatchback', [-9.5, 0.9, -36]);
    await game.ask({ do: 'aim', id: car.id });
    await game.frames(2);
    await game.key('F');
    await game.wait(0.5);
    return car;
}

const pictures = {
    // The town as a new player first sees it: the square, its characters, crates, barrels and the free pistol.
    town: () => take('town', ['--scene', 'Tervansk'], async () => {}),

    // The pistol taken from the square and fired into the barrels beside the officer, in slow motion.
    fight: () => take('fight', ['--scene', 'Tervansk'], async (game) => {
        // The pistol lies a few steps ahead, further than a hand reaches.
        const pistol = (await game.find('LevelGun', 'Pistol')).id;
        await game.ask({ do: 'aim', id: pistol });
        await game.hold('W', 0.5);
        await game.ask({ do: 'aim', id: pistol });
        await game.key('F');
        await game.wait(0.5);
        const barrel = await game.nearest('LevelItem', 'ExplosiveBarrel', [6, 0.6, -24]);
        await game.ask({ do: 'aim', id: barrel.id });
        await game.wait(0.3);
        await game.ask({ do: 'aim', id: barrel.id });
        await game.key('Q');
        await game.wait(0.3);
        for (let i = 0; i < 2; ++i) {
            await game.mouse({ button: 0, state: 'down' });
            await game.frames(2);
            await game.mouse({ button: 0, state: 'up' });
            await game.wait(0.2);
        }
        await game.wait(0.2);
    }),

    // Edit mode with the catalogue open on its people.
    edit: () => take('edit', ['--scene', 'Tervansk'], async (game) => {
        await game.key('Escape');
        await game.wait(1.5);
        await game.click('People');
        await game.wait(0.5);
    }),

    // The hatchback parked behind the start, taken with F, driven off and thrown into a handbrake turn.
    drive: () => take('drive', ['--scene', 'Tervansk'], async (game) => {
        await takeTheHatchback(game);
        await game.key('W', 'down');
        await game.wait(1.4);
        await game.key('D', 'down');
        await game.key('Space', 'down');
        await game.wait(0.7);
        await game.key('Space', 'up');
        await game.key('D', 'up');
        await game.key('W', 'up');
    }),

    // The traffic on the street behind the start: the player steps out to the kerb and turns to the first car
    // that comes by close.
    traffic: () => take('traffic', ['--scene', 'Tervansk'], async (game) => {
        await game.hold('S', 2.5);
        for (let tries = 0; tries < 120; ++tries) {
            const me = (await game.find('LevelItemPlayer', 'Player')).position;
            const { objects } = await game.ask({ do: 'find', type: 'LevelItemCar' });
            const away = (o) => Math.hypot(o.position[0] - me[0], o.position[2] - me[2]);
            const near = objects.filter((o) => o.active && o.name.startsWith('Traffic') && away(o) < 40);
            if (near.length) {
                await game.ask({ do: 'aim', id: near[0].id });
                await game.frames(2);
                return;
            }
            await game.wait(0.25);
        }
        throw new Error('no traffic came by');
    }),

    // A police car after the player's hatchback, seen over his shoulder. Kills that raise the stars to the top
    // take minutes of real play: the driver tells the level of them as a kill would. Under this seed the police come
    // round the blocks to him.
    chase: () => take('chase', ['--scene', 'Tervansk'], async (game) => {
        const car = await takeTheHatchback(game);
        await game.ask({ do: 'monkey', seconds: 0, start: 'chase' });
        // Off to the street beyond the buildings, and the police after him.
        await game.key('W', 'down');
        // The police cars on the road about him, nearest first.
        const police = async () => {
            const { objects } = await game.ask({ do: 'find', type: 'LevelItemCar' });
            const me = objects.find((o) => o.id === car.id).position;
            const away = (o) => Math.hypot(o.position[0] - me[0], o.position[2] - me[2]);
            const cars = objects.filter((o) => o.active && o.name.startsWith('Police') && o.position[1] < 4);
            return { me, cars: cars.filter((o) => away(o) < 40).sort((x, y) => away(x) - away(y)) };
        };
        // The officers' shots would set his car on fire before the police are near: it is kept whole.
        const whole = () => game.ask({ do: 'call', id: car.id, type: 'LevelItemCar', action: 'RestoreHealth' });
        for (let tries = 0; tries < 240; ++tries) {
            await whole();
            if (tries === 8) await game.key('W', 'up');
            // Its crew gets out at about 40 m.
            if ((await police()).cars.length) break;
            await game.wait(0.25);
        }
        // Back the way he came, where nothing stands between him and the police.
        await game.hold('S', 1.5);
        await whole();
        await game.wait(0.3);
        const { me, cars } = await police();
        if (!cars.length) throw new Error('no police car came near');
        const chaser = cars[0];
        // The car's camera turns while the mouse button is held: round from his car to the police car.
        const view = (await game.find('Camera')).position;
        const heading = (from, to) => Math.atan2(to[0] - from[0], to[2] - from[2]) * (180 / Math.PI);
        const turn = heading(view, chaser.position) - heading(view, me);
        await game.mouse({ at: [640, 360] });
        await game.mouse({ button: 0, state: 'down' });
        await game.frames(1);
        let x = 640 + ((((turn % 360) + 540) % 360) - 180) / 2;
        await game.mouse({ at: [x, 360] });
        await game.wait(0.2);
        // Then onto it as it shows on the screen, beside his own car rather than behind it.
        const beside = 960;
        for (let again = 0; again < 6; ++again) {
            const seen = (await game.ask({ do: 'find', type: 'LevelItemCar' })).objects.find((o) => o.id === chaser.id);
            if (!seen || !seen.screen || Math.abs(seen.screen[0] - beside) < 40) break;
            x += (seen.screen[0] - beside) / 30;
            await game.mouse({ at: [x, 360] });
            await game.wait(0.2);
        }
    }, 18),

    // The phone's touch controls in the yard.
    phone: () => take('phone', ['--scene', 'Yard', '--platform', 'phone'], async () => {}),
};

// Every picture, or only those named on the command line.
const wanted = process.argv.slice(2);
mkdirSync(out, { recursive: true });
for (const [name, picture] of Object.entries(pictures)) {
    if (wanted.length && !wanted.includes(name)) continue;
    await picture();
    console.log(`${name}.png`);
}
