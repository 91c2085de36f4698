import { RotateCcw, Sparkles } from 'lucide-preact';
import type { ChequeData } from '../../core/types';

interface WordsSectionProps {
  data: ChequeData;
  isManualWords: boolean;
  onChange: (cheque: ChequeData) => void;
  setIsManualWords: (manual: boolean) => void;
}

// Automatic words follow the amount in the state itself; typing here makes
// them the user's own until "Auto" is pressed.
export function WordsSection({ data, isManualWords, onChange, setIsManualWords }: WordsSectionProps) {
  return (
    <div class="form-section">
      <div class="section-line">
        <label class="section-label" for="amount-words">
          <Sparkles size={14} aria-hidden="true" />
          Amount in Words
        </label>
        {isManualWords && (
          <button type="button" class="button button-small" onClick={() => setIsManualWords(false)}>
            <RotateCcw size={12} aria-hidden="true" />
            Auto
          </button>
        )}
      </div>
      <textarea
        id="amount-words"
        class="text-field words-field"
        rows={2}
        placeholder="Words will generate automatically as you type..."
        value={data.amountInWords}
        onInput={(event) => {
          setIsManualWords(true);
          onChange({ ...data, amountInWords: event.currentTarget.value });
        }}
      />
    </div>
  );
}
