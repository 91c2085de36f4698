import { defineConfig } from 'vitest/config';

export default defineConfig({
  // Relative URLs, so the built interface works from any folder or static server.
  base: './',
  // Icons, manifest, static pages and bank images are copied into the build,
  // so the built interface is complete on its own (browser and desktop alike).
  publicDir: '../assets',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
  },
  esbuild: {
    jsx: 'automatic',
    jsxImportSource: 'preact',
  },
  test: {
    environment: 'node',
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
  },
});
