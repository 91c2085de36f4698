import { useState } from 'preact/hooks';
import type { LedrimoCore } from '../core/core';

interface AppProps {
  core: LedrimoCore;
}

// A first window: the amount in words and the date boxes as the cheque will carry them.
export function App({ core }: AppProps) {
  const [amountText, setAmountText] = useState('');
  const [date, setDate] = useState(() => core.todayText());
  const amount = amountText.trim() === '' ? null : Number(amountText);
  const boxes = core.dateDigitBoxes(date, false);

  return (
    <main class="app">
      <h1>Ledrimo</h1>
      <p class="tagline">Sri Lanka cheque printing</p>
      <label>
        AMOUNT (RS.)
        <input
          inputMode="decimal"
          value={amountText}
          onInput={(event) => setAmountText(event.currentTarget.value)}
          placeholder="0.00"
        />
      </label>
      <label>
        DATE
        <input type="date" value={date} onInput={(event) => setDate(event.currentTarget.value)} />
      </label>
      <dl>
        <dt>Figures</dt>
        <dd data-testid="figures">{amount === null ? '' : core.applyStarProtection(core.formatAmount(amount))}</dd>
        <dt>Words</dt>
        <dd data-testid="words-western">{core.amountToWords(amount)}</dd>
        <dt>Words (lakh and crore)</dt>
        <dd data-testid="words-indian">{core.amountToWords(amount, 'indian')}</dd>
        <dt>Date boxes</dt>
        <dd class="boxes" data-testid="date-boxes">
          {boxes.map((box, index) => (
            <span key={index}>{box.trim() === '' ? '·' : box}</span>
          ))}
        </dd>
      </dl>
    </main>
  );
}
