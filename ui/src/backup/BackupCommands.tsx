import { useContext, useRef, useState } from 'preact/hooks';
import { ArchiveRestore, DatabaseBackup, TriangleAlert } from 'lucide-preact';
import { useCore } from '../core/context';
import { downloadText } from '../register/download';
import { Notice } from '../window/Notice';
import { useToday } from '../window/today';
import { BACKUP_FILE_TYPE, BackupContext, type ReadBackup } from './backup-actions';
import './backup.css';

// "Back Up…" and "Restore…": the backup file goes out through the Save
// dialog (a download); a file chosen for restoring is read by the core and
// shown before anything changes, and the data is replaced only after the user
// confirms. The page then starts again from the restored store.

type Stage =
  | { kind: 'confirm'; fileName: string; fileText: string; read: ReadBackup }
  | { kind: 'refused'; fileName: string; error: string }
  | { kind: 'restoring' }
  | { kind: 'restored'; where: string }
  | { kind: 'failed'; title: string; error: string };

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

function SummaryLines({ summary }: { summary: string }) {
  return (
    <div class="notice-box backup-summary" data-testid="backup-summary">
      {summary
        .split('\n')
        .filter((line) => line !== '')
        .map((line) => (
          <div key={line}>{line}</div>
        ))}
    </div>
  );
}

function StageNotice({ stage, onClose, onConfirm }: { stage: Stage; onClose: () => void; onConfirm: () => void }) {
  switch (stage.kind) {
    case 'confirm':
      return (
        <Notice
          icon={ArchiveRestore}
          tone="amber"
          title="Restore This Backup?"
          testId="backup-notice"
          buttons={[
            { label: 'Cancel', style: 'ghost', onClick: onClose },
            { label: 'Replace My Data', style: 'amber', onClick: onConfirm },
          ]}
        >
          <p class="backup-file-name">{stage.fileName}</p>
          <SummaryLines summary={stage.read.summary} />
          <p>
            Everything Ledrimo keeps now (templates, calibration, register, payees and cheque books) is replaced by
            what this backup holds. A backup of the current data is made first.
          </p>
        </Notice>
      );
    case 'refused':
      return (
        <Notice
          icon={TriangleAlert}
          tone="red"
          title="Cannot Restore This File"
          testId="backup-notice"
          buttons={[{ label: 'OK', style: 'primary', onClick: onClose }]}
        >
          <p class="backup-file-name">{stage.fileName}</p>
          <p data-testid="backup-error">{stage.error}</p>
          <p>Nothing was changed.</p>
        </Notice>
      );
    case 'restoring':
      return (
        <Notice icon={ArchiveRestore} tone="amber" title="Restoring…" testId="backup-notice" buttons={[]}>
          <p>Saving the current data, then restoring the backup.</p>
        </Notice>
      );
    case 'restored':
      return (
        <Notice
          icon={ArchiveRestore}
          tone="amber"
          title="Backup Restored"
          testId="backup-notice"
          buttons={[{ label: 'Continue', style: 'primary', onClick: () => window.location.reload() }]}
        >
          <p data-testid="backup-where">{stage.where}.</p>
          <p>Ledrimo starts again with the restored data.</p>
        </Notice>
      );
    case 'failed':
      return (
        <Notice
          icon={TriangleAlert}
          tone="red"
          title={stage.title}
          testId="backup-notice"
          buttons={[{ label: 'OK', style: 'primary', onClick: onClose }]}
        >
          <p data-testid="backup-error">{stage.error}</p>
        </Notice>
      );
  }
}

/** The two buttons, for the register's header; nothing when this run keeps no data. */
export function BackupCommands() {
  const backup = useContext(BackupContext);
  const core = useCore();
  const today = useToday();
  const chooser = useRef<HTMLInputElement>(null);
  const [stage, setStage] = useState<Stage | null>(null);
  if (!backup) return null;

  const backUp = () => {
    backup.backUp().then(
      (text) => downloadText(text, `ledrimo-backup-${today}.json`, BACKUP_FILE_TYPE),
      (error: unknown) => setStage({ kind: 'failed', title: 'Cannot Back Up', error: errorText(error) }),
    );
  };

  const fileChosen = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    input.value = '';
    if (!file) return;
    let fileText: string;
    try {
      fileText = await file.text();
    } catch (error) {
      setStage({ kind: 'refused', fileName: file.name, error: errorText(error) });
      return;
    }
    const read = core.readBackupFile(fileText);
    setStage(
      read.ok
        ? { kind: 'confirm', fileName: file.name, fileText, read }
        : { kind: 'refused', fileName: file.name, error: read.error },
    );
  };

  const confirm = () => {
    if (stage?.kind !== 'confirm') return;
    setStage({ kind: 'restoring' });
    backup.restore(stage.fileText, stage.read).then(
      (where) => setStage({ kind: 'restored', where }),
      (error: unknown) => setStage({ kind: 'failed', title: 'Nothing Was Restored', error: errorText(error) }),
    );
  };

  return (
    <>
      <button
        type="button"
        class="button button-ghost"
        title="Save everything Ledrimo keeps to one backup file"
        onClick={backUp}
      >
        <DatabaseBackup size={15} aria-hidden="true" />
        Back Up…
      </button>
      <button
        type="button"
        class="button button-ghost"
        title="Replace Ledrimo's data with a backup file's"
        onClick={() => chooser.current?.click()}
      >
        <ArchiveRestore size={15} aria-hidden="true" />
        Restore…
      </button>
      <input
        ref={chooser}
        type="file"
        accept=".json,application/json"
        class="backup-chooser"
        data-testid="restore-file"
        tabIndex={-1}
        onChange={(event) => void fileChosen(event.currentTarget)}
      />
      {stage && <StageNotice stage={stage} onClose={() => setStage(null)} onConfirm={confirm} />}
    </>
  );
}
