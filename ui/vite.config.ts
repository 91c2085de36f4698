import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';

// The print's faces come from Debian's fonts-liberation and fonts-noto-core;
// they are copied into the build (fonts/) with their licences beside them.
const PRINT_FONTS_DIR = '/usr/share/fonts/truetype/liberation';
const NOTO_FONTS_DIR = '/usr/share/fonts/truetype/noto';
const PRINT_FONT_LICENCES = {
  'fonts/LICENSE-Liberation.txt': '/usr/share/doc/fonts-liberation/copyright',
  'fonts/LICENSE-Noto.txt': '/usr/share/doc/fonts-noto-core/copyright',
};

function printFontsLicence(): Plugin {
  return {
    name: 'ledrimo-print-fonts-licence',
    apply: 'build',
    generateBundle() {
      for (const [fileName, licence] of Object.entries(PRINT_FONT_LICENCES)) {
        this.emitFile({ type: 'asset', fileName, source: readFileSync(licence) });
      }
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
    alias: [
      { find: /^@print-fonts\//, replacement: `${PRINT_FONTS_DIR}/` },
      { find: /^@noto-fonts\//, replacement: `${NOTO_FONTS_DIR}/` },
    ],
  },
  plugins: [printFontsLicence()],
  server: {
    fs: { allow: ['..', PRINT_FONTS_DIR, NOTO_FONTS_DIR] },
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
