// The harness that the package's tests share: named checks, each reported as it ends, and the
// outcome printed and set as the exit code.
let failed = 0;

export async function check(name, body) {
  try {
    await body();
    console.log(`ok   ${name}`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}\n      ${String(error.stack ?? error).split('\n').join('\n      ')}`);
  }
}

export function finish(what) {
  console.log(failed ? `${failed} ${what} checks failed` : `${what} checks passed`);
  process.exitCode = failed ? 1 : 0;
}
