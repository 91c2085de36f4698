// Clean-up at start: an older build of the interface may have left a service
// worker or cached files behind; they must never serve stale code. Runs in the
// background; nothing waits for it and failures do not matter.

export function clearOldOfflineCopies(): void {
  const workers = navigator.serviceWorker;
  if (workers && typeof workers.getRegistrations === 'function') {
    workers
      .getRegistrations()
      .then((registrations) => Promise.all(registrations.map((registration) => registration.unregister())))
      .catch(() => undefined);
  }
  if (typeof caches !== 'undefined') {
    caches
      .keys()
      .then((names) => Promise.all(names.map((name) => caches.delete(name))))
      .catch(() => undefined);
  }
}
