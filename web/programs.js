// Running the programs: the planetarium (VdomeProgram, of vdome.js, a
// classic script the page loads before its modules) and the setup program
// (VdomeSetup, of vdomecfg.js, loaded when it is first wanted), each run a
// fresh instance of its WebAssembly module whose main is called as one
// asynchronous call: its waits unwind to the browser and resume.

// The command line in the module's memory: the strings in UTF-8, each
// ended by 0, and the array of their addresses ended by a null pointer.
// It lives as long as the module.
const POINTER_BYTES = 4;
function commandLine(module, words) {
  const encoder = new TextEncoder();
  const addresses = words.map((word) => {
    const bytes = encoder.encode(word);
    const at = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, at);
    module.HEAPU8[at + bytes.length] = 0;
    return at;
  });
  const argv = module._malloc((addresses.length + 1) * POINTER_BYTES);
  addresses.forEach((at, i) => { module.HEAPU32[argv / POINTER_BYTES + i] = at; });
  module.HEAPU32[argv / POINTER_BYTES + addresses.length] = 0;
  return argv;
}

// Instantiates a program's module and runs its main; resolves with the
// module and the exit code once main has returned. When the stored record
// cannot be used (storage.js), main is not run: the code is null and
// `fault` says what is wrong with the record.
export async function runProgram(factory, options, args = [], name = 'vdome') {
  const module = await factory(Object.assign({ noInitialRun: true }, options));
  if (module.storedRecordFault) return { module, code: null, fault: module.storedRecordFault };
  let code;
  try {
    const argv = commandLine(module, [name, ...args]);
    code = await module.ccall('main', 'number', ['number', 'number'], [args.length + 1, argv], { async: true });
  } catch (e) {
    if (!(e && e.name === 'ExitStatus')) throw e;
    code = e.status;
  }
  return { module, code };
}

// The planetarium's module factory.
export function planetariumFactory() {
  return window.VdomeProgram;
}

// The setup program's module factory, loaded when it is first wanted: most
// visits find a stored configuration and never run it.
let setupScript = null;
export function setupFactory() {
  if (!setupScript) {
    setupScript = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'vdomecfg.js';
      script.onload = () => resolve(window.VdomeSetup);
      script.onerror = () => reject(new Error('vdomecfg.js could not be loaded'));
      document.head.appendChild(script);
    });
  }
  return setupScript;
}
