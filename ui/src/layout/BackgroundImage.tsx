// The scanned bank leaf behind the preview, with one retry for interfaces
// served from a sub-folder.

import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';

/** The path being shown (null once the image is given up) and whether the one retry is spent. */
export interface ImageAttempt {
  src: string | null;
  retried: boolean;
}

/**
 * What to show after the current path failed to load. Template paths are rooted
 * ("/bank-templates/BOC.jpeg"): the desktop host serves them from its own origin,
 * but a browser that opened the built interface from a sub-folder only finds them
 * relative to the document, so a rooted path gets one more try without its "/".
 */
export function afterImageError(attempt: ImageAttempt): ImageAttempt {
  if (attempt.retried || attempt.src === null || !attempt.src.startsWith('/')) {
    return { src: null, retried: true };
  }
  return { src: attempt.src.slice(1), retried: true };
}

export interface BackgroundImageProps {
  src: string;
  alt: string;
}

/** A copy of the scan at the size it is shown, behind an object URL. */
interface ShownCopy {
  url: string;
  width: number;
  height: number;
}

/**
 * Device pixels of an element as laid out, or as shown when an ancestor's
 * transform enlarges it. A transform that shrinks it is not followed: the
 * print dialog's turned cheque changes scale without a resize being reported,
 * and a copy made at the smaller scale would blur at the larger.
 */
function shownPixels(element: HTMLElement): { width: number; height: number } {
  const { offsetWidth, offsetHeight } = element;
  const box = element.getBoundingClientRect();
  // A quarter turn swaps the box's sides; the larger side carries the scale either way.
  const scale = Math.max(box.width, box.height) / Math.max(offsetWidth, offsetHeight, 1);
  const factor = Math.max(scale, 1) * (window.devicePixelRatio || 1);
  return { width: Math.round(offsetWidth * factor), height: Math.round(offsetHeight * factor) };
}

/**
 * The scan drawn once at the size it is shown, as an image of its own. The
 * scans are far larger than any preview (2912 × 1440 for a 672 pixel wide
 * cheque): shown as they are, the web view keeps the whole decoded scan in
 * memory (16 MiB) and scales it again for every part of the cheque it
 * redraws, which is at every keystroke. Null when no smaller copy can be made.
 */
async function copyAtShownSize(image: HTMLImageElement): Promise<ShownCopy | null> {
  const { width, height } = shownPixels(image);
  if (width <= 0 || height <= 0 || width * height >= image.naturalWidth * image.naturalHeight) return null;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) return null;
  // The filter the page itself scales an image with: the copy has the very pixels the scan showed.
  context.imageSmoothingQuality = 'low';
  context.drawImage(image, 0, 0, width, height);
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  canvas.width = 0;
  canvas.height = 0;
  return blob ? { url: URL.createObjectURL(blob), width, height } : null;
}

/** Resolves once the page is idle, or after a second at the latest. */
function afterFirstDraw(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestIdleCallback === 'function') requestIdleCallback(() => resolve(), { timeout: 1000 });
    else window.setTimeout(resolve, 200);
  });
}

/**
 * Stretched over the whole cheque; hidden when it cannot be loaded. Give it
 * `key={src}` so another template starts from its own path, not from the
 * previous one's retry. Once the scan has loaded it is replaced by a copy at
 * the size it is shown; when that size changes, the scan is shown again and
 * copied anew.
 */
export function BackgroundImage({ src, alt }: BackgroundImageProps) {
  // Which path is showing follows the browser's load events and is purely
  // visual, so it is the one piece of state the preview keeps.
  const [attempt, setAttempt] = useState<ImageAttempt>({ src, retried: false });
  const [copy, setCopy] = useState<ShownCopy | null>(null);
  const element = useRef<HTMLImageElement>(null);
  const copying = useRef(false);

  useEffect(() => {
    if (!copy) return undefined;
    const image = element.current;
    // A new size (the window resized) is copied from the scan again.
    const observer = new ResizeObserver(() => {
      if (!image) return;
      const shown = shownPixels(image);
      if (shown.width !== copy.width || shown.height !== copy.height) setCopy(null);
    });
    if (image) observer.observe(image);
    return () => {
      observer.disconnect();
      URL.revokeObjectURL(copy.url);
    };
  }, [copy]);

  const onLoad = (event: JSX.TargetedEvent<HTMLImageElement>) => {
    const image = event.currentTarget;
    if (copy || copying.current) return;
    copying.current = true;
    // The copy waits until the window has drawn itself: it is no part of the first draw.
    afterFirstDraw()
      .then(() => copyAtShownSize(image))
      .then((made) => {
        // A copy made for a view that has gone or moved on is not shown.
        if (made && element.current === image && image.getAttribute('src') === attempt.src) setCopy(made);
        else if (made) URL.revokeObjectURL(made.url);
      })
      .catch((error: unknown) => console.error('The background stays at its full size:', error))
      .finally(() => {
        copying.current = false;
      });
  };

  if (attempt.src === null) return null;
  return (
    <img
      ref={element}
      class="cheque-preview__background"
      data-testid="preview-background"
      src={copy?.url ?? attempt.src}
      alt={alt}
      draggable={false}
      onLoad={onLoad}
      onError={() => (copy ? setCopy(null) : setAttempt(afterImageError))}
    />
  );
}
