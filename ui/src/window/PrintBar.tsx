import { Printer } from 'lucide-preact';
import type { ChequeTemplate } from '../core/types';
import { templateSizeText } from './template-size';

interface PrintBarProps {
  activeTemplate: ChequeTemplate;
  canPrint: boolean;
  onPrintClick: () => void;
}

export function PrintBar({ activeTemplate, canPrint, onPrintClick }: PrintBarProps) {
  return (
    <div class="print-bar">
      <span class="dot" aria-hidden="true" />
      <strong class="print-bar-name" data-testid="print-bar-name">
        {activeTemplate.name}
      </strong>
      <span class="chip" data-testid="print-bar-size">
        {templateSizeText(activeTemplate)}
      </span>
      <button
        type="button"
        class="button button-primary print-bar-button"
        data-testid="print-bar-print"
        disabled={!canPrint}
        onClick={onPrintClick}
      >
        <Printer size={16} aria-hidden="true" />
        Print Cheque
      </button>
    </div>
  );
}
