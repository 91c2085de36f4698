// The scanned bank leaf behind the preview, with one retry for interfaces
// served from a sub-folder.

import { useState } from 'preact/hooks';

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

/**
 * Stretched over the whole cheque; hidden when it cannot be loaded. Give it
 * `key={src}` so another template starts from its own path, not from the
 * previous one's retry.
 */
export function BackgroundImage({ src, alt }: BackgroundImageProps) {
  // Which path is showing follows the browser's load events and is purely
  // visual, so it is the one piece of state the preview keeps.
  const [attempt, setAttempt] = useState<ImageAttempt>({ src, retried: false });
  if (attempt.src === null) return null;
  return (
    <img
      class="cheque-preview__background"
      data-testid="preview-background"
      src={attempt.src}
      alt={alt}
      draggable={false}
      onError={() => setAttempt(afterImageError)}
    />
  );
}
