import { useRef, useState } from 'preact/hooks';
import { BatchesDialog } from '../batch/BatchesDialog';
import { BatchRunDialog } from '../batch/BatchRunDialog';
import { ImportPaymentsDialog, type PaymentFile } from '../batch/ImportPaymentsDialog';
import { ChequeBooksDialog } from '../books/ChequeBooksDialog';
import type { AppState } from '../core/core';
import type { AppSnapshot, RecordStatus } from '../core/types';
import { ChequePreview } from '../layout/ChequePreview';
import { PrintDialog } from '../printing/PrintDialog';
import { DueCalendar } from '../register/DueCalendar';
import { RecordsBrowser } from '../register/RecordsBrowser';
import { TemplateEditor } from '../templates/TemplateEditor';
import type { Run } from './App';
import { DueAlert } from './DueAlert';
import { ChequeForm } from './form/ChequeForm';
import { PrintBar } from './PrintBar';
import { CannotDeleteNotice, DeleteTemplateConfirmation } from './TemplateNotices';
import { Toast } from './Toast';
import { Toolbar } from './Toolbar';
import { UnsavedChangesNotice } from './UnsavedChangesNotice';
import { UnsavedNotice } from './UnsavedNotice';

interface MainWindowProps {
  snapshot: AppSnapshot;
  /** For the register's queries; changes go through `run`. */
  state: AppState;
  run: Run;
}

