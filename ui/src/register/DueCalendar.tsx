import { useMemo, useState } from 'preact/hooks';
import {
  AlertTriangle,
  Calendar,
  CalendarDays,
  ChevronLeft,
  ChevronRight,
  Clock,
  List,
  Pencil,
  Printer,
  Trash2,
} from 'lucide-preact';
import { useCore } from '../core/context';
import type { AppState } from '../core/core';
import type { CalendarCell, CalendarFilter, ChequeRecord, RecordStatus } from '../core/types';
import { useToday } from '../window/today';
import { RecordStatusSelect } from './RecordStatusSelect';
import { RegisterHeader } from './RegisterHeader';
import { SearchBox } from './SearchBox';
import { useDialogFocus } from '../window/dialog-focus';
import './register.css';

/** The weekday headers: the core's names cut to their first letters. */
const WEEKDAY_LETTERS = 3;

export interface DueCalendarProps {
  isOpen: boolean;
  state: AppState;
  recordsVersion: number;
  /** How many records the register holds, of every status. */
  totalRecords: number;
  onClose: () => void;
  onSelectRecord: (record: ChequeRecord) => void;
  onDeleteRecord: (id: string) => void;
  onUpdateRecordStatus: (id: string, status: RecordStatus) => void;
  onSpoilRecord: (id: string, reason: string) => void;
  onDirectPrint: (record: ChequeRecord) => void;
  onCreateForDate: (date: string) => void;
  onOpenRegister: () => void;
}

const FILTERS: { value: CalendarFilter; label: string }[] = [
  { value: 'all', label: 'All' },
  { value: 'saved', label: 'Due/Saved' },
  { value: 'printed', label: 'Printed' },
  { value: 'cleared', label: 'Cleared' },
];
const STATUS_LABELS = ['Due / Saved', 'Printed', 'Cleared', 'Cancelled'] as const;

function DayCell({ cell, onSelect }: { cell: CalendarCell; onSelect: () => void }) {
  const classes = [
    'day-cell',
    cell.isSelected ? 'selected' : cell.isToday ? 'today' : '',
    cell.inShownMonth ? '' : 'outside',
  ]
    .filter(Boolean)
    .join(' ');
  const { markers } = cell;
  return (
    <button type="button" class={classes} data-date={cell.date} data-testid="day-cell" onClick={onSelect}>
      <span class="day-top">
        <span class={cell.isToday ? 'day-number today-number' : 'day-number'}>{cell.day}</span>
        {cell.count > 0 && (
          <span class="day-count" data-testid="day-count">
            {cell.count}
          </span>
        )}
      </span>
      <span class="day-markers">
        {markers.due > 0 && (
          <span class="marker marker-due">
            <AlertTriangle size={11} aria-hidden="true" />
            {markers.due} Due
          </span>
        )}
        {markers.printed > 0 && (
          <span class="marker marker-printed">
            <Printer size={11} aria-hidden="true" />
            {markers.printed} Printed
          </span>
        )}
        {markers.stale > 0 && (
          <span class="marker marker-stale" data-testid="marker-stale">
            <AlertTriangle size={11} aria-hidden="true" />
            {markers.stale} Stale
          </span>
        )}
        {markers.postdated > 0 && (
          <span class="marker marker-postdated">
            <Clock size={11} aria-hidden="true" />
            {markers.postdated} Post-Dated
          </span>
        )}
      </span>
      {cell.totalText !== '' && (
        <span class="day-total" data-testid="day-total">
          {cell.totalText}
        </span>
      )}
    </button>
  );
}

/**
 * The register by day. Mounted for the life of the window, so the month,
 * selection, filter and search survive closing. "Today" is the state's: it
 * moves at midnight, while the shown month and the selection stay as chosen.
 */
