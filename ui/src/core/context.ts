// The loaded core, handed down to every view that needs its rules.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { LedrimoCore } from './core';

export const CoreContext = createContext<LedrimoCore | null>(null);

export function useCore(): LedrimoCore {
  const core = useContext(CoreContext);
  if (!core) throw new Error('useCore outside a CoreContext provider');
  return core;
}
