import type { RecordStatus } from '../core/types';

interface RecordStatusSelectProps {
  status: RecordStatus;
  /** The shown names of saved, printed, cleared and cancelled, in that order. */
  labels: readonly [string, string, string, string];
  onChange: (status: RecordStatus) => void;
}

const STATUSES: readonly RecordStatus[] = ['saved', 'printed', 'cleared', 'cancelled'];

export function RecordStatusSelect({ status, labels, onChange }: RecordStatusSelectProps) {
  return (
    <select
      class={`status-select status-${status}`}
      aria-label="Status"
      value={status}
      onChange={(event) => onChange(event.currentTarget.value as RecordStatus)}
    >
      {STATUSES.map((value, index) => (
        <option key={value} value={value}>
          {labels[index]}
        </option>
      ))}
    </select>
  );
}
