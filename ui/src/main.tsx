import { render } from 'preact';
import { loadCore } from './core/core';
import { App } from './window/App';
import './window/app.css';

const root = document.getElementById('root');
if (root) {
  loadCore()
    .then((core) => render(<App core={core} />, root))
    .catch((error: unknown) => {
      console.error('The cheque engine could not be loaded:', error);
      root.textContent = 'The cheque engine could not be loaded. Please restart Ledrimo.';
    });
}
