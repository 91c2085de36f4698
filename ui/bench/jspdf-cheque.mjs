// The benchmark's cheque drawn with jsPDF, as a jsPDF program would draw it:
// the same A4 page, feed matrix, crossing strokes, fonts, sizes, texts and
// anchors as the core's PDF, with jsPDF measuring, aligning and splitting the
// texts itself. Plain JavaScript, so a fresh Node process can load it as is.

const K = 72 / 25.4; // points per millimetre

/** The page transformation (a, b, c, d, e, f) of a feed style and tray alignment; e and f in points. */
export function feedMatrix(feedStyle, trayAlignment, widthMm, heightMm) {
  const turned = ['date-first', 'vertical-right', 'logo-first', 'vertical-left'].includes(feedStyle);
  const across = turned ? heightMm : widthMm;
  const shift = trayAlignment === 'left' ? 0 : trayAlignment === 'right' ? 210 - across : (210 - across) / 2;
  if (feedStyle === 'date-first' || feedStyle === 'vertical-right') {
    return [0, 1, -1, 0, (297 + shift) * K, (297 - widthMm) * K];
  }
  if (feedStyle === 'logo-first' || feedStyle === 'vertical-left') {
    return [0, -1, 1, 0, (shift + heightMm - 297) * K, 297 * K];
  }
  return [1, 0, 0, 1, shift * K, 0];
}

/**
 * What the drawing needs, from the core's layout of the cheque (anchors, font
 * sizes and the texts as printed, star framing included); the amount in words
 * is handed over whole, for jsPDF to split.
 */
export function jsPdfInputs(layout, amountInWordsText, feedStyle, trayAlignment) {
  const field = (laid) => ({ xMm: laid.xMm, yMm: laid.yMm, sizePt: laid.fontSizePt, texts: laid.lines.map((line) => line.text) });
  return {
    matrix: feedMatrix(feedStyle, trayAlignment, layout.widthMm, layout.heightMm),
    crossing: layout.crossing && {
      xMm: layout.crossing.xMm,
      yMm: layout.crossing.yMm,
      lineWidthMm: layout.crossing.lineWidthMm,
      words: field(layout.crossing.words),
    },
    date: { ...field(layout.date), pitchMm: layout.date.pitchMm, boxes: layout.date.boxes },
    payee: field(layout.payee),
    amountInWords: {
      ...field(layout.amountInWords),
      text: amountInWordsText,
      maxWidthMm: layout.amountInWords.maxWidthMm,
      lineStepMm: layout.amountInWords.lineStepMm,
    },
    amount: field(layout.amount),
  };
}

/** The cheque's PDF bytes, drawn by jsPDF (its constructor given). */
export function jsPdfCheque(JsPdf, inputs) {
  const doc = new JsPdf({ orientation: 'portrait', unit: 'mm', format: 'a4', compress: false });
  doc.setCurrentTransformationMatrix(new doc.Matrix(...inputs.matrix));
  doc.setTextColor(0, 0, 0);

  const { crossing, date, payee, amountInWords, amount } = inputs;
  if (crossing) {
    const { xMm: cx, yMm: cy } = crossing;
    doc.setDrawColor(0, 0, 0);
    doc.setLineWidth(crossing.lineWidthMm);
    doc.setLineCap('butt');
    doc.line(cx, cy + 17, cx + 22, cy);
    doc.line(cx, cy + 24, cx + 31, cy);
    if (crossing.words.texts.length > 0) {
      doc.setFont('helvetica', 'bold');
      doc.setFontSize(crossing.words.sizePt);
      doc.text(crossing.words.texts[0], cx + 16, cy + 16, { align: 'center', baseline: 'middle', angle: 37.6 });
    }
  }

  doc.setFont('courier', 'bold');
  doc.setFontSize(date.sizePt);
  date.boxes.forEach((digit, i) => {
    if (digit.trim() === '') return;
    doc.text(digit, date.xMm + i * date.pitchMm + date.pitchMm / 2, date.yMm + 3.2, { align: 'center', baseline: 'middle' });
  });

  doc.setFont('helvetica', 'normal');
  for (const text of payee.texts) {
    doc.setFontSize(payee.sizePt);
    doc.text(text, payee.xMm, payee.yMm, { baseline: 'top' });
  }
  if (amountInWords.text) {
    doc.setFontSize(amountInWords.sizePt);
    const lines = doc.splitTextToSize(amountInWords.text, amountInWords.maxWidthMm);
    lines.forEach((line, i) => {
      doc.text(line, amountInWords.xMm, amountInWords.yMm + i * amountInWords.lineStepMm, { baseline: 'top' });
    });
  }
  for (const text of amount.texts) {
    doc.setFontSize(amount.sizePt);
    doc.text(text, amount.xMm, amount.yMm, { baseline: 'top' });
  }
  return new Uint8Array(doc.output('arraybuffer'));
}
