import { BookmarkCheck, Hash, RotateCcw, RotateCw } from 'lucide-preact';
import type { ChequeData } from '../../core/types';
import { AmountSection } from './AmountSection';
import { CrossingSection } from './CrossingSection';
import { DateSection } from './DateSection';
import { PayeeSection } from './PayeeSection';
import { WordsSection } from './WordsSection';

export interface ChequeFormProps {
  data: ChequeData;
  /** Whether the cheque can be saved to the register (payee and amount given). */
  canSave: boolean;
  skipPreprintedYear: boolean;
  isManualWords: boolean;
  savedPayees: string[];
  onChange: (cheque: ChequeData) => void;
  onToggleSkipYear: (skip: boolean) => void;
  setIsManualWords: (manual: boolean) => void;
  onDeleteSavedPayee: (name: string) => void;
  onSaveCheque: () => void;
  onResetForm: () => void;
  /** A short notice in the corner (the amount field's limit). */
  showNotice: (text: string) => void;
  /** While a change is kept in memory only, the save button retries the write. */
  unsaved?: boolean;
  onRetrySave?: () => void;
  /** Why the cheque number may not be printed or saved (its leaf was used); null when it may. */
  usedLeafNotice?: string | null;
}

// The left-hand panel: every edit goes back at once as a whole new cheque.
export function ChequeForm(props: ChequeFormProps) {
  const { data, onChange } = props;

  return (
    <form class="cheque-form" onSubmit={(event) => event.preventDefault()} data-testid="cheque-form">
      <CrossingSection chequeType={data.chequeType} onSelect={(chequeType) => onChange({ ...data, chequeType })} />
      <DateSection
        date={data.date}
        skipPreprintedYear={props.skipPreprintedYear}
        onDate={(date) => onChange({ ...data, date })}
        onToggleSkipYear={props.onToggleSkipYear}
      />
      <div class="form-section">
        <label class="section-label" for="cheque-number">
          <Hash size={14} aria-hidden="true" />
          Cheque Number (Optional)
        </label>
        <input
          id="cheque-number"
          class="text-field"
          placeholder="e.g. 001234"
          autoComplete="off"
          value={data.chequeNumber ?? ''}
          onInput={(event) => onChange({ ...data, chequeNumber: event.currentTarget.value })}
          aria-invalid={props.usedLeafNotice ? true : undefined}
          aria-describedby={props.usedLeafNotice ? 'used-leaf-notice' : undefined}
        />
        {props.usedLeafNotice && (
          <p id="used-leaf-notice" class="field-notice" role="alert" data-testid="used-leaf-notice">
            {props.usedLeafNotice}
          </p>
        )}
      </div>
      <PayeeSection
        payee={data.payee}
        savedPayees={props.savedPayees}
        onPayee={(payee) => onChange({ ...data, payee })}
        onDeleteSavedPayee={props.onDeleteSavedPayee}
      />
      <AmountSection data={data} onChange={onChange} showNotice={props.showNotice} />
      <WordsSection
        data={data}
        isManualWords={props.isManualWords}
        onChange={onChange}
        setIsManualWords={props.setIsManualWords}
      />
      <div class="form-buttons">
        {props.unsaved ? (
          <button
            type="button"
            class="button button-danger button-wide"
            data-testid="save-cheque"
            onClick={props.onRetrySave}
          >
            <RotateCw size={16} aria-hidden="true" />
            Retry Save
          </button>
        ) : (
          <button
            type="button"
            class="button button-primary button-wide"
            data-testid="save-cheque"
            disabled={!props.canSave}
            onClick={props.onSaveCheque}
          >
            <BookmarkCheck size={16} aria-hidden="true" />
            {data.id === undefined ? 'Save Cheque to Register' : 'Update Saved Cheque'}
          </button>
        )}
        <button type="button" class="button button-ghost" title="Clear form to write a new cheque" onClick={props.onResetForm}>
          <RotateCcw size={16} aria-hidden="true" />
          Clear
        </button>
      </div>
    </form>
  );
}
