import { useEffect, useMemo, useState } from 'preact/hooks';
import { BackupContext, dataBackup } from '../backup/backup-actions';
import type { AppState, LedrimoCore } from '../core/core';
import { CoreContext } from '../core/context';
import type { KeyValueStore } from '../core/types';
import { MainWindow } from './MainWindow';
import { msUntilNextMidnight, TodayContext } from './today';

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
  const backup = useMemo(() => dataBackup(core, store), [core, store]);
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

  // After the first redraw the corrections made while loading are stored,
  // and a register that follows in pages is read, a page between two frames
  // so that typing never waits for it.
  useEffect(() => {
    state.writeBackAfterStart();
    performance.mark('ledrimo:first-draw');
    if (!store.readRecordRows) return undefined;
    let stopped = false;
    const readAfter = (after: number | null) => {
      store
        .readRecordRows!(after)
        .then((page) => {
          if (stopped) return;
          state.setAsideRecordRows(page.unreadable);
          if (page.last === null) {
            run((s) => s.finishRecordRows());
            performance.mark('ledrimo:rows-loaded');
            return;
          }
          state.addRecordRows(page.rows);
          window.setTimeout(() => readAfter(page.last), 0);
        })
        .catch((error: unknown) => {
          console.error('Reading the register failed:', error);
          if (!stopped) run((s) => s.finishRecordRows());
        });
    };
    readAfter(null);
    return () => {
      stopped = true;
    };
  }, [state, store, run]);

  // Each notice stays 3200 ms after its last change; the same text again
  // leaves the snapshot's message unchanged and so does not restart it.
  const toast = snapshot.toastMessage;
  useEffect(() => {
    if (toast === null) return undefined;
    const timer = window.setTimeout(() => run((s) => s.dismissToast()), TOAST_MS);
    return () => window.clearTimeout(timer);
  }, [toast, run]);

  // The due alert must appear on the morning a saved cheque falls due, even
  // when nobody touched the window since yesterday: a new snapshot carries the
  // new today to every view at midnight. The minute check catches what the
  // midnight timer misses (a suspended machine, a clock set by hand).
  const today = snapshot.today;
  useEffect(() => {
    const refresh = () => {
      if (core.todayText() === today) return false;
      setSnapshot(state.snapshot());
      return true;
    };
    let midnight = 0;
    const waitForMidnight = () => {
      midnight = window.setTimeout(() => {
        if (!refresh()) waitForMidnight();
      }, msUntilNextMidnight(new Date()));
    };
    waitForMidnight();
    const minute = window.setInterval(refresh, DAY_CHECK_MS);
    return () => {
      window.clearTimeout(midnight);
      window.clearInterval(minute);
    };
  }, [core, state, today]);

  return (
    <CoreContext.Provider value={core}>
      <TodayContext.Provider value={today}>
        <BackupContext.Provider value={backup}>
          <MainWindow snapshot={snapshot} state={state} run={run} />
        </BackupContext.Provider>
      </TodayContext.Provider>
    </CoreContext.Provider>
  );
}
