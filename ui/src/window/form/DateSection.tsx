import { useState } from 'preact/hooks';
import { CalendarDays } from 'lucide-preact';
import { useCore } from '../../core/context';
import { DatePicker } from './DatePicker';

interface DateSectionProps {
  date: string;
  skipPreprintedYear: boolean;
  onDate: (date: string) => void;
  onToggleSkipYear: (skip: boolean) => void;
}

const BOX_LETTERS = ['D', 'D', 'M', 'M', 'Y', 'Y', 'Y', 'Y'];

export function DateSection({ date, skipPreprintedYear, onDate, onToggleSkipYear }: DateSectionProps) {
  const core = useCore();
  const [pickerOpen, setPickerOpen] = useState(false);
  const boxes = core.dateDigitBoxes(date, skipPreprintedYear);
  const shortYear = date === '' ? '26' : date.slice(2, 4);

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
            type="date"
            class="text-field"
            value={date}
            onInput={(event) => onDate(event.currentTarget.value)}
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
              today={core.todayText()}
              onPick={(picked) => {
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
    </div>
  );
}
