import type { ComponentChildren } from 'preact';
import { useId, useRef } from 'preact/hooks';
import type { LucideIcon } from 'lucide-preact';
import { useDialogFocus } from './dialog-focus';

// The frame of every confirmation and notice: above everything else, closed
// only by its own buttons, the first (safe) answer focused when it opens.

export interface NoticeButton {
  label: string;
  style: 'ghost' | 'primary' | 'danger' | 'amber';
  onClick: () => void;
}

interface NoticeProps {
  icon: LucideIcon;
  tone: 'red' | 'amber';
  title: string;
  testId?: string;
  /** The text under the title, and any box below it. */
  children: ComponentChildren;
  buttons: NoticeButton[];
}

export function Notice({ icon: Icon, tone, title, testId, children, buttons }: NoticeProps) {
  const first = useRef<HTMLButtonElement>(null);
  const notice = useDialogFocus(true, { initialFocus: first });
  const titleId = useId();
  return (
    <div class="backdrop notice-layer">
      <div
        ref={notice}
        class="notice"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby={titleId}
        data-testid={testId}
      >
        <Icon class={`notice-icon notice-icon-${tone}`} size={28} aria-hidden="true" />
        <h2 id={titleId}>{title}</h2>
        {children}
        <div class="notice-buttons">
          {buttons.map((button, index) => (
            <button
              key={button.label}
              type="button"
              class={`button button-${button.style}`}
              ref={index === 0 ? first : null}
              onClick={button.onClick}
            >
              {button.label}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
