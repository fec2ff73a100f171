// What a node script of the project says when it does not run, as the C++ tools say it
// (util/tool_answers.h): --help, --version and usage errors.
import { readFileSync } from 'node:fs';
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

// --help: `usage` on standard output, --version: "NAME VERSION", each exiting with status 0;
// any other option among `args`: a usage error.
export function answerOptions(name, usage, args) {
  for (const arg of args) {
    if (arg === '--help') {
      process.stdout.write(usage);
      process.exit(0);
    }
    if (arg === '--version') {
      console.log(`${name} ${projectVersion()}`);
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
