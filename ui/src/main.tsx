import { render } from 'preact';
import { openKeyValueStore } from './bridge/store';
import { loadCore } from './core/core';
import { App } from './window/App';
import { clearOldOfflineCopies } from './window/startup';
import { localDateText } from './window/today';
import './window/tokens.css';
import './window/controls.css';
import './window/main-window.css';
import './window/dialogs.css';

clearOldOfflineCopies();

const root = document.getElementById('root');
if (root) {
  const core = loadCore();
  Promise.all([core, openKeyValueStore(localDateText(new Date()), core)])
    .then(([core, store]) => render(<App core={core} store={store} />, root))
    .catch((error: unknown) => {
      console.error('Ledrimo could not start:', error);
      root.textContent = 'Ledrimo could not start. Please restart the program.';
    });
}
