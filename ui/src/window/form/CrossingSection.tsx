import { Shield, ShieldCheck, ShieldOff } from 'lucide-preact';
import type { ChequeType } from '../../core/types';

const CHOICES = [
  { type: 'account_payee', label: 'A/C Payee', Icon: ShieldCheck },
  { type: 'crossed', label: 'Crossed //', Icon: Shield },
  { type: 'not_crossed', label: 'Not Crossed', Icon: ShieldOff },
] as const;

interface CrossingSectionProps {
  chequeType: ChequeType;
  onSelect: (chequeType: ChequeType) => void;
}

export function CrossingSection({ chequeType, onSelect }: CrossingSectionProps) {
  return (
    <div class="form-section" role="group" aria-labelledby="crossing-label">
      <div class="section-label" id="crossing-label">
        Cheque Crossing
      </div>
      <div class="crossing-buttons">
        {CHOICES.map(({ type, label, Icon }) => (
          <button
            key={type}
            type="button"
            class={type === chequeType ? 'crossing-button selected' : 'crossing-button'}
            aria-pressed={type === chequeType}
            onClick={() => onSelect(type)}
          >
            <Icon size={16} aria-hidden="true" />
            {label}
          </button>
        ))}
      </div>
    </div>
  );
}
