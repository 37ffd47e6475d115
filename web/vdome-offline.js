// The page's side of the service worker (vdome-sw.js), which keeps the site
// for visits without the network.
//
// The worker is registered once the planetarium shows its title, so that
// its downloads do not compete with the page's own on a first visit (and
// those it makes are answered by the browser's cache, after a 304).
//
// A new build's worker installs during a visit of the old build. While the
// planetarium has had no key yet the page lets it take over and reloads,
// so that the visit shows the new build; once the user works with it, the
// page keeps its build until the next "Start again" or "Setup", which then
// reload it. A page never runs one build's page script with another
// build's programs.
'use strict';

(function () {
  if (!('serviceWorker' in navigator)) return;
  const WORKER = 'vdome-sw.js';
  // How often the page looks whether the title is up, in ms.
  const TITLE_POLL_MS = 50;

  const container = navigator.serviceWorker;
  let waitingWorker = null;
  let reloading = false;
  // Set when a click asked the waiting worker to take over.
  let reloadOnChange = false;

  // True while the planetarium waits on its title, before its first key.
  function untouched() {
    const page = window.vdomePage;
    return !!page && page.running() === 'vdome' && page.keyStats.waits <= 1 && page.keys.length === 0;
  }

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
    if (reloadOnChange || untouched()) reload();
  });

  // An installed worker of another build than the page's.
  function offer(worker) {
    if (container.controller === null) return;  // the first install: this build
    waitingWorker = worker;
    if (untouched()) worker.postMessage('take-over');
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

  // "Start again" and "Setup" start a program anew when none runs: with a
  // new build waiting or already serving, the page reloads as that build
  // instead.
  document.addEventListener('click', (event) => {
    if (!replaced && waitingWorker === null) return;
    if (!(event.target instanceof Element) || !event.target.closest('#restart, #setup')) return;
    if (!window.vdomePage || window.vdomePage.running() !== null) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    if (replaced) {
      reload();
    } else {
      reloadOnChange = true;
      waitingWorker.postMessage('take-over');
    }
  }, true);

  function register() {
    container.register(WORKER).then(watch, (error) => {
      console.warn('Vesper Dome: no offline copy of the site', error);
    });
  }

  const titleShown = () => window.vdomePage && window.vdomePage.keyStats.firstWaitMs !== null;
  const poll = setInterval(() => {
    if (!titleShown() && !(window.vdomePage && window.vdomePage.exitCode !== null)) return;
    clearInterval(poll);
    register();
  }, TITLE_POLL_MS);
})();
