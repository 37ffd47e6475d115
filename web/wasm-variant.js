// Which build of the planetarium this browser runs, for the page (this
// script preloads it, programs.js loads it) and for its service worker
// (which keeps only that one): vdome-simd.js and vdome-simd.wasm, whose
// WebAssembly has 128-bit SIMD, bulk memory and saturating conversions,
// where the browser validates a module that uses all three; vdome.js and
// vdome.wasm, with none of them, elsewhere. Both give the same pictures;
// the SIMD build draws a sky in less time. Each build's script goes with
// its own module only (a link numbers the module's imports and exports
// its own way). A classic script, which the build writes into the page's
// head (web/finish_site.cmake) and the worker imports, so that both run it
// before anything is fetched.
'use strict';
self.VDOME_WASM = (() => {
  const BUILDS = {
    simd: { script: 'vdome-simd.js', module: 'vdome-simd.wasm' },
    plain: { script: 'vdome.js', module: 'vdome.wasm' },
  };
  // (module (memory 1) (func (result v128)
  //   (memory.fill (i32.const 0) (i32.const 0) (i32.trunc_sat_f64_s (f64.const 0)))
  //   (i8x16.popcnt (i8x16.splat (i32.const 0)))))
  const PROBE = new Uint8Array([
    0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 5, 3, 1, 0, 1, 10, 28, 1, 26, 0,
    65, 0, 65, 0, 68, 0, 0, 0, 0, 0, 0, 0, 0, 252, 2, 252, 11, 0, 65, 0, 253, 15, 253, 98, 11,
  ]);
  let simd = false;
  try {
    simd = typeof WebAssembly === 'object' && WebAssembly.validate(PROBE);
  } catch (e) {
    simd = false;
  }
  const build = simd ? BUILDS.simd : BUILDS.plain;
  // In the page, the program's fetches start now, as the page's own
  // preloads do (the same requests as the program's own: the preloads
  // answer them).
  if (typeof document !== 'undefined') {
    const preload = (href, as, type) => {
      const link = document.createElement('link');
      link.rel = 'preload';
      link.href = href;
      link.as = as;
      if (as === 'fetch') {
        link.type = type;
        link.crossOrigin = 'anonymous';
      }
      document.head.appendChild(link);
    };
    preload(build.script, 'script');
    preload(build.module, 'fetch', 'application/wasm');
  }
  const files = Object.values(BUILDS).flatMap((b) => [b.script, b.module]);
  return { script: build.script, module: build.module, files };
})();
