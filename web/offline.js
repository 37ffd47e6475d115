// The page's side of the service worker (vdome-sw.js), which keeps the site
// for visits without the network, and of a new build's arrival. It follows
// the page's events (page-events.js) and looks at nothing else of the page.
//
// The worker is registered once the planetarium shows its title
// ("vdome:title"), or has ended before it ("vdome:ended"), so that its
// downloads do not compete with the page's own on a first visit (and those
// it makes are answered by the browser's cache, after a 304).
//
// A new build's worker installs during a visit of the old build. While the
// planetarium has had no key yet (from "vdome:started" to its
// "vdome:first-key") the page lets it take over and reloads, so that the
// visit shows the new build; once the user works with it, the page keeps
// its build until the next "Start again" or "Setup" ("vdome:start-anew",
// which this takes over), which then reload it. A page never runs one
// build's page script with another build's programs.
import { on } from './page-events.js';

const WORKER = 'vdome-sw.js';

export function followNewBuilds() {
  if (!('serviceWorker' in navigator)) return;
  const container = navigator.serviceWorker;
  let waitingWorker = null;
  let reloading = false;
  // Set when a start asked the waiting worker to take over.
  let reloadOnChange = false;
  // True while the planetarium runs and has had no key yet.
  let untouched = false;

  on('vdome:started', ({ program }) => {
    untouched = program === 'vdome';
  });
  on('vdome:first-key', () => {
    untouched = false;
  });
  on('vdome:ended', () => {
    untouched = false;
  });

  function reload() {
    if (reloading) return;
    reloading = true;
    location.reload();
  }

  // A worker that controlled the page before was replaced: the programs
  // fetched from now on are the new build's.
  let controlled = container.controller !== null;
  let replaced = false;
  container.addEventListener('controllerchange', () => {
    if (!controlled) {
      controlled = true;
      return;
    }
    replaced = true;
    if (reloadOnChange || untouched) reload();
  });

  // An installed worker of another build than the page's.
  function offer(worker) {
    if (container.controller === null) return;  // the first install: this build
    waitingWorker = worker;
    if (untouched) worker.postMessage('take-over');
  }

  function watch(registration) {
    if (registration.waiting) offer(registration.waiting);
    const follow = (worker) => {
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') offer(worker);
      });
    };
    if (registration.installing) follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
  }

  // Start again and Setup start a program anew when none runs: with a new
  // build waiting or already serving, the page reloads as that build
  // instead.
  on('vdome:start-anew', (detail, event) => {
    if (!replaced && waitingWorker === null) return;
    event.preventDefault();
    if (replaced) {
      reload();
    } else {
      reloadOnChange = true;
      waitingWorker.postMessage('take-over');
    }
  });

  let registered = false;
  function register() {
    if (registered) return;
    registered = true;
    container.register(WORKER).then(watch, (error) => {
      console.warn('Vesper Dome: no offline copy of the site', error);
    });
  }
  on('vdome:title', register, { once: true });
  on('vdome:ended', register, { once: true });
}
