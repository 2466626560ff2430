// Copying and saving: a button that copies a text to the clipboard and says how that went, and a
// download of bytes or a text as a file.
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

// A "Copy" button for `text`, what goes after it (`beside`), and then the line that says whether
// the browser took it, last, so that it moves nothing as it appears.
export function copyButton(say, text, beside = []) {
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
  return [button, ' ', ...beside, said];
}
