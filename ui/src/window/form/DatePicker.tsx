import { useEffect, useRef, useState } from 'preact/hooks';
import { ChevronLeft, ChevronRight } from 'lucide-preact';
import { useCore } from '../../core/context';

// A month grid under the date field, so picking a date works the same in every
// web view. Its weeks start on Monday, like the calendar's.

interface DatePickerProps {
  date: string;
  today: string;
  onPick: (date: string) => void;
  onDismiss: () => void;
}

/** The weekday headers: the core's names cut to their first letters. */
const WEEKDAY_LETTERS = 2;

export function DatePicker({ date, today, onPick, onDismiss }: DatePickerProps) {
  const core = useCore();
  const [shown, setShown] = useState(() => core.monthOfDate(date, today));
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
  const step = (by: number) => setShown(core.shownMonth(year, month + by));

  return (
    <div class="date-picker" ref={panel} role="dialog" aria-label="Choose a date" data-testid="date-picker">
      <div class="date-picker-head">
        <button type="button" aria-label="Previous month" onClick={() => step(-1)}>
          <ChevronLeft size={16} aria-hidden="true" />
        </button>
        <span>{shown.title}</span>
        <button type="button" aria-label="Next month" onClick={() => step(1)}>
          <ChevronRight size={16} aria-hidden="true" />
        </button>
      </div>
      <div class="date-picker-grid">
        {core.weekdayNames().map((name) => (
          <span class="date-picker-weekday" key={name}>
            {name.slice(0, WEEKDAY_LETTERS)}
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
