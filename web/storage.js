// The files kept in the browser's storage: vdome86.clr, which both
// programs read and the setup program writes, in IndexedDB through
// emscripten's IDBFS, mounted at /persist in each program's module before
// it starts. A stored record that neither program can use (a folder, a
// link, a file shorter than one record) is found here, before a program
// runs over it.
import { RECORD_BYTES } from './setup-defaults.js';

export const RECORD = 'vdome86.clr';
export const PERSIST = '/persist';
// The record's key among the stored files (IDBFS keys each by its path).
const RECORD_KEY = PERSIST + '/' + RECORD;

// Mounts the stored files at /persist before the program starts, then
// runs `then` with the module. A stored record that neither program can
// use is not given to it: its fault, in words, stays on the module
// (storedRecordFault) for the page to show, and the program is not run.
export function mountPersist(module, then) {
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
  // Some stored entry could not be made a file again. IDBFS stops at the
  // first one and reports it before the others have been read, so the
  // record may simply not have been reached: a stray entry elsewhere in
  // the store (a file under a folder that has no entry of its own, say)
  // says nothing about it. The record's own entry is read here and judged
  // by itself; a whole one is used as it is stored.
  const entry = await storedEntry(module);
  if (entry === undefined || entry === null) return null;
  if (FS.isLink(entry.mode)) return 'is a link, not a file';
  if (FS.isDir(entry.mode)) return 'is a folder, not a file';
  if (!FS.isFile(entry.mode)) return 'is not a file';
  const contents = entry.contents instanceof Uint8Array ? entry.contents : null;
  if (contents === null) return 'cannot be read back';
  if (contents.length < RECORD_BYTES) {
    return 'is ' + contents.length + ' bytes long, shorter than one configuration record (' + RECORD_BYTES + ' bytes)';
  }
  try {
    FS.writeFile(RECORD_KEY, contents);
  } catch (e) {
    return 'cannot be read back';
  }
  return null;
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
export function removeStoredRecord(module) {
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

// Writes the module's files at /persist to the browser's storage;
// resolves with null when that worked, else with the failure in words
// (the browser's refusal, a full quota say): the module keeps its files in
// memory, so that the same can be stored again.
export function storeFiles(module) {
  return new Promise((resolve) => {
    module.FS.syncfs(false, (error) => {
      if (error) console.warn('Vesper Dome: the files could not be stored', error);
      resolve(error ? String((error && (error.message || error.name)) || error).replace(/\.$/, '') : null);
    });
  });
}

// The stored record as the module read it, or null when there is none.
export function storedRecord(module) {
  try {
    return module.FS.readFile(PERSIST + '/' + RECORD);
  } catch (e) {
    return null;
  }
}
