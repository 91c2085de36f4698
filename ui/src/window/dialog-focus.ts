// Keyboard focus for every dialog and notice of the window.
//
// The dialogs are stacked: the print dialog can lie over the calendar, a
// confirmation over the template editor. Only the topmost one takes keys:
// Tab and Shift+Tab cycle through its controls, Escape closes it when it may
// be closed that way. Closing a dialog gives focus back to whatever opened it.
// Which elements take focus, and in which order, is left to `tabbable`.

import type { RefObject } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import { tabbable } from 'tabbable';

interface OpenDialog {
  element: HTMLElement;
  /** Gets focus back when the dialog closes. */
  opener: HTMLElement | null;
  /** Absent for notices that only their own buttons close. */
  escape: () => (() => void) | undefined;
}

/** Open dialogs, bottom first. */
const stack: OpenDialog[] = [];

const topmost = (): OpenDialog | undefined => stack[stack.length - 1];

function focusedElement(): HTMLElement | null {
  const active = document.activeElement;
  return active instanceof HTMLElement && active !== document.body ? active : null;
}

/** The next (or previous) control after `from` in the dialog, wrapping at both ends. */
function nextControl(dialog: HTMLElement, from: Element | null, backward: boolean): HTMLElement | undefined {
  const controls = tabbable(dialog) as HTMLElement[];
  const at = from ? controls.indexOf(from as HTMLElement) : -1;
  if (at >= 0) return controls[(at + (backward ? controls.length - 1 : 1)) % controls.length];
  // Focus on the dialog itself or on something that Tab does not reach:
  // continue from its place in the document.
  if (from && from !== dialog && dialog.contains(from)) {
    const following = (control: HTMLElement) =>
      (from.compareDocumentPosition(control) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
    const next = backward ? controls.filter((c) => !following(c)).pop() : controls.find(following);
    if (next) return next;
  }
  return backward ? controls[controls.length - 1] : controls[0];
}

function onKeyDown(event: KeyboardEvent) {
  const top = topmost();
  if (!top || event.defaultPrevented) return;
  if (event.key === 'Tab' && !event.altKey && !event.ctrlKey && !event.metaKey) {
    event.preventDefault();
    nextControl(top.element, document.activeElement, event.shiftKey)?.focus();
  } else if (event.key === 'Escape') {
    // A search field clears itself first.
    const target = event.target;
    if (target instanceof HTMLInputElement && target.type === 'search' && target.value !== '') return;
    const close = top.escape();
    if (!close) return;
    event.preventDefault();
    close();
  }
}

function openDialog(dialog: OpenDialog, initial: HTMLElement) {
  // The opener may have gone with a dialog that closed just before (the
  // register's "Print" closes the register); that one gave focus back already.
  if (!dialog.opener?.isConnected) dialog.opener = focusedElement();
  if (stack.length === 0) document.addEventListener('keydown', onKeyDown);
  stack.push(dialog);
  initial.focus();
}

function closeDialog(dialog: OpenDialog) {
  const at = stack.indexOf(dialog);
  if (at < 0) return;
  stack.splice(at, 1);
  if (stack.length === 0) document.removeEventListener('keydown', onKeyDown);
  // A dialog opened from this one (the print dialog from the register's
  // "Print") hands focus back to where this one came from.
  for (const above of stack.slice(at)) {
    if (!above.opener || !above.opener.isConnected || dialog.element.contains(above.opener)) above.opener = dialog.opener;
  }
  if (at < stack.length) return;
  const top = topmost();
  const opener = dialog.opener;
  if (opener?.isConnected && (!top || top.element.contains(opener))) opener.focus();
  else top?.element.focus();
}

export interface DialogFocusOptions {
  /** What Escape does; without it Escape leaves the dialog open. */
  onEscape?: () => void;
  /** The control that gets focus on opening; else the dialog itself. */
  initialFocus?: RefObject<HTMLElement>;
}

/**
 * Gives a dialog the keyboard while it is open: put the returned ref on the
 * dialog's element. The dialogs stay mounted while closed and draw nothing,
 * so opening and closing follow `isOpen`.
 */
export function useDialogFocus<T extends HTMLElement = HTMLDivElement>(
  isOpen: boolean,
  options: DialogFocusOptions = {},
): RefObject<T> {
  const ref = useRef<T>(null);
  const escape = useRef(options.onEscape);
  escape.current = options.onEscape;
  // The opener is read while drawing the opened dialog, before the element
  // that had focus can be replaced (as "List View" is by the list).
  const opener = useRef<HTMLElement | null>(null);
  const wasOpen = useRef(false);
  if (isOpen && !wasOpen.current) opener.current = focusedElement();
  wasOpen.current = isOpen;
  const initialFocus = options.initialFocus;

  useLayoutEffect(() => {
    const element = ref.current;
    if (!isOpen || !element) return undefined;
    if (!element.hasAttribute('tabindex')) element.tabIndex = -1;
    const dialog: OpenDialog = { element, opener: opener.current, escape: () => escape.current };
    openDialog(dialog, initialFocus?.current ?? element);
    return () => closeDialog(dialog);
  }, [isOpen]);

  return ref;
}
