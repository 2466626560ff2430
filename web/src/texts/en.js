// The page's texts in English. A text with values is a function of them; the keys are the same in
// every language (ru.js). A count's noun takes its plural form from Intl.PluralRules (plural.js).
import { pluralOf } from '../plural.js';
import { chainName, grouped } from '../work/words.js';

const nth = (n) => (n ? `, the ${n} number,` : '');

const plural = (n, one, other) => (pluralOf('en', n) === 'one' ? one : other);
const WIDE_NAMES = { utf16le: 'UTF-16 (little-endian)', utf16be: 'UTF-16 (big-endian)',
                     utf32le: 'UTF-32 (little-endian)', utf32be: 'UTF-32 (big-endian)' };
const hex = (bytes) => bytes.map((byte) => byte.toString(16).toUpperCase().padStart(2, '0')).join(' ');

export default {
  'page.title': 'matchain: the order in which to multiply a chain of matrices',
  'page.intro': 'Finds the cheapest order in which to multiply a chain of matrices M1, M2, … Type ' +
    'the chain\'s dimensions below, or open a file of them, then run it: the page shows the least ' +
    'number of multiplications, the cheapest order and how it is found. Everything runs in this ' +
    'page; nothing leaves your computer.',
  'page.language': 'Language',
  'box.label': 'The chain\'s dimensions',
  'box.hint': 'Whole numbers separated by spaces or line ends, as 30 35 15 5: matrix Mi has the ' +
    'i-th number as rows and the (i+1)-th as columns, so N numbers are a chain of N\u00a0−\u00a01 ' +
    'matrices; two numbers or more.',
  'drop.hint': 'or drop one here',
  'drop.now': 'Drop the file to open and run it',
  'run.button': 'Run',
  'run.keys': (keys) => `Run (${keys})`,
  'run.cancel': 'Cancel',
  'run.running': 'Running…',
  'run.cancelled': (n) => `Cancelled: the run for ${grouped('en', n)} ` +
    `${plural(n, 'matrix', 'matrices')} was ended before its answer, so no answer is shown. Run ` +
    'starts it again.',
  'run.answer': (n, count) => `Least count for ${chainName(1, n)}: ${grouped('en', count)} ` +
    `${plural(count, 'multiplication', 'multiplications')}.`,
  'run.failed': (words) => words,
  'run.exitCode': (code) => `Exit code: ${code}`,
  'run.few': (count) => `There is ${count === 0 ? 'no number' : 'one number'} here, and a chain ` +
    'needs at least two: N numbers are the dimensions of N\u00a0−\u00a01 matrices. Nothing was run.',
  'earlier.running': 'Until this run ends, what is below is the answer to the earlier input, ' +
    'not to this one.',
  'earlier.edited': 'What is below is the answer to the input as it was before the box changed: ' +
    'Run gives the answer to what it holds now.',
  'progress.label': 'Working out the chain',
  'console.first': (count, code) => 'This is the nine-matrix console program\'s own run, which ' +
    `reads only the first ten numbers (exit code ${code}); the chain's answer is above.`,
  'console.missing': (count, code) => 'This is the nine-matrix console program\'s own run, which ' +
    `reads ten numbers; it had ${count} and took the missing ${10 - count} as 0 (exit code ${code}). ` +
    'The chain\'s answer is above.',
  'copy.button': 'Copy',
  'copy.done': 'Copied.',
  'copy.refused': 'The browser did not let the page copy it:',
  'save.report': 'Save the report (.txt)',
  'save.json': 'Save the answer (.json)',
  'save.products': 'Save the products (.csv)',
  'save.cost': 'Save the cost table (.csv)',
  'save.split': 'Save the cut table (.csv)',
  'save.dims': (numbers, n) => `The dimensions, ${grouped('en', numbers)} numbers for ` +
    `${grouped('en', n)} ${plural(n, 'matrix', 'matrices')}:`,
  'save.leftToRight': 'Count left to right',
  'save.worst': 'Count of the costliest order',
  'save.method': 'Method',
  'save.dp': 'dynamic programming over every sub-chain (Cormen, Leiserson, Rivest and Stein, ' +
    'Introduction to Algorithms, §15.2), on a tie the largest cut',
  'save.huShing': 'Hu and Shing\'s method (T. C. Hu and M. T. Shing, SIAM J. Comput. 11 (1982) ' +
    'and 13 (1984))',
  'save.productsHead': ['Step', 'Left from', 'Left to', 'Right from', 'Right to', 'Rows', 'Columns',
                        'Multiplications'],
  'save.productsInOrder': 'The products, in the order to compute them:',
  'save.input': 'Save the input as a file',
  'file.label': 'Open a file…',
  'link.text': 'Link to this input',
  'link.local': '(it opens this copy of the page, on this computer only)',
  'link.tooLong': (size) => `This input (${size}) is too long to share as a link (browsers keep ` +
    'links of up to about 32 KB); save it as a file instead.',
  'link.damaged': 'The link was damaged: it is opened as far as it could be read.',
  'output.heading': 'The program\'s own output',
  'report.heading': 'Failure report',
  'wasm.missing': 'This browser runs no WebAssembly (it may be switched off here), so the ' +
    'program cannot run in this page. The downloads for Windows and Linux work without it.',
  'wasm.failed': (why) => `The program could not be started in this browser (${why}). The ` +
    'downloads for Windows and Linux work without it.',
  'big.note': (name, size) => `${name} (${size}) is too large for the box: the program reads ` +
    'its bytes as they are, until you type in the box. Its first lines:',
  'big.unnamed': 'The input',
  'bytes.bom8': 'This input begins with a UTF-8 byte-order mark (EF BB BF), which the program ' +
    'reads as bytes, not as a mark: save the file as UTF-8 without BOM.',
  'bytes.wide': (encoding, mark) => `This input is ${WIDE_NAMES[encoding]}` +
    (mark ? `: it begins with that byte-order mark (${hex(mark)})` : ', with no byte-order mark: NULs stand between its characters') +
    '. The program reads one byte as one character, so it does not read the numbers as written. ' +
    'Save the file as UTF-8 (in Notepad: File, Save as, Encoding: UTF-8) and open it again.',
  'bytes.nul': (count) => `It holds ${count} NUL ${count === 1 ? 'byte' : 'bytes'}, shown as ␀.`,
  'bytes.notInBox': 'The box shows these bytes; if you edit it, the page runs what the box then holds.',
  'size.bytes': (n) => `${n.toLocaleString('en')} ${n === 1 ? 'byte' : 'bytes'}`,
  'size.kb': (n) => `${n.toLocaleString('en', { maximumFractionDigits: 1 })} KB`,
  'size.mb': (n) => `${n.toLocaleString('en', { maximumFractionDigits: 1 })} MB`,

  // The work: answer, tree, table, steps, gloss, failure (web/src/work/)
  'work.answer': 'The answer',
  'work.least': (chain) => `Least count for ${chain}`,
  'work.leastCount': 'Least count',
  'work.cheapest': 'Cheapest order',
  'work.cheapestOurs': 'A cheapest order, the program\'s',
  'work.oursRule': 'on a tie, the largest cut',
  'work.cheapestTextbook': 'A cheapest order, the textbook\'s',
  'work.textbookRule': 'on a tie, the smallest cut, as in Cormen, Leiserson, Rivest and Stein, ' +
    'Introduction to Algorithms, §15.2',
  'work.ties': (ways, count, n) => `${ways} ${plural(n, 'bracketing reaches', 'bracketings reach')} ` +
    `the least count, ${count}. Both orders above are among them and both are right: they differ ` +
    'only in which of equally cheap cuts they keep.',
  'work.leftToRight': 'Left to right',
  'work.worst': 'Costliest order',
  'work.multiplications': (count) => plural(count, 'multiplication', 'multiplications'),
  'work.times': (times) => `${times} times the least`,
  'work.more': (more) => `${more} more than the least`,
  'work.asLeast': 'as few as the least',
  'work.notPositive': 'Dimensions of 0 or below are taken as they are, so a count can be 0 or ' +
    'negative and the least count is the least of the sums:',
  'work.zeros': 'A dimension of 0 is taken as it is: a matrix with no rows or no columns costs ' +
    'nothing to multiply, so a count can be 0:',
  'work.readAs': (read) => `Read as: ${read.join('; ')}.`,
  'work.readOne': (text, value, hex) => `${text} as ${value}${hex ? ' (hexadecimal)' : ''}`,
  'work.dimension': (name, value, where) => `${name} = ${value}, ${where}`,
  'work.rowsOf': (matrix) => `the rows of ${matrix}`,
  'work.colsOf': (matrix) => `the columns of ${matrix}`,
  'work.colsRows': (left, right) => `the columns of ${left} and the rows of ${right}`,
  'work.lowMore': (more) => `And ${more} more.`,
  'work.orderLong': (length) => `The order is ${length} characters long: about its first and last ` +
    '600 are shown. Copy or save it whole below.',
  'work.orderBox': (length) => `The order, ${length} characters`,
  'work.take': 'Copy the cheapest order, or save the whole answer:',
  'work.products': (count) => (count === 1 ? 'The one product to compute'
    : `The ${count} products, in the order to compute them`),
  'work.productsCaption': 'Each product of the cheapest order, after the two it is made of',
  'work.productsHead': ['Step', 'Left factor', 'Right factor', 'Size', 'Multiplications'],
  'work.productsTotal': 'In all, the least count',
  'work.tableCsv': 'Its cost table and cut table can be saved as CSV instead:',
  'work.huShing': 'Found by Hu and Shing\'s method, which gives the least count of a long chain ' +
    'quickly but not the costliest order.',
  'work.noTables': (count) => 'The cost table and its steps come from the program\'s tables, which ' +
    `it gives for chains of up to 100 matrices; this one has ${count}. The outline above shows its order.`,
  'work.treeLimit': (count, limit) => `The tree is drawn for chains of up to ${limit} matrices, ` +
    `whose text stays legible; this one has ${count}. The outline above is the same tree, branch by branch.`,
  'work.tableLimit': (count, limit) => `The cost table and its steps are drawn for chains of up to ${limit} ` +
    `matrices; this one has ${count}.`,
  'work.outline': 'The cheapest order as an outline',
  'work.outlineNote': 'Each row is a sub-chain of the cheapest order: its matrices, its size and the ' +
    'multiplications it takes in all. Open a row to see the two it is the product of (the arrow keys ' +
    'move, Right opens, Left closes), or find a matrix.',
  'work.outlineReading': 'Laying out the outline…',
  'work.outlineFind': 'Find a matrix',
  'work.outlineFindButton': 'Find',
  'work.outlineFound': (matrix, depth) => `${matrix} is on level ${depth}; the rows on the way to it are open.`,
  'work.outlineNone': (asked, chain) => `“${asked}” is not a matrix of this chain: type one of ${chain}, as M3 or 3.`,
  'work.outlineAbove': (rows) => `${rows} open rows above are not shown: move up to them.`,
  'work.outlineBelow': (rows) => `${rows} open rows below are not shown: move down to them, or close a row.`,
  'work.matrixCount': 'Matrices',
  'work.prefixes': 'Every prefix',
  'work.matrices': 'Matrices',
  'work.tree': 'The cheapest order as a tree',
  'work.treeOf': 'Tree of',
  'work.treePicked': (chain) => `${chain}, picked in the table`,
  'work.treeTitle': (chain) => `The cheapest order of ${chain} as a tree`,
  'work.zoom.fit': 'Fit to width',
  'work.zoom.out': 'Zoom out',
  'work.zoom.in': 'Zoom in',
  'work.treeNote': 'Each leaf is a matrix and its size; each product shows its size and the ' +
    'multiplications it adds.',
  'work.table': 'The cost table',
  'work.tableNote': 'Row Mi, column Mj: the least count of Mi … Mj and its cut k, that is ' +
    '(Mi … Mk)(Mk+1 … Mj). Pick a cell (the arrow keys move, Enter picks) to see its tree and ' +
    'the two cells it is built from.',
  'work.tableCaption': 'Least count and cut of every sub-chain',
  'work.corner': 'From \\ to',
  'work.cornerSaid': 'Row: the first matrix; column: the last',
  'work.cut': (k) => `k = ${k}`,
  'work.legend': 'Shading, by count:',
  'work.legendLeast': (count) => `least ${count}`,
  'work.legendMost': (count) => `most ${count}`,
  'work.pickedCell': (chain, count, n) => `${chain}: ${count} ${plural(n, 'multiplication', 'multiplications')}.`,
  'work.pickedLater': (chain, step) => `${chain} is not filled yet at this step; step ${step} fills it.`,
  'work.builtFrom': (left, right) => `It is the product of ${left} and ${right}, whose cells are marked.`,
  'work.mark.picked': 'the cell picked',
  'work.mark.part': 'the two cells it is built from',
  'work.mark.current': 'the cell the steps are filling',
  'work.mark.later': 'a cell the steps have not filled yet, left blank',
  'work.part': 'a part of the picked cell',
  'work.steps': 'Step by step',
  'work.stepsNote': 'The program fills the table one cell at a time, the shortest sub-chains ' +
    'first; a single matrix costs 0. For every cut k the cell tries m[i,k] + m[k+1,j] + ' +
    'p(i−1)·p(k)·p(j) and keeps the least.',
  'work.play': 'Play',
  'work.pause': 'Pause',
  'work.step': 'Step',
  'work.stepOf': (step, total, chain) => `Step ${step} of ${total}: ${chain}`,
  'work.later': 'not filled yet',
  'work.chosen': 'chosen',
  'work.tie': (cuts, cut) => `The cuts ${cuts} give the same least count: among equally cheap ` +
    `cuts the program keeps the largest, k = ${cut}.`,
  'work.gloss': "The program's output, explained",
  'work.glossRead': '“Reading the data from the file mat”, then the ten dimensions as read, each ' +
    'in four places: one of four characters or more (1000, −300) runs into the one before it, as ' +
    '10002000 for 1000 and 2000. That is how the program writes them, kept as it is.',
  'work.glossList': '“Intermediate result”: line J is the best cut of M1 … MJ, “1 K K+1 J” ' +
    'meaning (M1 … MK)(MK+1 … MJ); among equally cheap cuts the largest is listed. Each line ' +
    'leads to its cell of the table.',
  'work.glossLine': (chain, parts) => `${chain} = ${parts}`,
  'work.alone': 'M1 alone, no cut',
  'work.glossFinal': '“Final result”: the console program\'s overlay of the prefix cuts, which lays ' +
    'the cuts of all nine prefixes over one another.',
  'work.glossNot': 'It is not a cheapest order of M1 … M9; the program\'s is',
  'work.glossSame': (ours) => `Here it is also a cheapest order of M1 … M9${ours ? ', the program\'s own' : ''}.`,
  'work.glossButton': (j, cut) => `Line ${j}, ${cut}: the cell of ${chainName(1, j)}`,

  // How the answer is found (work/method.js)
  'method.heading': 'How the least count is found',
  'method.cost': 'Multiplying a p×q matrix by a q×r one takes p·q·r multiplications of numbers and ' +
    'gives a p×r matrix: 30×35 by 35×15 takes 30·35·15 = 15,750. However a chain is bracketed, ' +
    'its product is the same, but the number of multiplications differs, often many times over.',
  'method.recurrence': 'Let m[i,j] be the least count of Mi … Mj, where Mi is p(i−1)×p(i). One ' +
    'matrix costs nothing: m[i,i] = 0. Otherwise its last product cuts it at some k, i ≤ k < j, ' +
    'into (Mi … Mk)(Mk+1 … Mj), and its cost is that of the two parts plus that last product: m[i,j] is the least, over ' +
    'every k, of m[i,k] + m[k+1,j] + p(i−1)·p(k)·p(j).',
  'method.order': 'Each cell needs only shorter sub-chains, so the table is filled by length: all ' +
    'pairs first, then all triples, and so on up to the whole chain; for n matrices that is ' +
    'n(n−1)/2 cells and about n³/6 cuts tried. “Step by step” shows it.',
  'method.ties': 'Where two cuts give the same least count, either is right. This program keeps ' +
    'the largest such k; the textbook, Cormen, Leiserson, Rivest and Stein, Introduction to ' +
    'Algorithms (§15.2, “Matrix-chain multiplication”), keeps the smallest. The count is the same; ' +
    'the orders can differ.',
  'method.huShing': 'A long chain is ordered by T. C. Hu and M. T. Shing\'s method (“Computation ' +
    'of matrix chain products”, SIAM J. Comput. 11 (1982) and 13 (1984)), which sees the chain as ' +
    'a polygon to be cut into triangles and finds the least count in O(n log n) time. A chain ' +
    'with a dimension of 0 it cuts at its first 0; it gives no costliest order and no tables.',
  'method.which': 'The page uses dynamic programming for chains of up to 100 matrices, and for ' +
    'chains of up to 2,000 with a dimension below 1, and Hu and Shing\'s method for the others. The ' +
    'outline shows the order of any chain; the program gives its tables for up to 100 matrices; the ' +
    'page draws the tree for up to 60, and the cost table, the steps and the products for up to 30.',
  'work.quote': (text) => `“${text}”`,
  'work.failed': 'The run failed',
  'work.badToken': (token, line, column, why, n) =>
    `${token}${nth(n)} on line ${line}, column ${column} is not a number: ${why}.`,
  'work.outOfRange': (token, line, column, why, n) =>
    `${token}${nth(n)} on line ${line}, column ${column} is a number out of range: ${why}.`,
  'work.negative': (token, line, column, n, name, where) =>
    `${token}${nth(n)} on line ${line}, column ${column} is a negative dimension (${name}, ${where}): ` +
    'a matrix has 0 rows or more, and 0 columns or more.',
  'work.hintList': (separator, example) => `Separate the numbers with spaces or line ends, not ${separator}: ` +
    `${example}.`,
  'work.hintPairs': (rows, cols) => `Type each dimension once, not as rows×columns pairs: ${rows}×${cols} ` +
    `followed by ${cols}×15 is typed ${rows} ${cols} 15.`,
  'work.whyLong': 'a number is at most 32 bytes long, and this one is longer',
  'work.whySignAlone': (sign) => `${sign} is a sign alone, and a sign needs digits after it`,
  'work.whyPrefixAlone': (prefix) => `no digits follow ${prefix}, so there is no number to read`,
  'work.whyLetter': (letter) => `${letter} is a letter; a dimension is written in digits, as 35`,
  'work.whyBom': 'it holds a byte-order mark (U+FEFF, the bytes EF BB BF), which the box does not ' +
    'show; save the file as UTF-8 without BOM, or delete the invisible character in front of the number',
  'work.whyDigit': (char) => `${char} is not a decimal digit`,
  'work.whyHexDigit': (char) => `${char} is not a hexadecimal digit`,
  'work.whyRange': 'a decimal number lies within −2,147,483,648 … 2,147,483,647',
  'work.whyHexRange': 'a hexadecimal number has at most 8 digits after its leading zeros ($FFFFFFFF)',
  'work.stopped': (message, at) => `The program stopped: ${message} (check ${at}).`,
  'work.noAnswer': (code) => `The program stopped with exit code ${code} and wrote no answer.`,
  'work.stoppedChain': 'The program stopped:',
  'work.pastLimit': (matrices, limit, dimension, value) => 'The method orders chains of up to ' +
    `${limit} matrices; this one has ${matrices} matrices${dimension ? `, and ${dimension} = ${value}` : ''}.`,
  'work.place': 'Its line, the token marked',
  'work.reportMeans': () => '',
  'work.select': 'Select it in the box',
  'work.report': "The program's report",
};
