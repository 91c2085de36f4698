import { CircleAlert, RotateCw } from 'lucide-preact';
import './unsaved-notice.css';

interface UnsavedNoticeProps {
  /** The state's notice, or null while every change is on disk. */
  notice: string | null;
  onRetrySave: () => void;
}

// Stays while a change lives in memory only, so a refused write is never
// mistaken for a saved one.
export function UnsavedNotice({ notice, onRetrySave }: UnsavedNoticeProps) {
  if (notice === null) return null;
  return (
    <div class="unsaved-notice" role="alert" data-testid="unsaved-notice">
      <CircleAlert size={18} aria-hidden="true" />
      <span class="unsaved-notice-text">{notice}</span>
      <button type="button" class="button button-danger" data-testid="retry-save-notice" onClick={onRetrySave}>
        <RotateCw size={16} aria-hidden="true" />
        Retry Save
      </button>
    </div>
  );
}
