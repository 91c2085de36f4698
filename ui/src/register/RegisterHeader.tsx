import type { ComponentChildren } from 'preact';
import { X } from 'lucide-preact';

interface RegisterHeaderProps {
  icon: ComponentChildren;
  titleId: string;
  title: string;
  /** The count pill beside the title, with its test hook. */
  pill: string;
  pillTestId: string;
  subtitle: string;
  onClose: () => void;
  /** The buttons before the close button. */
  children: ComponentChildren;
}

/** The header both register views share: title, count pill, line under it, actions and close. */
export function RegisterHeader(props: RegisterHeaderProps) {
  return (
    <header class="register-header">
      {props.icon}
      <div class="register-heading">
        <div class="register-title-line">
          <h2 id={props.titleId}>{props.title}</h2>
          <span class="pill" data-testid={props.pillTestId}>
            {props.pill}
          </span>
        </div>
        <p>{props.subtitle}</p>
      </div>
      <div class="register-header-actions">
        {props.children}
        <button type="button" class="button button-icon" aria-label="Close" title="Close" onClick={props.onClose}>
          <X size={18} aria-hidden="true" />
        </button>
      </div>
    </header>
  );
}
