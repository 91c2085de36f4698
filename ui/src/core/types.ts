// Plain values of the core as the views see them.

export type ChequeType = 'account_payee' | 'crossed' | 'not_crossed';
export type NumberingScale = 'western' | 'indian';

export interface ChequeData {
  id?: string;
  chequeNumber?: string;
  bankId: string;
  chequeType: ChequeType;
  date: string;
  payee: string;
  amount: number | null;
  amountInWords: string;
}

/** Text storage by key; `localStorage` fits as it is. */
export interface KeyValueStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}
