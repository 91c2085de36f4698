import type { AppSnapshot } from '../core/types';
import { ChequePreview } from '../layout/ChequePreview';
import { PrintDialog } from '../printing/PrintDialog';
import type { Run } from './App';
import { DueAlert } from './DueAlert';
import { ChequeForm } from './form/ChequeForm';
import { PrintBar } from './PrintBar';
import { CannotDeleteNotice, DeleteTemplateConfirmation } from './TemplateNotices';
import { Toast } from './Toast';
import { Toolbar } from './Toolbar';

interface MainWindowProps {
  snapshot: AppSnapshot;
  run: Run;
}

export function MainWindow({ snapshot, run }: MainWindowProps) {
  const { activeTemplate, canPrint, dueCount, preview } = snapshot;
  const onPrintClick = () => run((s) => s.onPrintClick());
  const onOpenRecords = () => run((s) => s.onOpenRecords());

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
      />
      <DueAlert dueCount={dueCount} onOpenRecords={onOpenRecords} />
      <main class="work-area">
        <section class="form-column" aria-label="Cheque details">
          <ChequeForm
            data={snapshot.currentCheque}
            skipPreprintedYear={preview.skipPreprintedYear}
            isManualWords={snapshot.isManualWords}
            savedPayees={snapshot.savedPayees}
            onChange={(cheque) => run((s) => s.onChange(cheque))}
            onToggleSkipYear={(skip) => run((s) => s.onToggleSkipYear(skip))}
            setIsManualWords={(manual) => run((s) => s.setIsManualWords(manual))}
            onDeleteSavedPayee={(name) => run((s) => s.onDeleteSavedPayee(name))}
            onSaveCheque={() => run((s) => s.onSaveCheque())}
            onResetForm={() => run((s) => s.onResetForm())}
            showNotice={(text) => run((s) => s.showToast(text))}
          />
        </section>
        <section class="preview-column" aria-label="Cheque preview">
          <div class="preview-frame">
            <ChequePreview
              data={snapshot.currentCheque}
              template={activeTemplate}
              skipPreprintedYear={preview.skipPreprintedYear}
              fontSizeScale={preview.fontSizeScale}
              addStarProtection={preview.addStarProtection}
              dateBoxWidth={preview.dateBoxWidth}
              dateStartX={preview.dateStartX}
              dateStartY={preview.dateStartY}
              amountX={preview.amountX}
              amountY={preview.amountY}
              crossingX={preview.crossingX}
              crossingY={preview.crossingY}
            />
            <PrintBar activeTemplate={activeTemplate} canPrint={canPrint} onPrintClick={onPrintClick} />
          </div>
        </section>
      </main>
      {/* The dialogs lie over the window from here on, each above the one
          before: template editor, records browser, calendar, print dialog. */}
      <PrintDialog
        isOpen={snapshot.printDialogOpen}
        onClose={() => run((s) => s.onClose('printDialog'))}
        data={snapshot.currentCheque}
        template={activeTemplate}
        calibration={snapshot.calibration}
        onChangeCalibration={(calibration) => run((s) => s.onChangeCalibration(calibration))}
        onPrinted={() => run((s) => s.onPrinted())}
      />
      <Toast message={snapshot.toastMessage} />
      {snapshot.templatePendingDelete && (
        <DeleteTemplateConfirmation
          template={snapshot.templatePendingDelete}
          onCancel={() => run((s) => s.cancelDeleteTemplate())}
          onConfirm={() => run((s) => s.confirmDeleteTemplate())}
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
