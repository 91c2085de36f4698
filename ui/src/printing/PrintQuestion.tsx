import { useRef } from 'preact/hooks';
import { CircleQuestionMark, Printer } from 'lucide-preact';
import { useDialogFocus } from '../window/dialog-focus';

// A question the print dialog asks before it goes on, in the frame of the
// window's other confirmations: above everything, closed only by its own
// buttons, the safe answer focused first.

export interface PrintQuestionText {
  kind: 'reprint' | 'printedCorrectly';
  title: string;
  text: string;
  no: string;
  yes: string;
}

interface PrintQuestionProps {
  question: PrintQuestionText;
  onAnswer: (yes: boolean) => void;
}

export function PrintQuestion({ question, onAnswer }: PrintQuestionProps) {
  const no = useRef<HTMLButtonElement>(null);
  // Lies above the print dialog, which keeps Escape from reaching it while
  // the question waits; only the two answers close it.
  const notice = useDialogFocus(true, { initialFocus: no });

  const Icon = question.kind === 'reprint' ? Printer : CircleQuestionMark;
  return (
    <div class="backdrop notice-layer">
      <div
        ref={notice}
        class="notice"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="print-question-title"
        aria-describedby="print-question-text"
        data-testid="print-question"
      >
        <Icon class="notice-icon notice-icon-amber" size={28} aria-hidden="true" />
        <h2 id="print-question-title">{question.title}</h2>
        <p id="print-question-text">{question.text}</p>
        <div class="notice-buttons">
          <button type="button" class="button button-ghost" ref={no} onClick={() => onAnswer(false)}>
            {question.no}
          </button>
          <button type="button" class="button button-primary" onClick={() => onAnswer(true)}>
            {question.yes}
          </button>
        </div>
      </div>
    </div>
  );
}

/** Asked before the cheque the form holds is printed once more. */
export function reprintQuestion(text: string): PrintQuestionText {
  return { kind: 'reprint', title: 'Print Again?', text, no: 'Cancel', yes: 'Print Again' };
}

/** Asked in a plain browser, where the program cannot see whether the tab printed the cheque. */
export const PRINTED_CORRECTLY: PrintQuestionText = {
  kind: 'printedCorrectly',
  title: 'Did the cheque print correctly?',
  text: 'Only a cheque that printed correctly is recorded as printed in the register.',
  no: 'No',
  yes: 'Yes',
};

/** The status after the user said the cheque did not print. */
export const NOT_RECORDED = 'Not recorded as printed: the cheque did not print correctly.';
