// The page's events: what the page's modules tell each other, and what
// the offline and update logic (offline.js) follows instead of looking at the page's state from time to time. All go
// through one EventTarget, `pageEvents`, as CustomEvents whose `detail`
// carries the facts:
//
//   vdome:started    a program starts: {program: 'vdome' | 'setup'}
//   vdome:title      the planetarium waits for its first key of a run (its
//                    title is up): {atMs, firstOfPage} (atMs from the
//                    page's start, performance.now())
//   vdome:first-key  the first key typed (keyboard or key pad) into a run
//                    of the planetarium reached its key buffer
//   vdome:ended      a program's run is over: {program, code} (code null
//                    when a stored record kept it from running: {fault})
//   vdome:start-anew Start again or Setup is about to start a program while
//                    none runs; cancelable: a listener that calls
//                    preventDefault() takes the start over (offline.js
//                    reloads the page as a new build instead)

export const pageEvents = new EventTarget();

// Dispatches `name` with `detail`; false when a listener cancelled it.
export function announce(name, detail = {}, { cancelable = false } = {}) {
  return pageEvents.dispatchEvent(new CustomEvent(name, { detail, cancelable }));
}

// Calls `listener(detail, event)` for every `name`.
export function on(name, listener, options) {
  pageEvents.addEventListener(name, (event) => listener(event.detail, event), options);
}
