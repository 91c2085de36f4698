import { useState } from 'preact/hooks';
import { Banknote } from 'lucide-preact';
import { useCore } from '../../core/context';
import type { ChequeData } from '../../core/types';

interface AmountSectionProps {
  data: ChequeData;
  onChange: (cheque: ChequeData) => void;
  showNotice: (text: string) => void;
}

interface FieldText {
  text: string;
  /** The amount the text was last in step with. */
  amount: number | null;
}

export function AmountSection({ data, onChange, showNotice }: AmountSectionProps) {
  const core = useCore();
  const [typed, setTyped] = useState<FieldText>(() => ({ text: core.amountFieldText('', data.amount), amount: data.amount }));
  // An amount changed elsewhere (a loaded record, a cleared form) rewrites the
  // field, unless the typed text already reads as it. Derived while drawing,
  // so fast typing can never race a late update.
  const amountText = Object.is(typed.amount, data.amount) ? typed.text : core.amountFieldText(typed.text, data.amount);

  const onInput = (event: Event) => {
    const input = event.currentTarget as HTMLInputElement;
    const entry = core.readAmountEntry(amountText, input.value);
    if (entry.verdict !== 'accepted') {
      // Put the previous text back, with the caret where it was before the keystroke.
      const caret = Math.max(0, (input.selectionStart ?? 0) - (input.value.length - amountText.length));
      input.value = amountText;
      input.setSelectionRange(caret, caret);
      if (entry.verdict === 'tooLong') showNotice(entry.message);
      return;
    }
    setTyped({ text: entry.text, amount: entry.amount });
    onChange({ ...data, amount: entry.amount });
  };

  return (
    <div class="form-section">
      <label class="section-label" for="amount">
        <Banknote size={14} aria-hidden="true" />
        Amount (LKR)
      </label>
      <div class="amount-field">
        <span class="amount-prefix" aria-hidden="true">
          Rs.
        </span>
        <input
          id="amount"
          class="text-field"
          inputMode="decimal"
          placeholder="0.00"
          autoComplete="off"
          value={amountText}
          onInput={onInput}
        />
      </div>
    </div>
  );
}
