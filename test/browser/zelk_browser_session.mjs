// Drives a real zelk_browser: started with --json on a fresh user data directory of its own,
// commands written to its standard input one at a time, each answered by its result line; the
// events it prints meanwhile are kept. quit() ends the session and hands back the product log.
import {spawn} from 'node:child_process';
import {chmodSync, copyFileSync, existsSync, linkSync, mkdtempSync, readFileSync, realpathSync,
  rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {basename, dirname, join} from 'node:path';
import {createInterface} from 'node:readline';

// Generous: a loaded machine under a sanitizer starts slowly.
const COMMAND_TIMEOUT_MS = 60_000;

// A launcher whose folder holds the companion runs as a copy inside `dir`, beside a hard link to
// the framework library (the module directory resolves symbolic links), so the session's control
// thread finds no companion to launch and leave running.
function isolatedLauncher(binary, dir) {
  const launcher = realpathSync(binary);
  const buildDir = dirname(launcher);
  if (!existsSync(join(buildDir, 'browser-control'))) return binary;
  const copy = join(dir, basename(launcher));
  copyFileSync(launcher, copy);
  chmodSync(copy, 0o755);
  const framework = 'libzelk_browser_framework.so';
  try {
    linkSync(join(buildDir, framework), join(dir, framework));
  } catch {
    copyFileSync(join(buildDir, framework), join(dir, framework));
  }
  return copy;
}

// `userDataPrefix` starts the name of the user data directory (a test may want one that reads as
// markup).
export async function startZelkBrowser(binary, {userDataPrefix = 'zelk-browser-session-'} = {}) {
  const userDataDir = mkdtempSync(join(tmpdir(), userDataPrefix));
  const launcherDir = mkdtempSync(join(tmpdir(), 'zelk-browser-launcher-'));
  const child = spawn(isolatedLauncher(binary, launcherDir),
                      ['--json', `--user-data-dir=${userDataDir}`],
                      {stdio: ['pipe', 'pipe', 'pipe']});
  const lines = [];
  let stderr = '';
  let waiting = null;  // {resolve, reject} of the command in flight
  let exited = null;
  const exit = new Promise((resolve) => {
    child.on('exit', (code, signal) => {
      exited = {code, signal};
      waiting?.reject(new Error(`zelk_browser ended (${signal ?? code}) before answering; ` +
                                `stderr:\n${stderr}`));
      waiting = null;
      resolve(exited);
    });
  });
  child.on('error', (error) => waiting?.reject(error));
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (text) => stderr += text);
  createInterface({input: child.stdout}).on('line', (text) => {
    let line;
    try {
      line = JSON.parse(text);
    } catch {
      waiting?.reject(new Error(`zelk_browser printed a line that is no JSON: ${text}`));
      waiting = null;
      return;
    }
    lines.push(line);
    if (line.command !== undefined && waiting) {
      const {resolve} = waiting;
      waiting = null;
      resolve(line);
    }
  });

  let queue = Promise.resolve();
  // One command line; resolves with its result line (ok or not).
  function command(text) {
    const run = queue.then(() => new Promise((resolve, reject) => {
      if (exited) {
        reject(new Error(`zelk_browser has ended; cannot run "${text}"`));
        return;
      }
      const timer = setTimeout(() => {
        waiting = null;
        reject(new Error(`zelk_browser did not answer "${text}" in time`));
      }, COMMAND_TIMEOUT_MS);
      waiting = {
        resolve: (line) => { clearTimeout(timer); resolve(line); },
        reject: (error) => { clearTimeout(timer); reject(error); },
      };
      child.stdin.write(`${text}\n`);
    }));
    queue = run.catch(() => {});
    return run;
  }

  // A command that must succeed.
  async function ok(text) {
    const line = await command(text);
    if (line.ok !== true) throw new Error(`"${text}" failed: ${JSON.stringify(line)}`);
    return line;
  }

  return {
    command,
    ok,
    userDataDir,
    // The events named `name` printed so far.
    events: (name) => lines.filter((line) => line.event === name),
    // Ends the session ("quit", then the end of input) and reads the product log.
    async quit() {
      if (!exited) {
        await command('quit').catch(() => {});
        child.stdin.end();
      }
      const {code, signal} = await exit;
      let log = '';
      try {
        log = readFileSync(join(userDataDir, 'logs', 'zelk_browser.log'), 'utf8');
      } catch {
        // No log is checked by the caller as an empty one.
      }
      rmSync(userDataDir, {recursive: true, force: true});
      rmSync(launcherDir, {recursive: true, force: true});
      return {code, signal, log, stderr};
    },
    kill() {
      if (!exited) child.kill('SIGKILL');
      return exit.then(() => {
        rmSync(userDataDir, {recursive: true, force: true});
        rmSync(launcherDir, {recursive: true, force: true});
      });
    },
  };
}
