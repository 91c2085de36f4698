import { CircleCheck } from 'lucide-preact';

export function Toast({ message }: { message: string | null }) {
  if (message === null) return null;
  return (
    <div class="toast" role="status" data-testid="toast">
      <CircleCheck class="toast-icon" size={18} aria-hidden="true" />
      <span>{message}</span>
    </div>
  );
}
