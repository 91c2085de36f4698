import { useMemo, useState } from 'preact/hooks';
import {
  AlertTriangle,
  BookOpen,
  Calendar,
  CalendarDays,
  Clock,
  Download,
  Pencil,
  Printer,
  RotateCcw,
  Trash2,
} from 'lucide-preact';
import { BackupCommands } from '../backup/BackupCommands';
import { useCore } from '../core/context';
import type { AppState } from '../core/core';
import type { ChequeRecord, RecordFilter, RecordSort, RecordStatus, RegisterRow } from '../core/types';
import { useToday } from '../window/today';
import { downloadText } from './download';
import { RecordStatusSelect } from './RecordStatusSelect';
import { RegisterHeader } from './RegisterHeader';
import { SearchBox } from './SearchBox';
import { VirtualRows } from './VirtualRows';
import { useDialogFocus } from '../window/dialog-focus';
import './register.css';

export interface RecordsBrowserProps {
  isOpen: boolean;
  /** Reads the register; `recordsVersion` tells when it changed. */
  state: AppState;
  recordsVersion: number;
  onClose: () => void;
  onSelectRecord: (record: ChequeRecord) => void;
  onDeleteRecord: (id: string) => void;
  onUpdateRecordStatus: (id: string, status: RecordStatus) => void;
  onSpoilRecord: (id: string, reason: string) => void;
  onPrintOnNextLeaf: (id: string) => void;
  onDirectPrint: (record: ChequeRecord) => void;
  onOpenCalendar: () => void;
}

const SORTS: { value: RecordSort; label: string }[] = [
  { value: 'date-desc', label: 'Date (Newest First)' },
  { value: 'date-asc', label: 'Date (Oldest First)' },
  { value: 'amount-desc', label: 'Amount (Highest)' },
  { value: 'amount-asc', label: 'Amount (Lowest)' },
  { value: 'payee-asc', label: 'Payee (A-Z)' },
];

const STATUS_LABELS = ['Saved (Draft)', 'Printed', 'Cleared', 'Cancelled'] as const;
const ROW_HEIGHT_PX = 84;

function chequeTypeLabel(type: string): string {
  if (type === 'account_payee') return 'A/C Payee';
  if (type === 'crossed') return 'Crossed';
  return 'Bearer';
}

/**
 * The register as a list. It stays mounted for the life of the window, so the
 * filter, search and sort are still there when it opens again. Its "today"
 * is the state's, so it moves at midnight with the toolbar's.
 */
