import { useRef, useState } from 'preact/hooks';
import type { RecordStatus } from '../core/types';
import { SpoilReasonDialog } from './SpoilReasonDialog';

interface RecordStatusSelectProps {
  status: RecordStatus;
  /** The shown names of saved, printed, cleared and cancelled, in that order. */
  labels: readonly [string, string, string, string];
  onChange: (status: RecordStatus) => void;
  /** Spoiling asks for the reason first; this gets it. */
  onSpoil: (reason: string) => void;
  /** The cheque's number or payee, for the reason dialog. */
  what: string;
}

const STATUSES: readonly RecordStatus[] = ['saved', 'printed', 'cleared', 'cancelled'];

export function RecordStatusSelect({ status, labels, onChange, onSpoil, what }: RecordStatusSelectProps) {
  const [asking, setAsking] = useState(false);
  const select = useRef<HTMLSelectElement>(null);
  return (
    <>
      <select
        ref={select}
        class={`status-select status-${status}`}
        aria-label="Status"
        value={status}
        onChange={(event) => {
          const chosen = event.currentTarget.value as RecordStatus;
          if (chosen === 'spoiled') setAsking(true);
          else onChange(chosen);
        }}
      >
        {STATUSES.map((value, index) => (
          <option key={value} value={value}>
            {labels[index]}
          </option>
        ))}
        <option value="spoiled">Spoiled</option>
      </select>
      {asking && (
        <SpoilReasonDialog
          what={what}
          onConfirm={(reason) => {
            setAsking(false);
            onSpoil(reason);
          }}
          onCancel={() => {
            setAsking(false);
            // The list shows the status the record still has.
            if (select.current) select.current.value = status;
          }}
        />
      )}
    </>
  );
}
