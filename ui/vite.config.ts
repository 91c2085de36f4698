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

// Files the first drawing of the window waits for, asked for from the
// document's head so they load while the bundle is read and run: the core
// (compiled as it streams in) and the faces of the form fields and of the
// preview's date digits. Without this each one is asked for only once the
// code that needs it runs or the styles that name it are laid out.
const FIRST_DRAW_FILES: { test: RegExp; as: 'fetch' | 'font' }[] = [
  { test: /\.wasm$/, as: 'fetch' },
  { test: /^fonts\/Liberation(Sans-Regular|Sans-Bold|Mono-Bold)\.ttf$/, as: 'font' },
];

function preloadFirstDrawFiles(): Plugin {
  return {
    name: 'ledrimo-preload-first-draw',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, context) {
        const files = Object.keys(context.bundle ?? {});
        return FIRST_DRAW_FILES.flatMap(({ test, as }) =>
          files
            .filter((fileName) => test.test(fileName))
            .map((fileName) => ({
              tag: 'link',
              // Same mode and credentials as the fetch that uses it, so the preloaded answer is taken.
              attrs: { rel: 'preload', href: `./${fileName}`, as, crossorigin: '' },
              injectTo: 'head' as const,
            })),
        );
      },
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
  plugins: [printFontsLicence(), preloadFirstDrawFiles()],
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
