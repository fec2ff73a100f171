// What a browser test of the site opens before its tests and closes after them: a scratch
// folder, the static server on the site's folder and Chromium.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startStaticServer } from '../../scripts/static_server.mjs';
import { launchBrowser } from '../../scripts/browser.mjs';

// Resolves to { scratch, server, site, browser }; `scratchName` begins the scratch folder's name.
export async function openSite(siteDir, scratchName) {
  const scratch = mkdtempSync(join(tmpdir(), scratchName));
  const { server, url: site } = await startStaticServer(siteDir);
  const browser = await launchBrowser();
  return { scratch, server, site, browser };
}

// Closes what openSite opened, whatever of it there is.
export async function closeSite({ scratch, server, browser }) {
  await browser?.close();
  server?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
}
