// The page's texts in English. A text with values is a function of them; the keys are the same in
// every language (ru.js).
export default {
  'page.title': 'matchain: the order in which to multiply a chain of nine matrices',
  'page.intro': 'Works out an order in which to multiply a chain of nine matrices M1 … M9. Put ' +
    'the chain\'s ten dimensions in mat.txt below, then run it: it lists the best cut of every ' +
    'prefix and a bracketed product built from them. Everything runs in this page; nothing ' +
    'leaves your computer.',
  'page.language': 'Language',
  'box.label': 'mat.txt',
  'box.hint': 'Ten whole numbers, the dimensions of the chain, separated by spaces or line ends: ' +
    'matrix Mi has the i-th number as rows and the (i+1)-th as columns.',
  'run.button': (keys) => `Run (${keys})`,
  'run.cancel': 'Cancel',
  'run.running': 'Running…',
  'run.cancelled': 'Cancelled: the run was ended.',
  'run.exitCode': (code) => `Exit code: ${code}`,
  'file.label': 'Load a mat.txt from disk:',
  'link.text': 'Link to this input',
  'link.tooLong': (size) => `This input (${size}) is too long to share as a link.`,
  'link.damaged': 'The link was damaged: it is opened as far as it could be read.',
  'output.heading': 'Output',
  'report.heading': 'Failure report',
  'wasm.missing': 'This browser runs no WebAssembly (it may be switched off here), so the ' +
    'program cannot run in this page. The downloads for Windows and Linux work without it.',
  'wasm.failed': (why) => `The program could not be started in this browser (${why}). The ` +
    'downloads for Windows and Linux work without it.',
  'big.note': (name, size) => `${name} (${size}) is too large to edit here: its bytes are run ` +
    'as they are. Its first lines:',
  'big.unnamed': 'The input',
  'bytes.bom8': 'This file begins with a UTF-8 byte-order mark (EF BB BF); the program reads ' +
    'those bytes as they are.',
  'bytes.bom16le': 'This file begins with a UTF-16 (little-endian) byte-order mark (FF FE): it ' +
    'is UTF-16, which the program reads as bytes, not as text.',
  'bytes.bom16be': 'This file begins with a UTF-16 (big-endian) byte-order mark (FE FF): it ' +
    'is UTF-16, which the program reads as bytes, not as text.',
  'bytes.nul': (count) => `It holds ${count} NUL ${count === 1 ? 'byte' : 'bytes'}, shown as ␀.`,
  'bytes.notInBox': 'The box shows the file\'s bytes; editing it runs what the box holds instead.',
  'size.bytes': (n) => `${n.toLocaleString('en')} ${n === 1 ? 'byte' : 'bytes'}`,
  'size.kb': (n) => `${n.toLocaleString('en', { maximumFractionDigits: 1 })} KB`,
  'size.mb': (n) => `${n.toLocaleString('en', { maximumFractionDigits: 1 })} MB`,

  // The work: answer, tree, table, steps, gloss, failure (web/src/work/)
};
