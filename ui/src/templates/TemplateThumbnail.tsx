// A scanned leaf shown whole, with the one retry of the preview's background.

import { useState } from 'preact/hooks';
import { afterImageError, type ImageAttempt } from '../layout/BackgroundImage';

export interface TemplateThumbnailProps {
  src: string;
  alt: string;
  testId: string;
}

/**
 * Fitted without distortion. Unlike the preview's background, which hides
 * itself, a thumbnail that fails twice stays as the broken image: it is what
 * the user chose, and the empty frame tells them the file is missing. Give it
 * `key={src}` so another image starts without the previous one's retry.
 */
export function TemplateThumbnail({ src, alt, testId }: TemplateThumbnailProps) {
  const [attempt, setAttempt] = useState<ImageAttempt>({ src, retried: false });
  const onError = () =>
    setAttempt((failed) => {
      const next = afterImageError(failed);
      return next.src === null ? { src: failed.src, retried: true } : next;
    });
  return (
    <div class="template-thumbnail">
      <img src={attempt.src ?? src} alt={alt} data-testid={testId} draggable={false} onError={onError} />
    </div>
  );
}