export function RecordsBrowser(props: RecordsBrowserProps) {
  const core = useCore();
  const today = useToday();
  const [filter, setFilter] = useState<RecordFilter>('all');
  const [search, setSearch] = useState('');
  const [sort, setSort] = useState<RecordSort>('date-desc');
  const { state, recordsVersion } = props;

  const summary = useMemo(
    () => (props.isOpen ? state.queryRegister({ filter, search, sort }, today) : null),
    [props.isOpen, state, recordsVersion, filter, search, sort, today],
  );
  const dialog = useDialogFocus(props.isOpen, { onEscape: props.onClose });
  if (!props.isOpen || !summary) return null;

  const { counts } = summary;
  const tabs: { value: RecordFilter; label: string; icon?: preact.ComponentChildren }[] = [
    { value: 'all', label: `All (${counts.total})` },
    { value: 'due', label: `Due Today (${counts.due})`, icon: <AlertTriangle size={13} aria-hidden="true" /> },
    { value: 'postdated', label: `Post-Dated (${counts.postdated})`, icon: <Clock size={13} aria-hidden="true" /> },
    { value: 'printed', label: `Printed (${counts.printed})` },
    { value: 'saved', label: `Saved (${counts.saved})` },
    { value: 'stale', label: `Stale (${counts.stale})` },
    { value: 'spoiled', label: `Spoiled (${counts.spoiled})` },
  ];

  const exportCsv = () => {
    if (counts.total === 0) return;
    downloadText(state.registerCsv(), `cheque_register_${today}.csv`, 'text/csv;charset=utf-8;');
  };

  const row = ({ record, due, links }: RegisterRow) => (
    <div class="record-row" key={record.id} data-testid="record-row" style={{ height: `${ROW_HEIGHT_PX}px` }}>
      <div class="record-when">
        <div class="record-date-line">
          <CalendarDays size={14} aria-hidden="true" />
          <span class="record-date">{record.date}</span>
          <span class={`due-badge due-${due.colour}`} data-testid="due-badge">
            {due.label}
          </span>
        </div>
        <div class="record-bank-line">
          <span class="record-bank">{record.bankName}</span>
          {record.chequeNumber ? <span class="record-number">#{record.chequeNumber}</span> : null}
          <span class="record-type">{chequeTypeLabel(record.chequeType)}</span>
        </div>
        {(record.status === 'spoiled' || links) && (
          <div class="record-leaf-line">
            {record.status === 'spoiled' && record.spoiledReason && (
              <span class="record-spoiled-reason" data-testid="spoiled-reason" title={record.spoiledReason}>
                {record.spoiledReason}
              </span>
            )}
            {links && (
              <span class="record-links" data-testid="record-links">
                {links}
              </span>
            )}
          </div>
        )}
      </div>
      <div class="record-payee">
        <span class="caption">Payee</span>
        <span class="record-payee-name" title={record.payee}>
          {record.payee}
        </span>
      </div>
      <div class="record-amount">
        <span class="caption">Amount</span>
        <span class="amount-green">Rs. {core.formatAmount(record.amount)}</span>
      </div>
      <RecordStatusSelect
        status={record.status}
        labels={STATUS_LABELS}
        onChange={(status) => props.onUpdateRecordStatus(record.id, status)}
        onSpoil={(reason) => props.onSpoilRecord(record.id, reason)}
        what={record.chequeNumber ? `Cheque #${record.chequeNumber} to ${record.payee}` : `Cheque to ${record.payee}`}
      />
      <div class="record-actions">
        {record.status === 'spoiled' && !record.replacedBy && (
          <button
            type="button"
            class="button button-rose button-small"
            title="Print again on the next leaf"
            aria-label="Print again on the next leaf"
            onClick={() => {
              props.onPrintOnNextLeaf(record.id);
              props.onClose();
            }}
          >
            <RotateCcw size={13} aria-hidden="true" />
            Print Again
          </button>
        )}
        <button
          type="button"
          class="button button-ghost button-small"
          title="Load this cheque into editor"
          onClick={() => {
            props.onSelectRecord(record);
            props.onClose();
          }}
        >
          <Pencil size={13} aria-hidden="true" />
          Edit
        </button>
        <button
          type="button"
          class="button button-ghost button-small"
          title="Print this cheque"
          onClick={() => {
            props.onDirectPrint(record);
            props.onClose();
          }}
        >
          <Printer size={13} aria-hidden="true" />
          Print
        </button>
        <button
          type="button"
          class="button button-danger button-small"
          title="Delete record"
          aria-label="Delete record"
          onClick={() => props.onDeleteRecord(record.id)}
        >
          <Trash2 size={13} aria-hidden="true" />
        </button>
      </div>
    </div>
  );

  return (
    <div class="backdrop">
      <div ref={dialog} class="dialog register-dialog" role="dialog" aria-modal="true" aria-labelledby="register-title" data-testid="records-browser">
        <RegisterHeader
          icon={<BookOpen size={22} aria-hidden="true" />}
          titleId="register-title"
          title="Cheque Register & Saved Cheques"
          pill={`${counts.total} Total`}
          pillTestId="register-total"
          subtitle="Manage all saved, printed, post-dated, and due cheques in one place."
          onClose={props.onClose}
        >
          <button type="button" class="button button-ghost" title="Switch to Cheque Calendar View" onClick={props.onOpenCalendar}>
            <Calendar size={15} aria-hidden="true" />
            Calendar View
          </button>
          <button
            type="button"
            class="button button-ghost"
            title="Export Cheque Register to CSV"
            disabled={counts.total === 0}
            onClick={exportCsv}
          >
            <Download size={15} aria-hidden="true" />
            Export CSV
          </button>
          <BackupCommands />
        </RegisterHeader>

        {counts.due > 0 && (
          <div class="register-due-banner" data-testid="register-due-banner">
            <AlertTriangle class="pulse" size={16} aria-hidden="true" />
            <span>
              Attention: You have {counts.due} cheque{counts.due > 1 ? 's' : ''} due today or overdue for deposit!
            </span>
            <button type="button" class="button button-amber button-small" onClick={() => setFilter('due')}>
              View Due Cheques ({counts.due})
            </button>
          </div>
        )}

        <div class="register-controls">
          <div class="filter-tabs" role="tablist">
            {tabs.map(({ value, label, icon }) => (
              <button
                key={value}
                type="button"
                role="tab"
                aria-selected={filter === value}
                class={`filter-tab filter-${value}${filter === value ? ' selected' : ''}`}
                onClick={() => setFilter(value)}
              >
                {icon}
                {label}
              </button>
            ))}
          </div>
          <div class="register-search-sort">
            <label class="sort-label">
              Sort:
              <select value={sort} aria-label="Sort" onChange={(event) => setSort(event.currentTarget.value as RecordSort)}>
                {SORTS.map(({ value, label }) => (
                  <option key={value} value={value}>
                    {label}
                  </option>
                ))}
              </select>
            </label>
            <SearchBox value={search} placeholder="Search payee, bank, cheque #..." onSearch={setSearch} />
          </div>
        </div>

        {summary.shownCount === 0 ? (
          <div class="register-empty" data-testid="register-empty">
            <BookOpen size={36} aria-hidden="true" />
            <h3>No Cheques Found</h3>
            <p>
              {search !== ''
                ? `No records match your search "${search}". Try a different keyword.`
                : "No cheques in this category yet. Use 'Save Cheque' on the form or print a cheque to record it here."}
            </p>
          </div>
        ) : (
          <VirtualRows
            count={summary.shownCount}
            rowHeightPx={ROW_HEIGHT_PX}
            resetKey={`${filter}|${search}|${sort}`}
          >
            {(first, rows) => state.registerRows(first, rows, today).map(row)}
          </VirtualRows>
        )}

        <footer class="register-footer">
          <span data-testid="register-footer">
            Showing {summary.shownCount} cheques <span class="dot-separator">•</span> Total Amount: Rs.{' '}
            {core.formatAmount(summary.totalAmount)}
          </span>
          <button type="button" class="button button-ghost" onClick={props.onClose}>
            Close Register
          </button>
        </footer>
      </div>
    </div>
  );
}
