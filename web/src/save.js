// Copying and saving what is too long to show or to carry in a link: a button that copies a text
// to the clipboard and says how that went, and one that saves bytes or a text as a file.
import { html } from './work/dom.js';

// Saves `data` (a string or bytes) as the file `name`, as a download.
export function saveAs(name, data) {
  const url = URL.createObjectURL(new Blob([data], { type: 'text/plain' }));
  const anchor = html('a', { href: url, download: name, hidden: true });
  document.body.append(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);  // the download has begun by then
}

// A "Save" button for `data()` as `name`.
export function saveButton(label, name, data) {
  const button = html('button', { type: 'button', class: 'save' }, label);
  button.addEventListener('click', () => saveAs(name, data()));
  return button;
}

// A "Copy" button for `text` and the line that says whether the browser took it.
export function copyButton(say, text) {
  const said = html('span', { class: 'copy-said', role: 'status' });
  const button = html('button', { type: 'button', class: 'copy' }, say('copy.button'));
  button.addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(text);
      said.textContent = say('copy.done');
    } catch (error) {  // the browser's reason, in its words, beside the page's
      said.replaceChildren(`${say('copy.refused')} `,
                           html('span', { lang: 'en' }, String(error?.message ?? error)));
    }
  });
  return [button, ' ', said];
}
