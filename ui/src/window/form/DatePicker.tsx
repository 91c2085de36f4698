import { useEffect, useRef, useState } from 'preact/hooks';
import { ChevronLeft, ChevronRight } from 'lucide-preact';
import { useCore } from '../../core/context';
import { MONTH_NAMES, shiftMonth, type Month } from '../month';

// A month grid under the date field, so picking a date works the same in every
// web view. Its weeks start on Monday, like the calendar's.

interface DatePickerProps {
  date: string;
  today: string;
  onPick: (date: string) => void;
  onDismiss: () => void;
}

const WEEKDAYS = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'];

function monthOf(date: string, fallback: string): Month {
  const match = /^(\d{4})-(\d{2})-\d{2}$/.exec(date) ?? /^(\d{4})-(\d{2})-\d{2}$/.exec(fallback);
  if (!match) return { year: 2026, month: 0 };
  return { year: Number(match[1]), month: Number(match[2]) - 1 };
}

export function DatePicker({ date, today, onPick, onDismiss }: DatePickerProps) {
  const core = useCore();
  const [shown, setShown] = useState(() => monthOf(date, today));
  const panel = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const closeOutside = (event: PointerEvent) => {
      const target = event.target as Node | null;
      const field = panel.current?.parentElement;
      if (field && target && !field.contains(target)) onDismiss();
    };
    const closeOnEscape = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onDismiss();
    };
    document.addEventListener('pointerdown', closeOutside);
    document.addEventListener('keydown', closeOnEscape);
    return () => {
      document.removeEventListener('pointerdown', closeOutside);
      document.removeEventListener('keydown', closeOnEscape);
    };
  }, [onDismiss]);

  const { year, month } = shown;
  const cells = core.monthGrid(year, month);

  return (
    <div class="date-picker" ref={panel} role="dialog" aria-label="Choose a date" data-testid="date-picker">
      <div class="date-picker-head">
        <button type="button" aria-label="Previous month" onClick={() => setShown(shiftMonth(shown, -1))}>
          <ChevronLeft size={16} aria-hidden="true" />
        </button>
        <span>
          {MONTH_NAMES[month]} {year}
        </span>
        <button type="button" aria-label="Next month" onClick={() => setShown(shiftMonth(shown, 1))}>
          <ChevronRight size={16} aria-hidden="true" />
        </button>
      </div>
      <div class="date-picker-grid">
        {WEEKDAYS.map((weekday) => (
          <span class="date-picker-weekday" key={weekday}>
            {weekday}
          </span>
        ))}
        {cells.map(({ date: text, day, inShownMonth }) => {
          // Days of the neighbouring months stay blank: the grid shows one month.
          if (!inShownMonth) return <span key={text} />;
          const classes = ['date-picker-day', text === date ? 'selected' : '', text === today ? 'today' : '']
            .filter(Boolean)
            .join(' ');
          return (
            <button type="button" key={text} class={classes} data-date={text} onClick={() => onPick(text)}>
              {day}
            </button>
          );
        })}
      </div>
    </div>
  );
}
