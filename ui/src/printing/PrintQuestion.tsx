import { CircleQuestionMark, Printer } from 'lucide-preact';
import { Notice } from '../window/Notice';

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
  // Lies above the print dialog, which keeps Escape from reaching it while
  // the question waits; only the two answers close it.
  return (
    <Notice
      icon={question.kind === 'reprint' ? Printer : CircleQuestionMark}
      tone="amber"
      title={question.title}
      testId="print-question"
      buttons={[
        { label: question.no, style: 'ghost', onClick: () => onAnswer(false) },
        { label: question.yes, style: 'primary', onClick: () => onAnswer(true) },
      ]}
    >
      <p>{question.text}</p>
    </Notice>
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
