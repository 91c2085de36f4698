// Backing up and restoring everything the program stores: in the desktop
// program the host reads and replaces its own store; in a browser the core
// writes and reads the file from the browser's stores.

import { createContext } from 'preact';
import type { BackupRead, LedrimoCore } from '../core/core';
import type { KeyValueStore } from '../core/types';
import { nativeBridge, type NativeBridge } from '../bridge/native';
import { BrowserStore } from '../bridge/store';
import { downloadText } from '../register/download';

export type ReadBackup = Extract<BackupRead, { ok: true }>;

export interface DataBackup {
  /** The backup file's text of everything stored now. */
  backUp(): Promise<string>;
  /**
   * Replaces everything stored with the backup's, after keeping a backup of
   * the data it replaces; resolves with a sentence saying where that went.
   */
  restore(fileText: string, read: ReadBackup): Promise<string>;
}

export const BACKUP_FILE_TYPE = 'application/json';

/** Waits for the writes the page has made so far: none may land after a restore. */
async function settled(store: KeyValueStore): Promise<void> {
  const confirming = store as KeyValueStore & { flushed?: () => Promise<unknown> };
  await confirming.flushed?.();
}

function hostBackup(bridge: NativeBridge, store: KeyValueStore): DataBackup {
  return {
    async backUp() {
      await settled(store);
      return (await bridge.invoke('back_up_store', {})) as string;
    },
    async restore(fileText) {
      await settled(store);
      const answer = (await bridge.invoke('restore_store', { text: fileText })) as { automaticBackup: string };
      return `The data it replaced was saved first in ${answer.automaticBackup}`;
    },
  };
}

function browserBackup(core: LedrimoCore, store: BrowserStore): DataBackup {
  const currentFile = async (madeAt: string) => {
    await settled(store);
    const { entries, rows } = await store.contents();
    const file = core.backupFileText(entries, rows, madeAt);
    if (!file.ok) throw new Error(file.error);
    return file.text;
  };
  return {
    backUp: () => currentFile(new Date().toISOString()),
    async restore(_fileText, read) {
      const madeAt = new Date().toISOString();
      let automatic: string;
      try {
        automatic = await currentFile(madeAt);
      } catch (error) {
        const why = error instanceof Error ? error.message : String(error);
        throw new Error(`Nothing was restored: the current data could not be backed up first. ${why}`);
      }
      const name = `ledrimo-before-restore-${madeAt.replace(/:/g, '-').replace(/\.\d+Z$/, 'Z')}.json`;
      downloadText(automatic, name, BACKUP_FILE_TYPE);
      await store.replaceContents(read.entries, read.rows);
      return `The data it replaced was downloaded first as ${name}`;
    },
  };
}

/** The backup of this run's store, or null for a store that keeps nothing (tests). */
export function dataBackup(core: LedrimoCore, store: KeyValueStore): DataBackup | null {
  const bridge = nativeBridge();
  if (bridge) return hostBackup(bridge, store);
  return store instanceof BrowserStore ? browserBackup(core, store) : null;
}

export const BackupContext = createContext<DataBackup | null>(null);
