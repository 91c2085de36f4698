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

/**
 * The local date of `now` as YYYY-MM-DD, for the store to count the register
 * on before the core has loaded (the state's own today takes over from there).
 */
export function localDateText(now: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}
