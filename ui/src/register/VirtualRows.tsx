import type { ComponentChildren, JSX } from 'preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';

interface VirtualRowsProps {
  /** How many rows the list has. */
  count: number;
  /** Every row's height in pixels (rows are laid out at fixed heights). */
  rowHeightPx: number;
  /** Draws rows [first, first + rows) of the list. */
  children: (first: number, rows: number) => ComponentChildren;
  /** Changes whenever the list's content changes, so the view scrolls back to the top. */
  resetKey: string;
}

// Extra rows above and below the visible ones, so fast scrolling shows no gaps.
const OVERSCAN = 6;

/**
 * One scrolling list of any length: only the rows in sight are drawn, so a
 * register of a hundred thousand cheques scrolls as lightly as ten.
 */
export function VirtualRows({ count, rowHeightPx, children, resetKey }: VirtualRowsProps) {
  const viewport = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [height, setHeight] = useState(600);
  // Where the list was last scrolled to, as its scroll events told. Asking
  // the element instead (clientHeight, scrollTop) would make the browser lay
  // out the whole dialog then and there, in the middle of a redraw, and once
  // more after it: with long lists that doubled the cost of every filter,
  // search and sort.
  const scrolledTo = useRef(0);

  useLayoutEffect(() => {
    const element = viewport.current;
    if (!element) return undefined;
    // The observer reports the size the next layout gives, before that frame is drawn.
    const observer = new ResizeObserver(([entry]) => setHeight(entry?.contentRect.height || 600));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  useLayoutEffect(() => {
    if (scrolledTo.current === 0) return;
    scrolledTo.current = 0;
    if (viewport.current) viewport.current.scrollTop = 0;
    setScrollTop(0);
  }, [resetKey]);

  const onScroll = (event: JSX.TargetedUIEvent<HTMLDivElement>) => {
    scrolledTo.current = event.currentTarget.scrollTop;
    setScrollTop(scrolledTo.current);
  };

  const first = Math.max(0, Math.floor(scrollTop / rowHeightPx) - OVERSCAN);
  const rows = Math.min(count - first, Math.ceil(height / rowHeightPx) + 2 * OVERSCAN);

  return (
    <div class="virtual-rows" ref={viewport} onScroll={onScroll}>
      <div class="virtual-rows-space" style={{ height: `${count * rowHeightPx}px` }}>
        <div class="virtual-rows-window" style={{ transform: `translateY(${first * rowHeightPx}px)` }}>
          {rows > 0 && children(first, rows)}
        </div>
      </div>
    </div>
  );
}
