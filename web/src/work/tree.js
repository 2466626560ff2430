// The cheapest order of a sub-chain as a tree, drawn as SVG: leaves by their order across, the
// products by depth down, each parent above the middle of its two children. A leaf shows its
// matrix and size, a product its size and the multiplications it adds. Its text equivalent, the
// bracketing, stands beside it.
import { freshId, html, svg } from './dom.js';
import { bracketing } from './model.js';
import { chainName, grouped, size } from './words.js';

const FONT = 12;               // px, monospace
const CHAR = FONT * 0.62;      // the width of one character
const BOX_HEIGHT = 34;
const ROW = 56;                // from one depth to the next
const GAP = 10;                // between the boxes of two neighbours

// What a product adds to the count: +7,875, or −60 for a negative one.
const signed = (lang, count) => (count < 0n ? `−${grouped(lang, -count)}` : `+${grouped(lang, count)}`);

// Every node of `root` with its place: column (a leaf's order; a product's, the middle of its
// children's), depth and its two lines of text.
function laidOut(root, lang) {
  const nodes = [];
  const place = (node, depth) => {
    const item = { node, depth };
    if (node.left) {
      const left = place(node.left, depth + 1);
      const right = place(node.right, depth + 1);
      item.column = (left.column + right.column) / 2;
      item.lines = [size(lang, node.rows, node.cols), signed(lang, node.adds)];
      item.children = [left, right];
    } else {
      item.column = node.first - root.first;
      item.lines = [`M${node.first}`, size(lang, node.rows, node.cols)];
      item.children = [];
    }
    nodes.push(item);
    return item;
  };
  place(root, 0);
  return nodes;
}

// The figure of `root`, a tree from orderTree.
export function showTree(root, say, lang) {
  const nodes = laidOut(root, lang);
  const widest = Math.max(...nodes.flatMap((item) => item.lines.map((line) => line.length)));
  const boxWidth = Math.ceil(widest * CHAR) + 12;
  const columnWidth = boxWidth + GAP;
  const depth = Math.max(...nodes.map((item) => item.depth));
  const width = (root.last - root.first + 1) * columnWidth;
  const height = depth * ROW + BOX_HEIGHT + 2;
  const x = (item) => item.column * columnWidth + columnWidth / 2;
  const y = (item) => item.depth * ROW + 1;

  const order = bracketing(root);
  const chain = chainName(root.first, root.last);
  const title = freshId('tree-title');
  const edges = nodes.flatMap((item) => item.children.map((child) => svg('line', {
    x1: x(item), y1: y(item) + BOX_HEIGHT, x2: x(child), y2: y(child), class: 'work-edge' })));
  const boxes = nodes.map((item) => svg('g', {
    class: item.node.left ? 'work-node work-product' : 'work-node work-leaf',
    'data-first': item.node.first, 'data-last': item.node.last },
    svg('rect', { x: x(item) - boxWidth / 2, y: y(item), width: boxWidth, height: BOX_HEIGHT, rx: 5 }),
    item.lines.map((line, n) => svg('text', {
      x: x(item), y: y(item) + 14 + n * 14, 'text-anchor': 'middle', class: `work-line${n + 1}` }, line))));
  const picture = svg('svg', {
    role: 'img', 'aria-labelledby': title, width, height, viewBox: `0 0 ${width} ${height}`,
    style: `max-width: ${width}px; min-width: ${Math.round(width * 0.7)}px`,  // shrinks to 70 %, then scrolls
    'font-size': FONT, class: 'work-tree' },
  svg('title', { id: title }, say('work.treeTitle', chain, order)), edges, boxes);
  return html('figure', { class: 'work-tree-figure' },
    html('div', { class: 'work-scroll', role: 'region', tabindex: 0, 'aria-labelledby': title }, picture),
    html('figcaption', null,
      html('code', { class: 'work-order', 'data-first': root.first, 'data-last': root.last }, order),
      root.left ? ` = ${grouped(lang, root.count)} ${say('work.multiplications')}. ` : ' ',
      say('work.treeNote')));
}
