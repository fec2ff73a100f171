// What a node script of the project says when it does not run, as the C++ tools say it
// (util/tool_answers.h): --help, --version and usage errors.
import { readFileSync, writeSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

// The project's version: project(... VERSION ...) in CMakeLists.txt.
export function projectVersion() {
  const top = join(dirname(fileURLToPath(import.meta.url)), '..');
  const cmake = readFileSync(join(top, 'CMakeLists.txt'), 'utf8');
  return /project\(\s*\S+\s+VERSION\s+([0-9.]+)/.exec(cmake)?.[1] ?? 'unknown';
}

// "NAME: message" and where to find help, on standard error; exits with status 2.
export function usageError(name, message) {
  console.error(`${name}: ${message}\nTry '${name} --help' for more information.`);
  process.exit(2);
}

// Writes `text` to standard output, all of it there once this returns; when it cannot be
// (a full disk, a reader gone), says so as "NAME: cannot write to standard output: ..." and
// exits with status 1.
export function writeOut(name, text) {
  const bytes = Buffer.from(text);
  try {
    for (let written = 0; written < bytes.length;) {
      try {
        written += writeSync(1, bytes, written);
      } catch (error) {
        if (error.code !== 'EAGAIN') throw error;  // a pipe that is full for now
      }
    }
  } catch (error) {
    const reason = error.message.replace(/^[A-Z]+: /, '').replace(/, write$/, '');
    console.error(`${name}: cannot write to standard output: ${reason[0].toUpperCase()}${reason.slice(1)}`);
    process.exit(1);
  }
}

// --help: `usage` on standard output, --version: "NAME VERSION", each exiting with status 0;
// any other option among `args`: a usage error (status 1 when standard output cannot be
// written).
export function answerOptions(name, usage, args) {
  for (const arg of args) {
    if (arg === '--help' || arg === '--version') {
      writeOut(name, arg === '--help' ? usage : `${name} ${projectVersion()}\n`);
      process.exit(0);
    }
    if (arg.startsWith('-') && arg !== '-') usageError(name, `unknown option ${arg}`);
  }
}

// The build folder of a script that takes one at most (default: build, or $BUILD_DIR), after
// --help ("usage: NAME [BUILD_DIR]" and `description`), --version and bad options.
export function buildFolderArgument(name, description) {
  const args = process.argv.slice(2);
  answerOptions(name, `usage: ${name} [BUILD_DIR]\n${description}\n` +
                `BUILD_DIR: the build folder (default: build, or $BUILD_DIR).\n`, args);
  if (args.length > 1) usageError(name, 'takes one build folder at most');
  return resolve(args[0] ?? process.env.BUILD_DIR ?? 'build');
}
