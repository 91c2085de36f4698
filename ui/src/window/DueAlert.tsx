import { TriangleAlert } from 'lucide-preact';

interface DueAlertProps {
  dueCount: number;
  onOpenRecords: () => void;
}

export function DueAlert({ dueCount, onOpenRecords }: DueAlertProps) {
  if (dueCount <= 0) return null;
  const plural = dueCount > 1 ? 's' : '';
  return (
    <div class="due-alert" role="alert" data-testid="due-alert">
      <TriangleAlert class="pulse" size={18} aria-hidden="true" />
      <span class="due-alert-text">
        Cheque Date Alert: You have {dueCount} post-dated cheque{plural} due today or overdue!
      </span>
      <button type="button" class="button button-amber" onClick={onOpenRecords}>
        Open Register ({dueCount} Due)
      </button>
    </div>
  );
}