export function DueCalendar(props: DueCalendarProps) {
  const core = useCore();
  const today = useToday();
  const [shown, setShown] = useState(() => core.monthOfDate(today));
  const [selected, setSelected] = useState(today);
  const [filter, setFilter] = useState<CalendarFilter>('all');
  const [search, setSearch] = useState('');
  const { state, recordsVersion, isOpen } = props;

  const month = useMemo(
    () => (isOpen ? state.calendarMonth({ year: shown.year, month: shown.month, today, selected, filter, search }) : null),
    [isOpen, state, recordsVersion, shown, today, selected, filter, search],
  );
  const day = useMemo(
    () => (isOpen ? state.recordsOnDate(selected, today) : null),
    [isOpen, state, recordsVersion, selected, today],
  );
  const dialog = useDialogFocus(isOpen, { onEscape: props.onClose });
  if (!isOpen || !month || !day) return null;

  const step = (by: number) => setShown((current) => core.shownMonth(current.year, current.month + by));
  const { figures } = month;
  const dayCount = day.records.length;

  return (
    <div class="backdrop">
      <div ref={dialog} class="dialog calendar-dialog" role="dialog" aria-modal="true" aria-labelledby="calendar-title" data-testid="due-calendar">
        <RegisterHeader
          icon={<Calendar size={22} aria-hidden="true" />}
          titleId="calendar-title"
          title="Cheque Calendar"
          pill={`${props.totalRecords} Total Registered`}
          pillTestId="calendar-total"
          subtitle="Visual timeline for post-dated, due, printed, and cleared cheques."
          onClose={props.onClose}
        >
          <button type="button" class="button button-ghost" title="Switch to Cheque Register List Table" onClick={props.onOpenRegister}>
            <List size={15} aria-hidden="true" />
            List View
          </button>
        </RegisterHeader>

        <div class="calendar-body">
          <div class="calendar-controls">
            <div class="month-navigator">
              <button type="button" class="button button-icon" title="Previous Month" aria-label="Previous Month" onClick={() => step(-1)}>
                <ChevronLeft size={16} aria-hidden="true" />
              </button>
              <span class="month-name" data-testid="calendar-month">
                {shown.title}
              </span>
              <button type="button" class="button button-icon" title="Next Month" aria-label="Next Month" onClick={() => step(1)}>
                <ChevronRight size={16} aria-hidden="true" />
              </button>
              <button
                type="button"
                class="button button-ghost button-small"
                onClick={() => {
                  setShown(core.monthOfDate(today));
                  setSelected(today);
                }}
              >
                Today
              </button>
            </div>
            <div class="calendar-search-filter">
              <SearchBox value={search} placeholder="Search payee, bank, amount..." onSearch={setSearch} />
              <div class="filter-tabs">
                {FILTERS.map(({ value, label }) => (
                  <button
                    key={value}
                    type="button"
                    aria-pressed={filter === value}
                    class={`filter-tab calendar-filter-${value}${filter === value ? ' selected' : ''}`}
                    onClick={() => setFilter(value)}
                  >
                    {label}
                  </button>
                ))}
              </div>
            </div>
          </div>

          <div class="month-figures" data-testid="month-figures">
            <div class="figure">
              <span class="caption">Month Total</span>
              <strong>Rs. {core.formatAmount(figures.monthTotal)}</strong>
              <span class="figure-aside">{figures.monthCount}</span>
            </div>
            <div class="figure">
              <span class="caption">Printed</span>
              <strong>Rs. {core.formatAmount(figures.printedTotal)}</strong>
              <span class="figure-aside">{figures.printedCount}</span>
            </div>
            <div class="figure">
              <span class="caption">Due / Overdue</span>
              <strong>{figures.due} cheques</strong>
              {figures.due > 0 && <AlertTriangle class="pulse figure-amber" size={14} aria-hidden="true" />}
            </div>
            <div class="figure">
              <span class="caption">Post-Dated</span>
              <strong>{figures.postdated} cheques</strong>
              <Clock size={14} aria-hidden="true" />
            </div>
          </div>

          <div class="calendar-main">
            <div class="calendar-grid-wrap">
              <div class="calendar-grid" data-testid="calendar-grid">
                {core.weekdayNames().map((name) => (
                  <span class="weekday" key={name}>
                    {name.slice(0, WEEKDAY_LETTERS)}
                  </span>
                ))}
                {month.cells.map((cell) => (
                  <DayCell key={cell.date} cell={cell} onSelect={() => setSelected(cell.date)} />
                ))}
              </div>
            </div>

            <aside class="day-panel" data-testid="day-panel">
              <div class="day-panel-head">
                <div>
                  <span class="caption">Selected Date</span>
                  <div class="long-date" data-testid="long-date">
                    {core.longDate(selected)}
                  </div>
                </div>
                <button
                  type="button"
                  class="button button-primary button-small"
                  title="Write a new cheque for this date"
                  onClick={() => props.onCreateForDate(selected)}
                >
                  + New Cheque
                </button>
              </div>
              <div class="day-total-box">
                <div>
                  <span class="caption">Total for Date</span>
                  <strong data-testid="day-panel-total">Rs. {core.formatAmount(day.total)}</strong>
                </div>
                <span class="pill" data-testid="day-panel-count">
                  {dayCount} {dayCount === 1 ? 'Cheque' : 'Cheques'}
                </span>
              </div>
              {dayCount === 0 ? (
                <div class="day-empty">
                  <CalendarDays size={28} aria-hidden="true" />
                  <p>No cheques registered for this date.</p>
                  <button type="button" class="link-button" onClick={() => props.onCreateForDate(selected)}>
                    Click to create cheque for {selected}
                  </button>
                </div>
              ) : (
                <div class="day-cards">
                  {day.records.map(({ record, pill }) => (
                    <div class="day-card" key={record.id} data-testid="day-card">
                      <div class="day-card-payee" title={record.payee}>
                        {record.payee}
                      </div>
                      <div class="day-card-bank">
                        {record.bankName}
                        {record.chequeNumber ? ` • #${record.chequeNumber}` : ''}
                      </div>
                      <div class="day-card-line">
                        <span class={`due-badge due-${pill.colour}`}>{pill.label}</span>
                        <span>
                          <span class="caption">Amount</span>{' '}
                          <span class="amount-green">Rs. {core.formatAmount(record.amount)}</span>
                        </span>
                      </div>
                      <div class="day-card-line">
                        <RecordStatusSelect
                          status={record.status}
                          labels={STATUS_LABELS}
                          onChange={(status) => props.onUpdateRecordStatus(record.id, status)}
                          onSpoil={(reason) => props.onSpoilRecord(record.id, reason)}
                          what={record.chequeNumber ? `Cheque #${record.chequeNumber} to ${record.payee}` : `Cheque to ${record.payee}`}
                        />
                        <span class="day-card-actions">
                          <button type="button" class="button button-icon" title="Load into Form" aria-label="Load into Form" onClick={() => props.onSelectRecord(record)}>
                            <Pencil size={13} aria-hidden="true" />
                          </button>
                          <button type="button" class="button button-icon" title="Print Cheque" aria-label="Print Cheque" onClick={() => props.onDirectPrint(record)}>
                            <Printer size={13} aria-hidden="true" />
                          </button>
                          <button
                            type="button"
                            class="button button-icon button-icon-danger"
                            title="Delete Cheque Record"
                            aria-label="Delete Cheque Record"
                            onClick={() => props.onDeleteRecord(record.id)}
                          >
                            <Trash2 size={13} aria-hidden="true" />
                          </button>
                        </span>
                      </div>
                    </div>
                  ))}
                </div>
              )}
            </aside>
          </div>
        </div>

        <footer class="register-footer">
          <span>{props.totalRecords} registered cheques across all months</span>
          <button type="button" class="button button-ghost" onClick={props.onClose}>
            Close
          </button>
        </footer>
      </div>
    </div>
  );
}
