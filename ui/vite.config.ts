import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';

// The print's faces on screen come from Debian's fonts-liberation; they are
// copied into the build (fonts/) with their licence beside them.
const PRINT_FONTS_DIR = '/usr/share/fonts/truetype/liberation';
const PRINT_FONTS_LICENCE = '/usr/share/doc/fonts-liberation/copyright';

function printFontsLicence(): Plugin {
  return {
    name: 'ledrimo-print-fonts-licence',
    apply: 'build',
    generateBundle() {
      this.emitFile({
        type: 'asset',
        fileName: 'fonts/LICENSE-Liberation.txt',
        source: readFileSync(PRINT_FONTS_LICENCE),
      });
    },
  };
}

export default defineConfig({
  // Relative URLs, so the built interface works from any folder or static server.
  base: './',
  // Icons, manifest, static pages and bank images are copied into the build,
  // so the built interface is complete on its own (browser and desktop alike).
  publicDir: '../assets',
  resolve: {
    alias: [{ find: /^@print-fonts\//, replacement: `${PRINT_FONTS_DIR}/` }],
  },
  plugins: [printFontsLicence()],
  server: {
    fs: { allow: ['..', PRINT_FONTS_DIR] },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
    rollupOptions: {
      output: {
        // The fonts keep their names, next to their licence.
        assetFileNames: (asset) =>
          asset.names.some((name) => name.endsWith('.ttf')) ? 'fonts/[name][extname]' : 'assets/[name]-[hash][extname]',
      },
    },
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
