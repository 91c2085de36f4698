import { useEffect, useMemo, useState } from 'preact/hooks';
import type { AppState, LedrimoCore } from '../core/core';
import { CoreContext } from '../core/context';
import type { KeyValueStore } from '../core/types';
import { MainWindow } from './MainWindow';

interface AppProps {
  core: LedrimoCore;
  store: KeyValueStore;
}

const TOAST_MS = 3200;
const DAY_CHECK_MS = 60_000;

/** Runs one operation of the state; the window redraws from the new snapshot. */
export type Run = (operation: (state: AppState) => void) => void;

// Owns the one AppState: every view reads its snapshot and changes it only
// through the state's operations.
export function App({ core, store }: AppProps) {
  const state = useMemo(() => core.createAppState(store), [core, store]);
  const [snapshot, setSnapshot] = useState(() => state.snapshot());
  const run: Run = useMemo(
    () => (operation) => {
      operation(state);
      setSnapshot(state.snapshot());
    },
    [state],
  );

  // The host's store answers each write later; the state learns whether it
  // reached disk (set before the first write, which the next effect makes).
  useEffect(() => {
    store.onWriteSettled?.((key, error) => run((s) => s.onWriteSettled(key, error)));
  }, [store, run]);

  // After the first redraw the corrections made while loading are stored.
  useEffect(() => {
    state.writeBackAfterStart();
    performance.mark('ledrimo:first-draw');
  }, [state]);

  // Each notice stays 3200 ms after its last change; the same text again
  // leaves the snapshot's message unchanged and so does not restart it.
  const toast = snapshot.toastMessage;
  useEffect(() => {
    if (toast === null) return undefined;
    const timer = window.setTimeout(() => run((s) => s.dismissToast()), TOAST_MS);
    return () => window.clearTimeout(timer);
  }, [toast, run]);

  // The due alert must appear on the morning a saved cheque falls due, even
  // when nobody touched the window since yesterday.
  const today = snapshot.today;
  useEffect(() => {
    const timer = window.setInterval(() => {
      if (core.todayText() !== today) setSnapshot(state.snapshot());
    }, DAY_CHECK_MS);
    return () => window.clearInterval(timer);
  }, [core, state, today]);

  return (
    <CoreContext.Provider value={core}>
      <MainWindow snapshot={snapshot} state={state} run={run} />
    </CoreContext.Provider>
  );
}
