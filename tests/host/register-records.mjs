// A register of generated cheque records, as an earlier version stored them
// under one key: every bank, type and status, dates on both sides of today.

const banks = [
  ['boc', 'Bank of Ceylon'],
  ['peoples', "People's Bank"],
  ['amana', 'Amāna Bank'],
  ['hnb', 'Hatton National Bank'],
];
const payees = ['Perera & "Sons"', 'Ceylon Electricity Board', 'ශ්‍රී ලංකා ටෙලිකොම්', 'இலங்கை வங்கி', 'Ishara Silva'];

export function makeRecords(count) {
  const records = [];
  for (let i = 0; i < count; i += 1) {
    const [bankId, bankName] = banks[i % banks.length];
    const day = new Date(Date.UTC(2025, 0, 1) + (i % 900) * 86400000).toISOString().slice(0, 10);
    const printed = i % 3 === 0;
    const record = {
      id: `rec-${i}`,
      chequeNumber: i % 2 === 0 ? String(100000 + i) : '',
      bankId,
      bankName,
      chequeType: i % 2 === 0 ? 'crossed' : 'not_crossed',
      date: day,
      payee: `${payees[i % payees.length]} ${i}`,
      amount: (i * 37) % 1000000 + 0.25,
      amountInWords: 'Words as stored',
      status: printed ? 'printed' : 'saved',
      createdAt: `${day}T08:00:00.000Z`,
    };
    if (printed) record.printedAt = `${day}T09:00:00.000Z`;
    records.push(record);
  }
  return records;
}
