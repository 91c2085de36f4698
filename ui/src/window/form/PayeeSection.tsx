import { useEffect, useRef, useState } from 'preact/hooks';
import { Clock, User, X } from 'lucide-preact';

interface PayeeSectionProps {
  payee: string;
  savedPayees: string[];
  onPayee: (payee: string) => void;
  onDeleteSavedPayee: (name: string) => void;
}

/** Saved names, in their stored order, that contain the typed name in any letter case. */
export function matchingPayees(savedPayees: readonly string[], payee: string): string[] {
  const wanted = payee.trim().toLowerCase();
  return savedPayees.filter((name) => name.toLowerCase().includes(wanted));
}

export function PayeeSection({ payee, savedPayees, onPayee, onDeleteSavedPayee }: PayeeSectionProps) {
  const [showSuggestions, setShowSuggestions] = useState(false);
  const [highlighted, setHighlighted] = useState(-1);
  const section = useRef<HTMLDivElement>(null);
  const matches = matchingPayees(savedPayees, payee);
  const listShown = showSuggestions && matches.length > 0;

  // A press anywhere outside the payee section closes the list.
  useEffect(() => {
    if (!showSuggestions) return undefined;
    const closeOutside = (event: PointerEvent) => {
      const target = event.target as Node | null;
      if (target && !section.current?.contains(target)) setShowSuggestions(false);
    };
    document.addEventListener('pointerdown', closeOutside);
    return () => document.removeEventListener('pointerdown', closeOutside);
  }, [showSuggestions]);

  const open = () => {
    setShowSuggestions(true);
    setHighlighted(-1);
  };
  const choose = (name: string) => {
    onPayee(name);
    setShowSuggestions(false);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape' && listShown) {
      event.preventDefault();
      setShowSuggestions(false);
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (!listShown) return open();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setHighlighted((index) => (index + step + matches.length) % matches.length);
    } else if (event.key === 'Enter' && listShown && matches[highlighted] !== undefined) {
      event.preventDefault();
      choose(matches[highlighted]);
    }
  };

  return (
    <div class="form-section payee-section" ref={section}>
      <label class="section-label" for="payee">
        <User size={14} aria-hidden="true" />
        Payee Name
      </label>
      <div class="field-with-button">
        <input
          id="payee"
          class="text-field"
          placeholder="Enter Payee Name..."
          autoComplete="off"
          role="combobox"
          aria-expanded={listShown}
          aria-controls="payee-suggestions"
          value={payee}
          onFocus={open}
          onInput={(event) => {
            onPayee(event.currentTarget.value);
            open();
          }}
          onKeyDown={onKeyDown}
        />
        {payee !== '' && (
          <button type="button" class="field-clear" aria-label="Clear payee" title="Clear payee" onClick={() => onPayee('')}>
            <X size={14} aria-hidden="true" />
          </button>
        )}
      </div>
      {listShown && (
        <div class="suggestions" id="payee-suggestions" data-testid="payee-suggestions">
          <div class="suggestions-header">
            <Clock size={12} aria-hidden="true" />
            Recent Payees
          </div>
          <ul role="listbox">
            {matches.map((name, index) => (
              <li
                key={`${index}:${name}`}
                role="option"
                aria-selected={index === highlighted}
                class={index === highlighted ? 'suggestion highlighted' : 'suggestion'}
                onClick={() => choose(name)}
              >
                <span class="suggestion-name">{name}</span>
                <button
                  type="button"
                  class="suggestion-delete"
                  aria-label={`Remove ${name} from saved payees`}
                  title="Remove from saved payees"
                  onClick={(event) => {
                    event.stopPropagation();
                    onDeleteSavedPayee(name);
                  }}
                >
                  <X size={12} aria-hidden="true" />
                </button>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
