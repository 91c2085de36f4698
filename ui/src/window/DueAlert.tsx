import { TriangleAlert } from 'lucide-preact';

interface DueAlertProps {
  dueCount: number;
  /** The line on printed cheques gone stale; null when there are none. */
  staleNotice: string | null;
  onOpenRecords: () => void;
}

export function DueAlert({ dueCount, staleNotice, onOpenRecords }: DueAlertProps) {
  if (dueCount <= 0 && !staleNotice) return null;
  const plural = dueCount > 1 ? 's' : '';
  return (
    <div class="due-alert" role="alert" data-testid="due-alert">
      <TriangleAlert class="pulse" size={18} aria-hidden="true" />
      <span class="due-alert-text">
        {dueCount > 0 && <>Cheque Date Alert: You have {dueCount} post-dated cheque{plural} due today or overdue!</>}
        {staleNotice && (
          <span class="due-alert-stale" data-testid="due-alert-stale">
            {dueCount > 0 ? ' ' : 'Cheque Date Alert: '}
            {staleNotice}
          </span>
        )}
      </span>
      <button type="button" class="button button-amber" onClick={onOpenRecords}>
        {dueCount > 0 ? `Open Register (${dueCount} Due)` : 'Open Register'}
      </button>
    </div>
  );
}
