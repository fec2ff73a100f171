// Chromium for the browser tests and the benchmark: the system's own browser (playwright-core
// downloads none), headless, in a fresh profile, with nothing that reaches out to the network.
//
// The browser is $CHROMIUM, else the first of chromium and chromium-browser on PATH.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  throw new Error('playwright-core is not installed: run npm ci in the repository (./test does)');
}

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium (./test does) or set CHROMIUM');
}

// Resolves to { context, close() }: a browser context of its own, and how to end it. `device`
// may make it a phone's: { hasTouch, isMobile, deviceScaleFactor }.
export async function launchBrowser({ viewport = { width: 1024, height: 768 }, ...device } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'intro-chromium-'));
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-quic'];
  // As root Chromium starts only without its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args, viewport, ...device,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
