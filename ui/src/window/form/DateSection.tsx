import { useState } from 'preact/hooks';
import { CalendarDays } from 'lucide-preact';
import { useCore } from '../../core/context';
import type { DateEntry } from '../../core/core';
import { useToday } from '../today';
import { DatePicker } from './DatePicker';

interface DateSectionProps {
  date: string;
  skipPreprintedYear: boolean;
  onDate: (date: string) => void;
  onToggleSkipYear: (skip: boolean) => void;
}

interface FieldText {
  text: string;
  /** The cheque's date the text stands for: empty while the text is no whole date. */
  date: string;
  /** Why the text is no date (unfinished or impossible); empty when it is one. */
  hint: string;
  incomplete: boolean;
}

const BOX_LETTERS = ['D', 'D', 'M', 'M', 'Y', 'Y', 'Y', 'Y'];

// The date is typed day first, DD/MM/YYYY, whatever the system's locale (a
// browser's own date field follows the locale and reads 05/03 as the 3rd of
// May under English); the cheque keeps it as YYYY-MM-DD. While the text is no
// whole date the cheque has none, so the strip and the preview never show a
// date the field does not.
export function DateSection({ date, skipPreprintedYear, onDate, onToggleSkipYear }: DateSectionProps) {
  const core = useCore();
  const today = useToday();
  const [pickerOpen, setPickerOpen] = useState(false);
  const [focused, setFocused] = useState(false);
  const [typed, setTyped] = useState<FieldText>(() => ({ text: '', date, hint: '', incomplete: false }));
  const boxes = core.dateDigitBoxes(date, skipPreprintedYear);
  const shortYear = core.skipYearLabelDigits(date);

  // A date set elsewhere (the picker, a loaded record, a cleared form) rewrites
  // the field; derived while drawing, so fast typing never races an update.
  const inStep = typed.date === date;
  const unreadable = inStep && typed.hint !== '';
  const shownText = unreadable ? typed.text : core.dateFieldText(inStep ? typed.text : '', date);
  // An unfinished date is no fault while the user is still typing it.
  const hint = unreadable && (!typed.incomplete || !focused) ? typed.hint : '';

  const onInput = (event: Event) => {
    const input = event.currentTarget as HTMLInputElement;
    const entry: DateEntry = core.readDateEntry(input.value);
    if (entry.verdict === 'refused') {
      // Put the previous text back, with the caret where it was before the keystroke.
      const caret = Math.max(0, (input.selectionStart ?? 0) - (input.value.length - shownText.length));
      input.value = shownText;
      input.setSelectionRange(caret, caret);
      return;
    }
    if (input.value !== entry.text) input.value = entry.text; // spaces around it are dropped
    if (entry.verdict === 'accepted') {
      setTyped({ text: entry.text, date: entry.date, hint: '', incomplete: false });
    } else {
      setTyped({ text: entry.text, date: '', hint: entry.message, incomplete: entry.verdict === 'incomplete' });
    }
    if (entry.date !== date) onDate(entry.date);
  };

  return (
    <div class="form-section">
      <div class="section-line">
        <label class="section-label" for="cheque-date">
          <CalendarDays size={14} aria-hidden="true" />
          Cheque Date
        </label>
        <label class="skip-year">
          <input
            type="checkbox"
            data-testid="skip-year"
            checked={skipPreprintedYear}
            onChange={(event) => onToggleSkipYear(event.currentTarget.checked)}
          />
          Skip "20" (Print _ _ {shortYear})
        </label>
      </div>
      <div class="date-row">
        <div class="date-field">
          <input
            id="cheque-date"
            class={hint !== '' ? 'text-field text-field-invalid' : 'text-field'}
            placeholder="DD/MM/YYYY"
            autoComplete="off"
            spellcheck={false}
            aria-invalid={hint !== ''}
            aria-describedby={hint !== '' ? 'cheque-date-hint' : undefined}
            value={shownText}
            onInput={onInput}
            onFocus={() => setFocused(true)}
            onBlur={() => setFocused(false)}
          />
          <button
            type="button"
            class="date-picker-button"
            title="Choose a date"
            aria-label="Choose a date"
            aria-expanded={pickerOpen}
            onClick={() => setPickerOpen((open) => !open)}
          >
            <CalendarDays size={16} aria-hidden="true" />
          </button>
          {pickerOpen && (
            <DatePicker
              date={date}
              today={today}
              onPick={(picked) => {
                setTyped({ text: '', date: picked, hint: '', incomplete: false });
                onDate(picked);
                setPickerOpen(false);
              }}
              onDismiss={() => setPickerOpen(false)}
            />
          )}
        </div>
        <div class="digit-strip" data-testid="digit-strip" aria-label="Date as printed">
          {boxes.map((box, index) => (
            <span class="digit-box" key={index}>
              <span class="digit-letter">{BOX_LETTERS[index]}</span>
              <span class="digit" data-testid="digit">
                {box === ' ' ? '·' : box}
              </span>
            </span>
          ))}
        </div>
      </div>
      {hint !== '' && (
        <p class="field-hint" id="cheque-date-hint" role="status" data-testid="date-hint">
          {hint}
        </p>
      )}
    </div>
  );
}
