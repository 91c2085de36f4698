// ESLint for the interface: the recommended JavaScript and TypeScript rules,
// and the boundary that keeps the WebAssembly core behind ui/src/core.
import js from '@eslint/js';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// Views reach the core through the modules of ui/src/core, never through the
// generated module or its .wasm file directly.
const GENERATED_CORE_IMPORTS = {
  patterns: [
    {
      group: ['**/core/generated', '**/core/generated/*', '**/*.wasm', '**/*.wasm?*'],
      message: 'Use the core through ui/src/core, not its generated module or WebAssembly file.',
    },
  ],
};

export default tseslint.config(
  { ignores: ['dist/', 'src/core/generated/'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    // The benchmarks and scripts beside the interface run in Node.
    files: ['**/*.{js,mjs}'],
    languageOptions: { globals: globals.node },
  },
  {
    files: ['src/**/*.{ts,tsx}'],
    ignores: ['src/core/**'],
    rules: {
      'no-restricted-imports': ['error', GENERATED_CORE_IMPORTS],
      'no-restricted-syntax': [
        'error',
        {
          selector: "NewExpression[callee.name='URL'] > Literal[value=/generated|\\.wasm/]",
          message: 'Use the core through ui/src/core, not its generated module or WebAssembly file.',
        },
      ],
    },
  },
);
