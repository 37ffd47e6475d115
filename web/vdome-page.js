// The page around the planetarium: the screen, the keyboard, the speaker,
// the setup program's console and the configuration kept in the browser.
//
// The programs are two WebAssembly modules: VdomeProgram (the planetarium)
// and VdomeSetup (the setup program). Each run is a fresh instance; both
// keep vdome86.clr in the browser's persistent storage (IDBFS, mounted at
// /persist). The planetarium runs in /vdome, where its data files are
// packed, with a copy of the stored vdome86.clr beside them.
'use strict';

(function () {
  const RECORD = 'vdome86.clr';
  const PERSIST = '/persist';
  const RUN_FOLDER = '/vdome';
  // The answers of a first visit, the same as the desktop's first run:
  // EGA, Greenwich at 51.48° N in zone 0, crickets wanted.
  const DEFAULT_ANSWERS = window.VDOME_DEFAULT_ANSWERS;
  // Keys beyond this many codes are dropped, as a full PC keyboard buffer
  // drops them.
  const KEY_BUFFER_CODES = 64;
  // Scan codes of the keys without a character (sent as 0, then the code).
  const SCAN_CODES = {
    F1: 59, F2: 60, F3: 61, F4: 62, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77,
    End: 79, ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };
  const CONTROL_CODES = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  // The speaker's loudness (0..1): a square wave is harsh at full scale.
  const SPEAKER_GAIN = 0.08;

  const $ = (id) => document.getElementById(id);
  const display = $('display');
  const screenBox = $('screen');
  const statusLine = $('status');
  const textScreen = $('textscreen');

  // --- The text screen: 80 × 25 cells, as a PC's text mode -------------

  class TextGrid {
    constructor(element) {
      this.element = element;
      this.clear();
    }
    clear() {
      this.rows = [];
      for (let r = 0; r < 25; ++r) this.rows.push([]);
      this.column = 1;
      this.row = 1;
      this.render();
    }
    moveTo(column, row) {
      this.column = Math.max(1, Math.min(80, column));
      this.row = Math.max(1, Math.min(25, row));
    }
    write(text) {
      for (const ch of text) {
        if (ch === '\n') {
          this.column = 1;
          this.newLine();
        } else if (ch === '\r') {
          this.column = 1;
        } else if (ch === '\b') {
          if (this.column > 1) --this.column;
        } else {
          const line = this.rows[this.row - 1];
          while (line.length < this.column - 1) line.push(' ');
          line[this.column - 1] = ch;
          if (++this.column > 80) {
            this.column = 1;
            this.newLine();
          }
        }
      }
      this.render();
    }
    newLine() {
      if (this.row < 25) {
        ++this.row;
      } else {
        this.rows.shift();
        this.rows.push([]);
      }
    }
    text() {
      let last = this.rows.length;
      while (last > 0 && this.rows[last - 1].length === 0) --last;
      return this.rows.slice(0, last).map((r) => r.join('')).join('\n');
    }
    render() {
      if (this.element) this.element.textContent = this.text();
    }
  }

  // --- The speaker --------------------------------------------------------

  const speaker = {
    context: null,
    oscillator: null,
    gain: null,
    analyser: null,
    // Every tone as it reached the oscillator: {hertz, at}; read by tests.
    tones: [],
    start() {
      if (this.context) {
        if (this.context.state === 'suspended') this.context.resume();
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.oscillator = this.context.createOscillator();
      this.oscillator.type = 'square';
      this.gain = this.context.createGain();
      this.gain.gain.value = 0;
      this.analyser = this.context.createAnalyser();
      this.oscillator.connect(this.gain).connect(this.analyser).connect(this.context.destination);
      this.oscillator.start();
    },
    sound(hertz) {
      this.start();
      if (!this.context) return;
      const now = this.context.currentTime;
      if (hertz > 0) {
        this.oscillator.frequency.setValueAtTime(hertz, now);
        this.gain.gain.setValueAtTime(SPEAKER_GAIN, now);
      } else {
        this.gain.gain.setValueAtTime(0, now);
      }
      this.tones.push({ hertz: this.oscillator.frequency.value, at: performance.now() });
    },
    noSound() {
      if (this.context) this.gain.gain.setValueAtTime(0, this.context.currentTime);
    },
  };

  // --- The screen: the page's picture at 4:3 --------------------------------

  const pageCanvas = document.createElement('canvas');
  const scaledCanvas = document.createElement('canvas');
  let pageShown = false;

  function presentPage(pixels, width, height) {
    if (pageCanvas.width !== width || pageCanvas.height !== height) {
      pageCanvas.width = width;
      pageCanvas.height = height;
    }
    const image = new ImageData(new Uint8ClampedArray(pixels), width, height);
    pageCanvas.getContext('2d').putImageData(image, 0, 0);
    if (!pageShown) {
      pageShown = true;
      textScreen.hidden = true;
    }
    drawScreen();
  }

  // Nearest-neighbour to a whole multiple of the page (sharp pixels), then
  // smoothly into the largest 4:3 rectangle of the screen box, black around.
  function drawScreen() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(screenBox.clientWidth * ratio));
    const h = Math.max(1, Math.round(screenBox.clientHeight * ratio));
    if (display.width !== w || display.height !== h) {
      display.width = w;
      display.height = h;
    }
    const ctx = display.getContext('2d');
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, w, h);
    if (!pageShown) return;
    const targetW = Math.min(w, Math.floor((h * 4) / 3));
    const targetH = Math.floor((targetW * 3) / 4);
    const kx = Math.max(1, Math.ceil(targetW / pageCanvas.width));
    const ky = Math.max(1, Math.ceil(targetH / pageCanvas.height));
    if (scaledCanvas.width !== pageCanvas.width * kx || scaledCanvas.height !== pageCanvas.height * ky) {
      scaledCanvas.width = pageCanvas.width * kx;
      scaledCanvas.height = pageCanvas.height * ky;
    }
    const sctx = scaledCanvas.getContext('2d');
    sctx.imageSmoothingEnabled = false;
    sctx.drawImage(pageCanvas, 0, 0, scaledCanvas.width, scaledCanvas.height);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(scaledCanvas, Math.floor((w - targetW) / 2), Math.floor((h - targetH) / 2), targetW, targetH);
  }
  new ResizeObserver(drawScreen).observe(screenBox);

  // --- The keyboard ---------------------------------------------------------

  const keys = [];
  const keyStats = { waits: 0, firstWaitMs: null, idle: false };

  // The PC key codes of a key event, or null when the key is not the
  // program's. F5 (reload), F11 (full screen), F12, and the browser's own
  // Ctrl combinations with W, R, T, N, Q and Tab stay the browser's.
  function keyCodesOf(event) {
    if (event.metaKey) return null;
    if (event.key === 'F5' || event.key === 'F11' || event.key === 'F12') return null;
    if (event.ctrlKey && /^[wrtnqWRTNQ]$/.test(event.key)) return null;
    if (event.ctrlKey && event.key === 'Tab') return null;
    if (event.key in SCAN_CODES) return [0, SCAN_CODES[event.key]];
    if (event.key in CONTROL_CODES) return [CONTROL_CODES[event.key]];
    if (event.ctrlKey && !event.altKey && /^[a-zA-Z]$/.test(event.key)) {
      return [event.key.toLowerCase().charCodeAt(0) - 96];
    }
    if (event.key.length === 1 && !event.ctrlKey && !event.altKey) {
      const code = event.key.charCodeAt(0);
      if (code >= 32 && code < 127) return [code];
    }
    return null;
  }

  display.addEventListener('keydown', (event) => {
    speaker.start();
    const codes = keyCodesOf(event);
    if (codes === null) return;
    event.preventDefault();
    if (keys.length + codes.length <= KEY_BUFFER_CODES) keys.push(...codes);
  });
  display.addEventListener('pointerdown', () => {
    speaker.start();
    display.focus();
  });
  display.addEventListener('focus', () => showStatus());
  display.addEventListener('blur', () => showStatus());

  // --- The hosts the modules call -----------------------------------------

  const graphicsText = new TextGrid(textScreen);
  const graphicsHost = {
    present: presentPage,
    // `wait`: the program waits for the key (a key test only looks).
    nextKey(wait) {
      if (keys.length > 0) {
        keyStats.idle = false;
        return keys.shift();
      }
      if (wait && !keyStats.idle) {
        keyStats.idle = true;
        ++keyStats.waits;
        if (keyStats.firstWaitMs === null) keyStats.firstWaitMs = performance.now();
      }
      return -1;
    },
    sound: (hertz) => speaker.sound(hertz),
    noSound: () => speaker.noSound(),
    text(text) {
      textScreen.hidden = pageShown;
      graphicsText.write(text);
    },
    textClear: () => graphicsText.clear(),
    textGoto: (column, row) => graphicsText.moveTo(column, row),
    readLine: () => false,
  };

  function consoleHost(grid, answers) {
    return {
      lines: answers ? answers.slice() : [],
      ended: false,
      present() {},
      nextKey: () => -1,
      sound: (hertz) => speaker.sound(hertz),
      noSound: () => speaker.noSound(),
      text: (text) => grid.write(text),
      textClear: () => grid.clear(),
      textGoto: (column, row) => grid.moveTo(column, row),
      readLine() {
        if (this.lines.length > 0) {
          const line = this.lines.shift();
          grid.write(line + '\n');
          return line;
        }
        if (this.ended || answers) return false;
        return null;
      },
    };
  }

  // --- Files in the browser's storage ---------------------------------------

  // Mounts the stored files at /persist before the program starts, then
  // runs `then` with the module.
  function mountPersist(module, then) {
    const FS = module.FS;
    FS.mkdir(PERSIST);
    FS.mount(FS.filesystems.IDBFS, {}, PERSIST);
    module.addRunDependency('persist');
    FS.syncfs(true, (error) => {
      if (error) console.warn('Vesper Dome: the stored files could not be read', error);
      then(module);
      module.removeRunDependency('persist');
    });
  }

  function storeFiles(module) {
    return new Promise((resolve) => {
      module.FS.syncfs(false, (error) => {
        if (error) console.warn('Vesper Dome: the files could not be stored', error);
        resolve(!error);
      });
    });
  }

  function storedRecord(module) {
    try {
      return module.FS.readFile(PERSIST + '/' + RECORD);
    } catch (e) {
      return null;
    }
  }

  // --- Running the programs ---------------------------------------------------

  let running = null;  // 'vdome', 'setup' or null
  let lastRecord = null;
  const page = {
    exitCode: null,
    wroteDefaults: false,
    errors: [],
    keyStats,
    speaker,
    keys,
  };

  // Instantiates a program's module and runs its main as one asynchronous
  // call (its waits unwind to the browser and resume); resolves with the
  // module and the exit code once main has returned.
  async function runProgram(factory, options) {
    const module = await factory(Object.assign({ noInitialRun: true }, options));
    let code;
    try {
      code = await module.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true });
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;
      code = e.status;
    }
    return { module, code };
  }

  // The setup program's module, loaded when it is first wanted: most visits
  // find a stored configuration and never run it.
  let setupScript = null;
  function setupFactory() {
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

  // Runs the setup program with `host`; resolves with its exit code once
  // what it wrote is stored.
  async function runSetup(host) {
    const { module, code } = await runProgram(await setupFactory(), {
      vdomeHost: host,
      print: (t) => host.text(t + '\n'),
      printErr: (t) => host.text(t + '\n'),
      preRun: [(m) => mountPersist(m, () => m.FS.chdir(PERSIST))],
    });
    lastRecord = storedRecord(module);
    await storeFiles(module);
    return code;
  }

  // A first visit's settings: the setup program run with the default
  // answers; resolves with the record it stored, or null.
  async function writeDefaultConfiguration() {
    showStatus('Writing the default configuration (Greenwich, EGA)…');
    page.wroteDefaults = true;
    const grid = new TextGrid(null);
    const code = await runSetup(consoleHost(grid, DEFAULT_ANSWERS));
    if (code === 0) return lastRecord;
    // What the setup program said is the user's only clue.
    $('console').hidden = false;
    $('console-output').textContent = grid.text();
    console.warn('Vesper Dome: the setup program stopped with exit code ' + code);
    showStatus('The default configuration could not be written.');
    return null;
  }

  function startVdome() {
    running = 'vdome';
    page.exitCode = null;
    pageShown = false;
    keys.length = 0;
    graphicsText.clear();
    textScreen.hidden = false;
    $('restart').hidden = true;
    $('setup').disabled = true;
    showStatus();
    const ended = (code, text) => {
      running = null;
      page.exitCode = code;
      // The page's own controls come back: out of full screen, the
      // keyboard the browser's again.
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      $('restart').hidden = false;
      $('setup').disabled = false;
      showStatus(text);
    };
    runProgram(window.VdomeProgram, {
      vdomeHost: graphicsHost,
      print: (t) => graphicsHost.text(t + '\n'),
      printErr: (t) => {
        page.errors.push(t);
        console.warn(t);
        textScreen.hidden = false;
        graphicsText.write(t + '\n');
      },
      // The stored record goes beside the data files; a first visit has
      // none, and the program waits while the setup program writes it.
      preRun: [
        (m) =>
          mountPersist(m, () => {
            const useRecord = (record) => {
              if (record !== null) {
                lastRecord = record;
                m.FS.writeFile(RUN_FOLDER + '/' + RECORD, record);
              }
              m.FS.chdir(RUN_FOLDER);
            };
            const record = storedRecord(m);
            if (record !== null) {
              useRecord(record);
              return;
            }
            m.addRunDependency('defaults');
            writeDefaultConfiguration().then((written) => {
              useRecord(written);
              if (written !== null) showStatus();
              m.removeRunDependency('defaults');
            });
          }),
      ],
    }).then(
      ({ code }) => ended(code, code === 0 ? 'Vesper Dome has ended.' : 'Vesper Dome stopped with exit code ' + code + '.'),
      (error) => ended(-1, 'Vesper Dome stopped: ' + error));
    display.focus();
  }

  async function openSetup() {
    if (running !== null) return;
    running = 'setup';
    $('setup').disabled = true;
    $('restart').hidden = true;
    const box = $('console');
    box.hidden = false;
    $('console-form').hidden = false;
    const grid = new TextGrid($('console-output'));
    const host = consoleHost(grid, null);
    const form = $('console-form');
    const input = $('console-input');
    const submit = (event) => {
      event.preventDefault();
      host.lines.push(input.value);
      input.value = '';
    };
    const cancel = () => {
      host.ended = true;
    };
    form.addEventListener('submit', submit);
    $('console-cancel').addEventListener('click', cancel);
    input.focus();
    box.scrollIntoView({ block: 'end' });
    showStatus('The setup program runs below; answer each question and press Enter.');
    const code = await runSetup(host);
    form.removeEventListener('submit', submit);
    $('console-cancel').removeEventListener('click', cancel);
    page.setupExitCode = code;
    running = null;
    $('setup').disabled = false;
    $('restart').hidden = false;
    form.hidden = true;
    if (code === 0) showStatus('The new defaults are stored; press "Start again" to use them.');
    else if (host.ended) showStatus('The setup was cancelled; the stored defaults are unchanged.');
    else showStatus('The setup program stopped with exit code ' + code + '; the stored defaults are unchanged.');
  }

  function showStatus(text) {
    if (text) {
      statusLine.textContent = text;
      return;
    }
    if (running !== 'vdome') return;
    statusLine.textContent = document.activeElement === display
      ? 'The keyboard is the planetarium\'s. "9" on the menu bar ends it.'
      : 'Click the picture to give it the keyboard.';
  }

  // --- The buttons -------------------------------------------------------------

  $('fullscreen').addEventListener('click', async () => {
    try {
      await screenBox.requestFullscreen();
      // Escape belongs to the program: while the keyboard is locked the
      // browser leaves full screen only when Escape is held down.
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock(['Escape']);
    } catch (e) {
      console.warn('Vesper Dome: no full screen', e);
    }
    display.focus();
  });
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    drawScreen();
  });

  function pictureName() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return 'vdome-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
      two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.png';
  }
  // The picture at the page's own size, as the desktop's PrintScreen saves it.
  $('screenshot').addEventListener('click', () => {
    if (!pageShown) return;
    pageCanvas.toBlob((blob) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = pictureName();
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, 'image/png');
    display.focus();
  });
  $('setup').addEventListener('click', openSetup);
  $('restart').addEventListener('click', () => {
    $('console').hidden = true;
    startVdome();
  });

  // --- What tests read ---------------------------------------------------------

  // The page as last shown, RGBA at the page's own size.
  page.pagePixels = () => {
    if (!pageShown) return null;
    const data = pageCanvas.getContext('2d').getImageData(0, 0, pageCanvas.width, pageCanvas.height);
    return { width: pageCanvas.width, height: pageCanvas.height, rgba: Array.from(data.data) };
  };
  page.record = () => (lastRecord ? Array.from(lastRecord) : null);
  page.running = () => running;
  window.vdomePage = page;

  // --- Start ----------------------------------------------------------------------

  startVdome();
})();
