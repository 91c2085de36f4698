import { useState } from 'preact/hooks';
import { BookCopy, ClipboardList, X } from 'lucide-preact';
import type { ChequeBookSummary, ChequeBooks, NewChequeBook } from '../core/types';
import { useDialogFocus } from '../window/dialog-focus';
import { LeafAuditDialog } from './LeafAuditDialog';
import type { AppState } from '../core/core';
import './books.css';

interface ChequeBooksDialogProps {
  isOpen: boolean;
  templateName: string;
  books: ChequeBooks;
  today: string;
  /** For the leaf audit; changes go through the operations below. */
  state: AppState;
  onClose: () => void;
  /** The reason the book is refused, or null when it was added. */
  onAddBook: (entry: NewChequeBook) => string | null;
  onSetClosed: (id: string, closed: boolean) => void;
}

const emptyEntry = (today: string): NewChequeBook => ({
  accountName: '',
  accountNumber: '',
  firstLeaf: '',
  lastLeaf: '',
  startedOn: today,
});

function BookRow({ book, onSetClosed, onAudit }: { book: ChequeBookSummary; onSetClosed: (closed: boolean) => void; onAudit: () => void }) {
  const account = [book.accountName, book.accountNumber].filter((part) => part).join(' · ');
  return (
    <tr data-testid="cheque-book-row" class={book.closed ? 'book-closed' : ''}>
      <td>{account || '—'}</td>
      <td class="book-range">
        {book.firstLeaf}–{book.lastLeaf}
      </td>
      <td data-testid="book-used">{book.used}</td>
      <td data-testid="book-left">{book.left}</td>
      <td>
        <span class={`chip book-state${book.open ? ' book-state-open' : ''}`}>
          {book.closed ? 'Closed' : book.open ? 'In use' : 'Open'}
        </span>
      </td>
      <td class="book-actions">
        <button type="button" class="button button-ghost button-small" onClick={onAudit}>
          <ClipboardList size={14} aria-hidden="true" />
          Leaf Audit
        </button>
        <button type="button" class="button button-ghost button-small" onClick={() => onSetClosed(!book.closed)}>
          {book.closed ? 'Reopen' : 'Close Book'}
        </button>
      </td>
    </tr>
  );
}

/** The active template's cheque books: the list, a form adding one, and each book's leaf audit. */
export function ChequeBooksDialog(props: ChequeBooksDialogProps) {
  const [entry, setEntry] = useState<NewChequeBook>(() => emptyEntry(props.today));
  const [error, setError] = useState<string | null>(null);
  const [auditOf, setAuditOf] = useState<ChequeBookSummary | null>(null);

  // Each opening starts from an empty form.
  const [shownOpen, setShownOpen] = useState(false);
  if (props.isOpen !== shownOpen) {
    setShownOpen(props.isOpen);
    if (props.isOpen) {
      setEntry(emptyEntry(props.today));
      setError(null);
      setAuditOf(null);
    }
  }

  const dialog = useDialogFocus(props.isOpen, { onEscape: () => props.onClose() });
  if (!props.isOpen) return null;

  const field = (name: keyof NewChequeBook, label: string, placeholder: string) => (
    <label class="book-field">
      <span>{label}</span>
      <input
        class="text-field"
        name={name}
        autoComplete="off"
        placeholder={placeholder}
        value={entry[name]}
        onInput={(event) => setEntry({ ...entry, [name]: event.currentTarget.value })}
      />
    </label>
  );

  const add = (event: Event) => {
    event.preventDefault();
    const refused = props.onAddBook(entry);
    setError(refused);
    if (refused === null) setEntry(emptyEntry(props.today));
  };

  const { books, problem } = props.books;
  return (
    <>
      <div class="backdrop">
        <div
          ref={dialog}
          class="dialog books-dialog"
          role="dialog"
          aria-modal="true"
          aria-labelledby="books-dialog-title"
          data-testid="cheque-books-dialog"
        >
          <header class="dialog-header">
            <BookCopy size={20} aria-hidden="true" />
            <h2 id="books-dialog-title">Cheque Books ({props.templateName})</h2>
            <button type="button" class="button button-icon dialog-close" aria-label="Close" title="Close" onClick={props.onClose}>
              <X size={18} aria-hidden="true" />
            </button>
          </header>
          <div class="dialog-body">
            {problem && (
              <p class="books-problem" role="alert">
                {problem}
              </p>
            )}
            {books.length === 0 ? (
              <p class="books-empty">No cheque books for this template yet.</p>
            ) : (
              <table class="books-table">
                <thead>
                  <tr>
                    <th>Account</th>
                    <th>Leaves</th>
                    <th>Used</th>
                    <th>Left</th>
                    <th>State</th>
                    <th aria-label="Actions" />
                  </tr>
                </thead>
                <tbody>
                  {books.map((book) => (
                    <BookRow
                      key={book.id}
                      book={book}
                      onSetClosed={(closed) => props.onSetClosed(book.id, closed)}
                      onAudit={() => setAuditOf(book)}
                    />
                  ))}
                </tbody>
              </table>
            )}
            <form class="book-form" onSubmit={add} data-testid="add-book-form">
              <h3>Add a Cheque Book</h3>
              <div class="book-fields">
                {field('accountName', 'Account Name', 'Optional')}
                {field('accountNumber', 'Account Number', 'Optional')}
                {field('firstLeaf', 'First Leaf', 'e.g. 000101')}
                {field('lastLeaf', 'Last Leaf', 'e.g. 000150')}
                {field('startedOn', 'Date Started', 'YYYY-MM-DD')}
              </div>
              {error && (
                <p class="books-problem" role="alert" data-testid="add-book-error">
                  {error}
                </p>
              )}
              <div class="footer-group">
                <button type="submit" class="button button-primary">
                  Add Book
                </button>
              </div>
            </form>
          </div>
          <footer class="dialog-footer">
            <span />
            <button type="button" class="button button-ghost" onClick={props.onClose}>
              Close
            </button>
          </footer>
        </div>
      </div>
      <LeafAuditDialog book={auditOf} state={props.state} onClose={() => setAuditOf(null)} />
    </>
  );
}
