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
  // The record's key among the stored files (IDBFS keys each by its path).
  const RECORD_KEY = PERSIST + '/' + RECORD;
  // A stored file shorter than one record cannot be read by either program.
  const RECORD_BYTES = window.VDOME_RECORD_BYTES;
  // The settings of a first visit: the record the desktop's setup program
  // writes for the desktop's first run (EGA, Greenwich at 51.48° N in zone
  // 0, crickets wanted), made by the build.
  const DEFAULT_RECORD = Uint8Array.from(window.VDOME_DEFAULT_RECORD);
  // Keys beyond this many codes are dropped, as a full PC keyboard buffer
  // drops them.
  const KEY_BUFFER_CODES = 64;
  // The PC key codes of the device's console (key-codes.js, made by the
  // build from its header).
  const KEY = window.VDOME_KEY_CODES;
  // Scan codes of the keys without a character (sent as 0, then the code).
  const SCAN_CODES = {
    Home: KEY.kScanHome, ArrowUp: KEY.kScanUp, PageUp: KEY.kScanPgUp,
    ArrowLeft: KEY.kScanLeft, ArrowRight: KEY.kScanRight, End: KEY.kScanEnd,
    ArrowDown: KEY.kScanDown, PageDown: KEY.kScanPgDn, Insert: KEY.kScanIns, Delete: KEY.kScanDel,
  };
  // F1..F10 follow F1's code; F5 stays the browser's (reload).
  for (const n of [1, 2, 3, 4, 6, 7, 8, 9, 10]) SCAN_CODES['F' + n] = KEY.kScanF1 + n - 1;
  const CONTROL_CODES = {
    Enter: KEY.kKeyEnter, Escape: KEY.kKeyEscape, Backspace: KEY.kKeyBackspace, Tab: KEY.kKeyTab,
  };
  // The braces, which a key script writes as {{} and {}}.
  const OPEN_BRACE = 123;
  const CLOSE_BRACE = 125;
  // What nextKey gives to end the program as "9" would (device/browser_host.cpp).
  const PAGE_ENDS_PROGRAM = -2;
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
      // Whether the cursor is drawn (where typing appears).
      this.showCursor = false;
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
      if (this.showCursor) this.render();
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
      if (!this.element) return;
      if (!this.showCursor) {
        this.element.textContent = this.text();
        return;
      }
      // All 25 rows, the cell under the cursor in a span of its own.
      const rows = this.rows.map((r) => r.join(''));
      const line = rows[this.row - 1].padEnd(this.column, ' ');
      const before = rows.slice(0, this.row - 1).concat([line.slice(0, this.column - 1)]).join('\n');
      const after = line.slice(this.column) + '\n' + rows.slice(this.row).join('\n');
      const cursor = document.createElement('span');
      cursor.className = 'cursor';
      cursor.textContent = line[this.column - 1];
      this.element.replaceChildren(before, cursor, after);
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

  // The page goes nearest-neighbour into the display canvas at a whole
  // multiple of its size (sharp pixels), and the canvas is shown in the
  // largest 4:3 rectangle of the screen box, where the browser scales it
  // smoothly as it composes the page (off the page's own thread: drawn by
  // the page, the smooth step took 6 ms of every frame where the browser
  // draws in software). Around it the screen box's black shows through.
  let placement = '';  // the canvas's place as last set, so a frame sets it only when it moves
  function drawScreen() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(screenBox.clientWidth * ratio));
    const h = Math.max(1, Math.round(screenBox.clientHeight * ratio));
    const targetW = Math.min(w, Math.floor((h * 4) / 3));
    const targetH = Math.floor((targetW * 3) / 4);
    const place = [(w - targetW) / 2, (h - targetH) / 2, targetW, targetH]
      .map((v) => Math.floor(v) / ratio + 'px');
    if (place.join() !== placement) {
      placement = place.join();
      [display.style.left, display.style.top, display.style.width, display.style.height] = place;
    }
    if (!pageShown) {
      // Setting a size clears the canvas.
      display.width = 1;
      display.height = 1;
      return;
    }
    const kx = Math.max(1, Math.ceil(targetW / pageCanvas.width));
    const ky = Math.max(1, Math.ceil(targetH / pageCanvas.height));
    if (display.width !== pageCanvas.width * kx || display.height !== pageCanvas.height * ky) {
      display.width = pageCanvas.width * kx;
      display.height = pageCanvas.height * ky;
    }
    const ctx = display.getContext('2d');
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(pageCanvas, 0, 0, display.width, display.height);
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
    // Tab and Shift+Tab move between the picture and the page's buttons;
    // the program never reads Tab.
    if (event.key === 'Tab') return null;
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

  // The codes typed since the program started, for the Share address.
  const typed = [];
  // Gives the program the codes of one key press, unless the buffer is full.
  function typeCodes(codes) {
    if (keys.length + codes.length > KEY_BUFFER_CODES) return;
    keys.push(...codes);
    if (running === 'vdome') typed.push(...codes);
  }

  display.addEventListener('keydown', (event) => {
    speaker.start();
    const codes = keyCodesOf(event);
    if (codes === null) return;
    event.preventDefault();
    typeCodes(codes);
  });
  // Anywhere on the screen box, also on the black around the picture.
  screenBox.addEventListener('pointerdown', () => {
    speaker.start();
    display.focus();
  });
  // --- The key pad ------------------------------------------------------------

  // A key of the key pad, by its key event's name: the same codes as the
  // keyboard's key of that name.
  function pressKey(key) {
    speaker.start();
    if (running === 'setup') {
      setupTyping.press(key);
      return;
    }
    const codes = keyCodesOf({ key, ctrlKey: false, altKey: false, metaKey: false });
    if (codes !== null) typeCodes(codes);
  }
  window.VdomeKeyPad.create($('keypad'), (key) => pressKey(key));

  // Shown where the pointer is a finger and no key has been pressed yet;
  // the Key pad button shows or hides it on any device, and then the
  // choice stays.
  const coarsePointer = window.matchMedia('(pointer: coarse)');
  const keyPad = { chosen: null, keyEventSeen: false };
  function showKeyPad() {
    const shown = keyPad.chosen !== null ? keyPad.chosen : coarsePointer.matches && !keyPad.keyEventSeen;
    $('keypad').hidden = !shown;
    $('keypad-toggle').setAttribute('aria-pressed', String(shown));
  }
  document.addEventListener('keydown', () => {
    if (keyPad.keyEventSeen) return;
    keyPad.keyEventSeen = true;
    showKeyPad();
  }, true);
  coarsePointer.addEventListener('change', showKeyPad);
  $('keypad-toggle').addEventListener('click', () => {
    keyPad.chosen = $('keypad').hidden;
    showKeyPad();
  });
  showKeyPad();

  display.addEventListener('focus', () => showStatus());
  display.addEventListener('blur', () => showStatus());

  // --- Links that open a sky ---------------------------------------------

  // The page's address starts the program with options: ?keys=SCRIPT types
  // the key script (the headless runner's syntax) first, ?now answers the
  // start-up for this moment at the stored default place, &facing= with it
  // names the horizon (north, south, east, west).
  const address = new URLSearchParams(window.location.search);
  const startOptions = {
    keys: address.get('keys') || '',
    now: address.has('now'),
    facing: address.get('facing'),
  };

  function programArguments() {
    const args = [];
    if (startOptions.now) args.push('--now');
    if (startOptions.facing !== null) args.push('--facing', startOptions.facing);
    if (startOptions.keys) args.push('--keys', startOptions.keys);
    return args;
  }

  // The names of the key script for the codes of the keys without a
  // character and of the control keys.
  const SCRIPT_NAMES = {
    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
    PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del', Home: 'Home', End: 'End',
    Enter: 'Enter', Escape: 'Esc', Backspace: 'Backspace', Tab: 'Tab',
  };
  const scriptNameOfScan = {};
  for (const [key, scan] of Object.entries(SCAN_CODES)) scriptNameOfScan[scan] = SCRIPT_NAMES[key] || key;
  const scriptNameOfControl = {};
  for (const [key, code] of Object.entries(CONTROL_CODES)) scriptNameOfControl[code] = SCRIPT_NAMES[key];

  // PC key codes as a key script that types them again.
  function scriptOfCodes(codes) {
    let script = '';
    for (let i = 0; i < codes.length; ++i) {
      const code = codes[i];
      if (code === 0 && i + 1 < codes.length) {
        script += '{' + scriptNameOfScan[codes[++i]] + '}';
      } else if (code in scriptNameOfControl) {
        script += '{' + scriptNameOfControl[code] + '}';
      } else if (code === OPEN_BRACE || code === CLOSE_BRACE) {
        script += '{' + String.fromCharCode(code) + '}';
      } else {
        script += String.fromCharCode(code);
      }
    }
    return script;
  }

  // The address that starts the program as this run started and types the
  // keys typed since.
  function shareAddress() {
    const parts = [];
    if (startOptions.now) parts.push('now');
    if (startOptions.facing !== null) parts.push('facing=' + encodeURIComponent(startOptions.facing));
    const script = startOptions.keys + scriptOfCodes(typed);
    if (script) parts.push('keys=' + encodeURIComponent(script));
    return window.location.origin + window.location.pathname + (parts.length > 0 ? '?' + parts.join('&') : '');
  }

  // --- The hosts the modules call -----------------------------------------

  const graphicsText = new TextGrid(textScreen);
  const graphicsHost = {
    present: presentPage,
    // `wait`: the program waits for the key (a key test only looks).
    // Set by the page to end the program (Setup while it runs).
    ending: false,
    nextKey(wait) {
      if (this.ending) return PAGE_ENDS_PROGRAM;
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

  // The lines come from typing, echoed as typed (setupTyping).
  function consoleHost(grid) {
    return {
      lines: [],
      ended: false,
      // True while the program waits for a line that has not been typed.
      waiting: false,
      // Called when the program asks for a line: typing may go on.
      onWait: null,
      present() {},
      nextKey: () => -1,
      sound: (hertz) => speaker.sound(hertz),
      noSound: () => speaker.noSound(),
      text: (text) => grid.write(text),
      textClear: () => grid.clear(),
      textGoto: (column, row) => grid.moveTo(column, row),
      readLine() {
        if (this.lines.length === 0 && this.onWait) {
          this.waiting = true;
          this.onWait();
        }
        if (this.lines.length > 0) {
          this.waiting = false;
          return this.lines.shift();
        }
        if (this.ended) return false;
        this.waiting = true;
        return null;
      },
    };
  }

  // --- Files in the browser's storage ---------------------------------------

  // Mounts the stored files at /persist before the program starts, then
  // runs `then` with the module. A stored record that neither program can
  // use is not given to it: its fault, in words, stays on the module
  // (storedRecordFault) for the page to show, and the program is not run.
  function mountPersist(module, then) {
    const FS = module.FS;
    FS.mkdir(PERSIST);
    FS.mount(FS.filesystems.IDBFS, {}, PERSIST);
    module.addRunDependency('persist');
    FS.syncfs(true, (error) => {
      if (error) console.warn('Vesper Dome: the stored files could not be read', error);
      recordFault(module, error).then((fault) => {
        module.storedRecordFault = fault;
        if (fault === null) then(module);
        module.removeRunDependency('persist');
      });
    });
  }

  // What is wrong with the stored record, as the end of a sentence about
  // it, or null when it can be used or there is none (a first visit, or a
  // browser that keeps no files). `syncError` is the failure, if any, of
  // reading the stored files into the module.
  async function recordFault(module, syncError) {
    const FS = module.FS;
    let status = null;
    try {
      status = FS.lstat(RECORD_KEY);
    } catch (e) {
      status = null;
    }
    if (status !== null) {
      if (FS.isDir(status.mode)) return 'is a folder, not a file';
      if (!FS.isFile(status.mode)) return 'is not a file';
      if (status.size < RECORD_BYTES) {
        return 'is ' + status.size + ' bytes long, shorter than one configuration record (' + RECORD_BYTES + ' bytes)';
      }
      return null;
    }
    if (!syncError) return null;
    // Some stored entry could not be made a file again; it may be the
    // record's own (IDBFS restores folders and files, nothing else).
    const entry = await storedEntry(module);
    if (entry === undefined) return null;
    if (entry && FS.isLink(entry.mode)) return 'is a link, not a file';
    return 'cannot be read back';
  }

  // Runs `use` with the stored files' database and its store's name;
  // rejects when the browser cannot open it.
  function withStoredFiles(module, use) {
    const IDBFS = module.FS.filesystems.IDBFS;
    return new Promise((resolve, reject) => {
      IDBFS.getDB(PERSIST, (error, db) => {
        if (error) {
          reject(error);
          return;
        }
        try {
          use(db, IDBFS.DB_STORE_NAME, resolve, reject);
        } catch (e) {
          reject(e);
        }
      });
    });
  }

  // The record's entry as it is stored (undefined when there is none, or
  // when the storage cannot be read).
  function storedEntry(module) {
    return withStoredFiles(module, (db, storeName, resolve) => {
      const request = db.transaction([storeName], 'readonly').objectStore(storeName).get(RECORD_KEY);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(undefined);
    }).catch(() => undefined);
  }

  // Removes the record's entry from the stored files, with everything
  // stored inside it when it is a folder.
  function removeStoredRecord(module) {
    return withStoredFiles(module, (db, storeName, resolve, reject) => {
      const transaction = db.transaction([storeName], 'readwrite');
      const store = transaction.objectStore(storeName);
      store.delete(RECORD_KEY);
      // The keys below the record's folder: from its name and "/" up to,
      // not including, its name and "0", the character after "/".
      store.delete(IDBKeyRange.bound(RECORD_KEY + '/', RECORD_KEY + '0', false, true));
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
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
  let vdomeRun = null;  // the planetarium's run, settled when it has ended
  let lastRecord = null;
  const page = {
    exitCode: null,
    wroteDefaults: false,
    // What is wrong with the stored record while the page shows it.
    recordFault: null,
    errors: [],
    keyStats,
    speaker,
    keys,
  };

  // The command line in the module's memory: the strings in UTF-8, each
  // ended by 0, and the array of their addresses ended by a null pointer.
  // It lives as long as the module.
  function commandLine(module, words) {
    const encoder = new TextEncoder();
    const addresses = words.map((word) => {
      const bytes = encoder.encode(word);
      const at = module._malloc(bytes.length + 1);
      module.HEAPU8.set(bytes, at);
      module.HEAPU8[at + bytes.length] = 0;
      return at;
    });
    const POINTER_BYTES = 4;
    const argv = module._malloc((addresses.length + 1) * POINTER_BYTES);
    addresses.forEach((at, i) => { module.HEAPU32[argv / POINTER_BYTES + i] = at; });
    module.HEAPU32[argv / POINTER_BYTES + addresses.length] = 0;
    return argv;
  }

  // Instantiates a program's module and runs its main as one asynchronous
  // call (its waits unwind to the browser and resume); resolves with the
  // module and the exit code once main has returned. When the stored
  // record cannot be used, main is not run: the code is null and `fault`
  // says what is wrong with the record.
  async function runProgram(factory, options, args = [], name = 'vdome') {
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
  // what it wrote is stored, or with the stored record's fault when it
  // could not be run over it.
  async function runSetup(host) {
    const { module, code, fault } = await runProgram(await setupFactory(), {
      vdomeHost: host,
      print: (t) => host.text(t + '\n'),
      printErr: (t) => host.text(t + '\n'),
      preRun: [(m) => mountPersist(m, () => m.FS.chdir(PERSIST))],
    }, [], 'vdomecfg');
    if (fault) {
      showRecordFault(fault, module);
      return { code: null, fault };
    }
    lastRecord = storedRecord(module);
    await storeFiles(module);
    return { code, fault: null };
  }

  function startVdome() {
    running = 'vdome';
    page.exitCode = null;
    pageShown = false;
    keys.length = 0;
    graphicsText.clear();
    textScreen.hidden = false;
    $('restart').hidden = true;
    $('console').hidden = true;
    graphicsHost.ending = false;
    keyStats.idle = false;
    showStatus();
    const ended = (code, text) => {
      running = null;
      page.exitCode = code;
      // The page's own controls come back: out of full screen, the
      // keyboard the browser's again.
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      $('restart').hidden = false;
      showStatus(text);
    };
    typed.length = 0;
    vdomeRun = runProgram(window.VdomeProgram, {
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
            // A first visit: the default settings are stored before the
            // program starts, as the setup program would store them.
            page.wroteDefaults = true;
            m.FS.writeFile(PERSIST + '/' + RECORD, DEFAULT_RECORD);
            useRecord(DEFAULT_RECORD);
            m.addRunDependency('defaults');
            storeFiles(m).then(() => m.removeRunDependency('defaults'));
          }),
      ],
    }, programArguments()).then(
      ({ module, code, fault }) => {
        if (fault) showRecordFault(fault, module);
        else ended(code, code === 0 ? 'Vesper Dome has ended.' : 'Vesper Dome stopped with exit code ' + code + '.');
      },
      (error) => ended(-1, 'Vesper Dome stopped: ' + error));
    display.focus();
  }

  // --- A stored record that cannot be used -----------------------------------

  // The programs would stop on it at every visit (the planetarium finds
  // no record or too short a one, the setup program cannot replace a
  // folder), and only removing it helps; the page says so and offers to
  // do it. `module` is the one that
  // found it, whose storage the reset uses.
  const recordNotice = { module: null };
  function showRecordFault(fault, module) {
    running = null;
    recordNotice.module = module;
    page.recordFault = fault;
    $('restart').hidden = true;
    $('console').hidden = true;
    textScreen.hidden = true;
    $('record-fault-text').textContent = 'The settings this browser keeps for Vesper Dome cannot be used: ' +
      'the stored file ' + RECORD + ' ' + fault + ', and the planetarium would stop on it at every visit. ' +
      '"Reset settings" removes it and stores the default settings again (Greenwich, EGA), as on a first ' +
      'visit; then the planetarium starts, and Setup can change them.';
    const box = $('record-fault');
    box.hidden = false;
    $('record-reset').disabled = false;
    $('record-reset').focus();
    showStatus('The stored settings cannot be used: see "Reset settings" above the picture.');
  }

  async function resetSettings() {
    if (running !== null || !recordNotice.module) return;
    running = 'reset';
    $('record-reset').disabled = true;
    showStatus('Removing the stored settings…');
    try {
      await removeStoredRecord(recordNotice.module);
    } catch (error) {
      running = null;
      $('record-reset').disabled = false;
      showStatus('The stored settings could not be removed (' + error + '); clear this site\'s data in the ' +
        'browser\'s settings.');
      return;
    }
    recordNotice.module = null;
    page.recordFault = null;
    $('record-fault').hidden = true;
    running = null;
    // With no stored record the planetarium's start stores the default
    // settings, as on a first visit; a fault found again is shown again.
    startVdome();
  }
  $('record-reset').addEventListener('click', resetSettings);

  // The standard time of this computer's zone as the setup's answer: hours
  // west of Greenwich, east negative, summer time not counted (of January
  // and July the larger offset west is the standard one, either side of
  // the equator).
  function standardZoneAnswer() {
    const year = new Date().getFullYear();
    const minutesWest = Math.max(new Date(year, 0, 1).getTimezoneOffset(), new Date(year, 6, 1).getTimezoneOffset());
    return String(minutesWest / 60);
  }

  // Typing into the setup's text screen: characters appear at its cursor,
  // Backspace takes the last one back, Enter gives the line to the program.
  // Keys without a character (function and cursor keys) add nothing. Keys
  // typed while the program writes wait, as a PC's keyboard buffer holds
  // them, and appear once it asks for the next line.
  const setupTyping = {
    host: null,
    grid: null,
    line: '',
    ahead: [],
    press(key) {
      if (!this.host) return;
      this.ahead.push(key);
      this.flush();
    },
    flush() {
      while (this.ahead.length > 0 && this.host && this.host.waiting) this.apply(this.ahead.shift());
    },
    apply(key) {
      if (key === 'Enter') {
        this.host.lines.push(this.line);
        this.host.waiting = false;
        this.line = '';
        this.grid.write('\n');
      } else if (key === 'Backspace') {
        if (this.line.length > 0) {
          this.line = this.line.slice(0, -1);
          this.grid.write('\b \b');
        }
      } else if (key.length === 1) {
        this.line += key;
        this.grid.write(key);
      }
    },
  };
  const consoleInput = $('console-input');
  consoleInput.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === 'Backspace' || /^F\d+$/.test(event.key)) {
      event.preventDefault();
      setupTyping.press(event.key);
    }
  });
  // Characters arrive as input, from a keyboard or a screen's own.
  consoleInput.addEventListener('input', () => {
    for (const ch of consoleInput.value) setupTyping.press(ch);
    consoleInput.value = '';
  });
  $('console-screen').addEventListener('pointerdown', () => consoleInput.focus());

  async function openSetup() {
    if (running !== null) return;
    running = 'setup';
    $('setup').disabled = true;
    $('restart').hidden = true;
    const box = $('console');
    box.hidden = false;
    $('console-form').hidden = false;
    $('console-zone').textContent = 'this computer: answer ' + standardZoneAnswer() +
      ' (east of Greenwich is negative; standard time)';
    const grid = new TextGrid($('console-output'));
    grid.showCursor = true;
    grid.render();
    const host = consoleHost(grid);
    setupTyping.host = host;
    setupTyping.grid = grid;
    setupTyping.line = '';
    setupTyping.ahead = [];
    host.onWait = () => setupTyping.flush();
    const cancel = () => {
      host.ended = true;
    };
    $('console-cancel').addEventListener('click', cancel);
    consoleInput.focus();
    box.scrollIntoView({ block: 'end' });
    showStatus('The setup program runs below; type each answer and press Enter.');
    const { code, fault } = await runSetup(host);
    $('console-cancel').removeEventListener('click', cancel);
    setupTyping.host = null;
    grid.showCursor = false;
    grid.render();
    page.setupExitCode = code;
    $('setup').disabled = false;
    $('console-form').hidden = true;
    if (fault) return;
    running = null;
    $('restart').hidden = false;
    if (code === 0) showStatus('The new defaults are stored; press "Start again" to use them.');
    else if (host.ended) showStatus('The setup was cancelled; the stored defaults are unchanged.');
    else showStatus('The setup program stopped with exit code ' + code + '; the stored defaults are unchanged.');
  }

  // Setup while the planetarium runs: asked first, since it ends the
  // program as "9" would; the setup runs once it has ended.
  async function setupPressed() {
    if (running === 'vdome') {
      const dialog = $('setup-confirm');
      const answer = await new Promise((resolve) => {
        dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
        dialog.returnValue = '';
        dialog.showModal();
      });
      if (answer !== 'end' || running !== 'vdome') {
        display.focus();
        return;
      }
      graphicsHost.ending = true;
      await vdomeRun;
    }
    await openSetup();
  }

  function showStatus(text) {
    if (text) {
      statusLine.textContent = text;
      return;
    }
    if (running !== 'vdome') return;
    statusLine.textContent = document.activeElement === display
      ? 'The keyboard is the planetarium\'s. "9" on the menu bar ends it; Tab goes to the page\'s buttons.'
      : 'The keyboard is the page\'s: Tab and Shift+Tab move between the buttons and the picture; ' +
        'click the picture to give it the keyboard.';
  }
  document.addEventListener('focusin', () => showStatus());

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
  // The picture as the screen shows it, 4:3 with square pixels, as the
  // desktop's PrintScreen saves it: each page pixel a whole block of the
  // 1280 x 960 picture, the row and column under each picture pixel's
  // centre.
  const SHOT_WIDTH = 1280;
  const SHOT_HEIGHT = 960;
  const shotCanvas = document.createElement('canvas');
  function drawScreenshot() {
    const w = pageCanvas.width;
    const h = pageCanvas.height;
    const from = pageCanvas.getContext('2d').getImageData(0, 0, w, h).data;
    shotCanvas.width = SHOT_WIDTH;
    shotCanvas.height = SHOT_HEIGHT;
    const context = shotCanvas.getContext('2d');
    const shot = context.createImageData(SHOT_WIDTH, SHOT_HEIGHT);
    for (let y = 0; y < SHOT_HEIGHT; ++y) {
      const row = Math.floor(((2 * y + 1) * h) / (2 * SHOT_HEIGHT));
      for (let x = 0; x < SHOT_WIDTH; ++x) {
        const column = Math.floor(((2 * x + 1) * w) / (2 * SHOT_WIDTH));
        const to = (y * SHOT_WIDTH + x) * 4;
        const at = (row * w + column) * 4;
        for (let c = 0; c < 4; ++c) shot.data[to + c] = from[at + c];
      }
    }
    context.putImageData(shot, 0, 0);
    return shotCanvas;
  }
  $('screenshot').addEventListener('click', () => {
    if (!pageShown) return;
    drawScreenshot().toBlob((blob) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = pictureName();
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, 'image/png');
    display.focus();
  });
  $('share').addEventListener('click', () => {
    const link = shareAddress();
    page.shareAddress = link;
    const said = (text) => showStatus(text + link);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(
        () => said('Copied the address of this sky: '),
        () => said('The address of this sky (copy it): '));
    } else {
      said('The address of this sky (copy it): ');
    }
  });
  $('setup').addEventListener('click', setupPressed);
  $('keys-toggle').addEventListener('click', () => {
    const help = $('keys-help');
    help.hidden = !help.hidden;
    $('keys-toggle').setAttribute('aria-expanded', String(!help.hidden));
    if (!help.hidden) help.scrollIntoView({ block: 'nearest' });
  });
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
  // The Screenshot button's picture, RGBA at 1280 x 960.
  page.screenshotPixels = () => {
    if (!pageShown) return null;
    const data = drawScreenshot().getContext('2d').getImageData(0, 0, SHOT_WIDTH, SHOT_HEIGHT);
    return { width: SHOT_WIDTH, height: SHOT_HEIGHT, rgba: Array.from(data.data) };
  };
  page.record = () => (lastRecord ? Array.from(lastRecord) : null);
  page.running = () => running;
  window.vdomePage = page;

  // --- Start ----------------------------------------------------------------------

  startVdome();
})();