export function MainWindow({ snapshot, state, run }: MainWindowProps) {
  const { activeTemplate, canPrint, dueCount, preview } = snapshot;
  const onPrintClick = () => run((s) => s.onPrintClick());
  const onOpenRecords = () => run((s) => s.onOpenRecords());
  const recordsVersion = state.recordsVersion();
  const [chequeBooksOpen, setChequeBooksOpen] = useState(false);
  const paymentInput = useRef<HTMLInputElement>(null);
  const [paymentFile, setPaymentFile] = useState<PaymentFile | null>(null);
  const [batchesOpen, setBatchesOpen] = useState(false);
  const registerOperations = {
    state,
    recordsVersion,
    onSelectRecord: (record: { id: string }) => run((s) => s.onSelectRecord(record.id)),
    onDeleteRecord: (id: string) => run((s) => s.onDeleteRecord(id)),
    onUpdateRecordStatus: (id: string, status: RecordStatus) => run((s) => s.onUpdateRecordStatus(id, status)),
    onSpoilRecord: (id: string, reason: string) => run((s) => s.onSpoilRecord(id, reason)),
    onPrintOnNextLeaf: (id: string) => run((s) => s.onPrintOnNextLeaf(id)),
    onDirectPrint: (record: { id: string }) => run((s) => s.onDirectPrint(record.id)),
  };

  return (
    <div class="main-window">
      <Toolbar
        templates={snapshot.templates}
        activeTemplate={activeTemplate}
        canPrint={canPrint}
        dueCount={dueCount}
        totalSavedCount={snapshot.totalSavedCount}
        onOpenSettings={() => run((s) => s.onOpenSettings())}
        onSelectTemplate={(id) => run((s) => s.onSelectTemplate(id))}
        onPrintClick={onPrintClick}
        onOpenRecords={onOpenRecords}
        onOpenCalendar={() => run((s) => s.onOpenCalendar())}
        bookReminder={snapshot.chequeBooks.reminder}
        onOpenChequeBooks={() => setChequeBooksOpen(true)}
        onImportPayments={() => paymentInput.current?.click()}
        batchCount={snapshot.batches.length}
        onOpenBatches={() => setBatchesOpen(true)}
      />
      <input
        ref={paymentInput}
        type="file"
        accept=".csv,text/csv"
        hidden
        data-testid="import-payments-file"
        onChange={async (event) => {
          const input = event.currentTarget;
          const picked = input.files?.[0];
          input.value = '';
          if (picked) setPaymentFile({ name: picked.name, bytes: new Uint8Array(await picked.arrayBuffer()) });
        }}
      />
      <UnsavedNotice notice={snapshot.unsavedNotice} onRetrySave={() => run((s) => s.onRetrySave())} />
      <DueAlert dueCount={dueCount} staleNotice={snapshot.staleNotice} onOpenRecords={onOpenRecords} />
      <main class="work-area">
        <section class="form-column" aria-label="Cheque details">
          <ChequeForm
            data={snapshot.currentCheque}
            canSave={snapshot.canSave}
            skipPreprintedYear={preview.skipPreprintedYear}
            isManualWords={snapshot.isManualWords}
            savedPayees={snapshot.savedPayees}
            onChange={(cheque) => run((s) => s.onChange(cheque))}
            onToggleSkipYear={(skip) => run((s) => s.onToggleSkipYear(skip))}
            setIsManualWords={(manual) => run((s) => s.setIsManualWords(manual))}
            onDeleteSavedPayee={(name) => run((s) => s.onDeleteSavedPayee(name))}
            onSaveCheque={() => run((s) => s.onSaveCheque())}
            onResetForm={() => run((s) => s.onResetForm())}
            unsaved={snapshot.unsavedNotice !== null}
            onRetrySave={() => run((s) => s.onRetrySave())}
            showNotice={(text) => run((s) => s.showToast(text))}
            usedLeafNotice={snapshot.usedLeafNotice}
          />
        </section>
        <section class="preview-column" aria-label="Cheque preview">
          <div class="preview-frame">
            <ChequePreview
              data={snapshot.currentCheque}
              template={activeTemplate}
              calibration={snapshot.calibration}
              shift="unshifted"
            />
            <PrintBar activeTemplate={activeTemplate} canPrint={canPrint} onPrintClick={onPrintClick} />
          </div>
        </section>
      </main>
      {/* The dialogs lie over the window from here on, each above the one
          before: template editor, records browser, calendar, print dialog. */}
      <TemplateEditor
        isOpen={snapshot.templateEditorOpen}
        templates={snapshot.templates}
        canDeleteTemplate={snapshot.canDeleteTemplate}
        activeTemplate={activeTemplate}
        calibration={snapshot.calibration}
        onClose={() => run((s) => s.onClose('templateEditor'))}
        onSelectTemplate={(id) => run((s) => s.onSelectTemplate(id))}
        onSaveTemplate={(template) => run((s) => s.onSaveTemplate(template))}
        onCreateTemplate={(name, bankName, bgImage) => run((s) => s.onCreateTemplate(name, bankName, bgImage))}
        onDeleteTemplate={(id) => run((s) => s.onDeleteTemplate(id))}
        onResetTemplate={() => run((s) => s.onResetTemplate())}
        onChangeCalibration={(calibration) => run((s) => s.onChangeCalibration(calibration))}
      />
      <RecordsBrowser
        isOpen={snapshot.registerOpen && !snapshot.recordsLoading}
        {...registerOperations}
        onClose={() => run((s) => s.onClose('register'))}
        onOpenCalendar={() => run((s) => s.onSwitchToCalendar())}
      />
      <DueCalendar
        isOpen={snapshot.calendarOpen && !snapshot.recordsLoading}
        {...registerOperations}
        totalRecords={snapshot.totalSavedCount}
        onClose={() => run((s) => s.onClose('calendar'))}
        onCreateForDate={(date) => run((s) => s.onCreateForDate(date))}
        onOpenRegister={() => run((s) => s.onOpenRegister())}
      />
      <PrintDialog
        isOpen={snapshot.printDialogOpen}
        onClose={() => run((s) => s.onClose('printDialog'))}
        data={snapshot.currentCheque}
        template={activeTemplate}
        calibration={snapshot.calibration}
        onChangeCalibration={(calibration) => run((s) => s.onChangeCalibration(calibration))}
        onPrinted={() => run((s) => s.onPrinted())}
        reprintQuestion={() => state.reprintQuestion()}
        usedLeafNotice={snapshot.usedLeafNotice}
      />
      <ChequeBooksDialog
        isOpen={chequeBooksOpen}
        templateName={activeTemplate.name}
        books={snapshot.chequeBooks}
        today={snapshot.today}
        state={state}
        onClose={() => setChequeBooksOpen(false)}
        onAddBook={(entry) => {
          let refused: string | null = null;
          run((s) => {
            refused = s.onAddChequeBook(entry);
          });
          return refused;
        }}
        onSetClosed={(id, closed) => run((s) => s.onSetChequeBookClosed(id, closed))}
      />
      <ImportPaymentsDialog
        file={paymentFile}
        state={state}
        template={activeTemplate}
        calibration={snapshot.calibration}
        onClose={() => setPaymentFile(null)}
        onSave={(rows, mapping, header) => {
          let refused: string | null = null;
          run((s) => {
            const saved = s.onSaveBatch(rows);
            if ('error' in saved) {
              refused = saved.error;
              return;
            }
            const notKept = s.onKeepImportMapping(mapping, header);
            if (notKept) console.error('Could not keep the payment list columns:', notKept);
          });
          if (refused === null) {
            setPaymentFile(null);
            setBatchesOpen(true);
          }
          return refused;
        }}
      />
      <BatchesDialog
        isOpen={batchesOpen}
        batches={snapshot.batches}
        onClose={() => setBatchesOpen(false)}
        onPrintBatch={(batchId) => {
          setBatchesOpen(false);
          run((s) => s.onStartBatchRun(batchId));
        }}
        onRemoveBatch={(batchId) => {
          let refused: string | null = null;
          run((s) => {
            refused = s.onRemoveBatch(batchId);
          });
          return refused;
        }}
      />
      <BatchRunDialog
        run={snapshot.batchRun}
        template={activeTemplate}
        calibration={snapshot.calibration}
        onChangeCalibration={(calibration) => run((s) => s.onChangeCalibration(calibration))}
        onLeafPrinted={() => run((s) => s.onBatchLeafPrinted())}
        leavesAhead={() => state.batchLeavesAhead()}
        onLeavesPrinted={(leaves) => run((s) => s.onBatchLeavesPrinted(leaves))}
        onLeafFailed={(error) => run((s) => s.onBatchLeafFailed(error))}
        onSpoilAndRetry={(reason) => run((s) => s.onBatchSpoilAndRetry(reason))}
        onStop={() => run((s) => s.onStopBatchRun())}
        onContinue={(batchId) => run((s) => s.onStartBatchRun(batchId))}
        onClose={() => run((s) => s.onCloseBatchRun())}
      />
      {(snapshot.registerOpen || snapshot.calendarOpen) && snapshot.recordsLoading && (
        <div class="register-loading" role="status">
          Loading the register…
        </div>
      )}
      <Toast message={snapshot.toastMessage} />
      {snapshot.templatePendingDelete && (
        <DeleteTemplateConfirmation
          template={snapshot.templatePendingDelete}
          onCancel={() => run((s) => s.cancelDeleteTemplate())}
          onConfirm={() => run((s) => s.confirmDeleteTemplate())}
        />
      )}
      {snapshot.formReplacement && (
        <UnsavedChangesNotice
          replacement={snapshot.formReplacement}
          onKeep={() => run((s) => s.cancelFormReplacement())}
          onDiscard={() => run((s) => s.confirmFormReplacement())}
        />
      )}
      {snapshot.cannotDeleteMessage !== null && (
        <CannotDeleteNotice
          message={snapshot.cannotDeleteMessage}
          onDismiss={() => run((s) => s.dismissCannotDelete())}
        />
      )}
    </div>
  );
}
