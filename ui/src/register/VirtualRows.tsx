import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';

interface VirtualRowsProps {
  /** How many rows the list has. */
  count: number;
  /** Every row's height in pixels (rows are laid out at fixed heights). */
  rowHeight: number;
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
export function VirtualRows({ count, rowHeight, children, resetKey }: VirtualRowsProps) {
  const viewport = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [height, setHeight] = useState(600);

  useLayoutEffect(() => {
    const element = viewport.current;
    if (!element) return undefined;
    const measure = () => setHeight(element.clientHeight || 600);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  useLayoutEffect(() => {
    if (viewport.current) viewport.current.scrollTop = 0;
    setScrollTop(0);
  }, [resetKey]);

  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - OVERSCAN);
  const rows = Math.min(count - first, Math.ceil(height / rowHeight) + 2 * OVERSCAN);

  return (
    <div class="virtual-rows" ref={viewport} onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}>
      <div class="virtual-rows-space" style={{ height: `${count * rowHeight}px` }}>
        <div class="virtual-rows-window" style={{ transform: `translateY(${first * rowHeight}px)` }}>
          {rows > 0 && children(first, rows)}
        </div>
      </div>
    </div>
  );
}
