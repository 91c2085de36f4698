import { createContext } from 'preact';
import { useContext } from 'preact/hooks';

// The state's today (YYYY-MM-DD): the one date every view reckons with, so the
// toolbar, the register and the calendar never disagree. It moves at midnight.
export const TodayContext = createContext('');

export function useToday(): string {
  return useContext(TodayContext);
}

/** Milliseconds from `now` to the next local midnight. */
export function msUntilNextMidnight(now: Date): number {
  const next = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  return next.getTime() - now.getTime();
}
